#include "app/main/database_key_gate.h"

#include "app/core/private_files.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/database_key.h"
#include "app/local_data/local_database/database_rekey.h"
#include "app/local_data/preference_store.h"
#include "tests/app/local_data/database_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace database_key_gate_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::local_data;
using namespace orvane::test;
using Status = plugins::KeyStoreService::Status;

namespace {

// A key store in memory; it answers later, like the desktop's.
class FakeKeyStore final : public plugins::KeyStoreService
{
public:
    Status readStatus = Status::Ok; // when it holds the entry
    Status missingStatus = Status::NotFound;
    Status writeStatus = Status::Ok;
    QHash<QString, QByteArray> entries;
    int writes = 0;
    bool silent = false; // never answers

    void readSecret(const QString &service, const QString &key, Done done) override
    {
        Result r;
        const QString name = service + u'/' + key;
        if (readStatus != Status::Ok)
            r.status = readStatus;
        else if (entries.contains(name))
            r = {Status::Ok, entries.value(name), {}};
        else
            r.status = missingStatus;
        if (r.status != Status::Ok)
            r.reason = u"fake store says no"_s;
        answer(std::move(done), r);
    }
    void writeSecret(const QString &service, const QString &key, const QByteArray &secret, Done done) override
    {
        ++writes;
        Result r;
        r.status = writeStatus;
        if (writeStatus == Status::Ok)
            entries.insert(service + u'/' + key, secret);
        answer(std::move(done), r);
    }
    QByteArray entry() const
    {
        return entries.value(DatabaseKeyGate::keyStoreService() + u'/'
                             + DatabaseKeyGate::keyStoreEntry(AppDatabase::defaultFilePath()));
    }

private:
    void answer(Done done, Result r) const
    {
        if (!silent)
            QTimer::singleShot(0, [done = std::move(done), r] { done(r); });
    }
};

class DatabaseKeyGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreferenceStore::reload();
        QFile::remove(keyFile());
        DatabaseKeyGate::resetForTests();
        DatabaseKeyGate::setKeyStoreForTests(&store);
    }
    void TearDown() override
    {
        AppBlocValues::closeAppDatabase();
        DatabaseKeyGate::resetForTests();
    }

    DatabaseKeyGate &gate() { return *DatabaseKeyGate::instance(); }
    void prepare() { runDb(gate().prepare()); }
    bool kept() { return PreferenceStore::instance().boolValue(DatabaseKeyGate::keptInKeyStorePreference()).value_or(false); }
    static QString path() { return AppDatabase::defaultFilePath(); }
    static QString keyFile() { return DatabaseKeyGate::keyFilePath(path()); }
    static QByteArray keyFileText()
    {
        QFile f(keyFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }
    static void writeOldFile()
    {
        AppDatabase::Options options;
        options.filePath = path();
        options.key = settingDatabaseKey();
        AppDatabase db(options);
        User u;
        u.baseUrl = u"https://old.example"_s;
        u.username = u"olga"_s;
        u.authentication = u"Basic b2xnYTpzZWNyZXQ="_s;
        runDb(db.insertUser(u));
    }
    int accounts() { return runDb(AppBlocValues::appDatabase().getUsersCount()); }

    FakeKeyStore store;
};

} // namespace

TEST_F(DatabaseKeyGateTest, FirstStartKeepsANewKeyAndRekeysTheOldFile)
{
    writeOldFile();
    prepare();
    EXPECT_EQ(gate().stateName(), u"keyStore"_s);
    EXPECT_FALSE(gate().withoutKeyStore());
    const QByteArray secret = store.entry();
    ASSERT_EQ(secret.size(), 32);
    EXPECT_TRUE(kept());
    EXPECT_EQ(accounts(), 1);
    EXPECT_FALSE(fileOpensWith(path(), settingDatabaseKey()));
    EXPECT_TRUE(fileOpensWith(path(), rawDatabaseKey(secret)));
    EXPECT_FALSE(fileOpensWith(path(), passphraseDatabaseKey(secret)));

    // The next start reads the same key and writes none.
    AppBlocValues::closeAppDatabase();
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&store);
    prepare();
    EXPECT_EQ(gate().stateName(), u"keyStore"_s);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(accounts(), 1);
}

// Files an earlier version keyed with the same random key given as a
// passphrase (from the key store or from the key file) are re-keyed once to
// the raw key, and lose nothing on the way.
TEST_F(DatabaseKeyGateTest, AFileUnderTheKeyAsAPassphraseIsRekeyedToTheRawKey)
{
    const QByteArray secret(32, '\x3c');
    struct Case {
        const char *name;
        bool inKeyStore;
    };
    for (const Case c : {Case{"key store", true}, Case{"key file", false}}) {
        SCOPED_TRACE(c.name);
        AppBlocValues::closeAppDatabase();
        QFile::remove(path());
        QFile::remove(keyFile());
        writeOldFile();
        rekeyFile(path(), settingDatabaseKey(), passphraseDatabaseKey(secret));
        FakeKeyStore fake;
        if (c.inKeyStore) {
            fake.entries.insert(DatabaseKeyGate::keyStoreService() + u'/' + DatabaseKeyGate::keyStoreEntry(path()),
                                secret);
            PreferenceStore::instance().setBool(DatabaseKeyGate::keptInKeyStorePreference(), true);
        } else {
            fake.readStatus = Status::Unavailable;
            PreferenceStore::instance().remove(DatabaseKeyGate::keptInKeyStorePreference());
            QFile file(keyFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(secret.toHex() + '\n');
        }
        DatabaseKeyGate::resetForTests();
        DatabaseKeyGate::setKeyStoreForTests(&fake);
        prepare();
        EXPECT_EQ(gate().stateName(), QString::fromLatin1(c.inKeyStore ? "keyStore" : "keyFile"));
        EXPECT_EQ(accounts(), 1);
        AppBlocValues::closeAppDatabase();
        // Read from outside: only the raw key opens the file now.
        const CliResult raw = sqlcipherCli(path(), rawDatabaseKey(secret), u"SELECT username FROM user_table;"_s);
        EXPECT_EQ(raw.out, u"olga"_s) << raw.err.toStdString();
        EXPECT_NE(sqlcipherCli(path(), passphraseDatabaseKey(secret), u"SELECT COUNT(*) FROM user_table;"_s).exitCode,
                  0);
        DatabaseKeyGate::resetForTests();
        DatabaseKeyGate::setKeyStoreForTests(&store);
    }
}

TEST_F(DatabaseKeyGateTest, WhatTheStoreAnswersDecidesTheState)
{
    struct Case {
        const char *name;
        bool keptBefore;
        Status read;
        Status write;
        const char *state;
        const char *problem;
    };
    const Case cases[] = {
        {"no key store, never kept", false, Status::Unavailable, Status::Ok, "keyFile", ""},
        {"locked, never kept", false, Status::Locked, Status::Ok, "keyFile", ""},
        {"store refuses the new key", false, Status::NotFound, Status::Failed, "keyFile", ""},
        {"kept, store gone", true, Status::Unavailable, Status::Ok, "unavailable", "failed"},
        {"kept, store locked", true, Status::Locked, Status::Ok, "unavailable", "locked"},
        {"kept, entry removed", true, Status::NotFound, Status::Ok, "unavailable", "missing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppBlocValues::closeAppDatabase();
        QFile::remove(path());
        QFile::remove(keyFile());
        DatabaseKeyGate::resetForTests();
        FakeKeyStore fake;
        fake.missingStatus = c.read == Status::NotFound ? Status::NotFound : c.read;
        fake.readStatus = c.read == Status::NotFound ? Status::Ok : c.read;
        fake.writeStatus = c.write;
        DatabaseKeyGate::setKeyStoreForTests(&fake);
        PreferenceStore::instance().setBool(DatabaseKeyGate::keptInKeyStorePreference(), c.keptBefore);
        prepare();
        EXPECT_EQ(gate().stateName(), QString::fromLatin1(c.state));
        EXPECT_EQ(gate().problem(), QString::fromLatin1(c.problem));
        EXPECT_EQ(gate().withoutKeyStore(), std::string_view(c.state) == "keyFile");
        if (gate().withoutKeyStore()) {
            // The app works on with the key file's key, never the old passphrase.
            EXPECT_NE(databaseKey(), settingDatabaseKey());
            EXPECT_EQ(databaseKey(), rawDatabaseKey(QByteArray::fromHex(keyFileText())));
            EXPECT_EQ(accounts(), 0);
        } else {
            // Nothing opened or made the file.
            EXPECT_FALSE(AppBlocValues::hasAppDatabase());
            EXPECT_FALSE(QFileInfo::exists(path()));
        }
        // A kept key is never replaced by a new one.
        if (c.keptBefore) {
            EXPECT_EQ(fake.writes, 0);
        }
        DatabaseKeyGate::setKeyStoreForTests(&store);
    }
}

TEST_F(DatabaseKeyGateTest, AKeyStoreThatNeverAnswersCountsAsFailed)
{
    using namespace std::chrono_literals;
    DatabaseKeyGate::setKeyStoreTimeoutForTests(50ms);
    store.silent = true;
    prepare();
    EXPECT_EQ(gate().stateName(), u"keyFile"_s) << "a first start goes on without the key store";

    AppBlocValues::closeAppDatabase();
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&store);
    PreferenceStore::instance().setBool(DatabaseKeyGate::keptInKeyStorePreference(), true);
    prepare();
    EXPECT_EQ(gate().stateName(), u"unavailable"_s);
    EXPECT_EQ(gate().problem(), u"failed"_s);
    DatabaseKeyGate::setKeyStoreTimeoutForTests(0ms);
}

TEST_F(DatabaseKeyGateTest, RetryOpensOnceTheStoreIsUnlocked)
{
    writeOldFile();
    prepare();
    ASSERT_EQ(gate().stateName(), u"keyStore"_s);
    AppBlocValues::closeAppDatabase();

    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&store);
    store.readStatus = Status::Locked;
    prepare();
    ASSERT_EQ(gate().stateName(), u"unavailable"_s);
    EXPECT_EQ(gate().problem(), u"locked"_s);

    store.readStatus = Status::Ok;
    gate().retry();
    ASSERT_TRUE(waitFor([&] { return gate().stateName() == u"keyStore"_s && !gate().busy(); }));
    EXPECT_EQ(accounts(), 1);
}

TEST_F(DatabaseKeyGateTest, StartingWithANewStoreKeepsTheUnreadableFileAside)
{
    writeOldFile();
    prepare();
    ASSERT_EQ(gate().stateName(), u"keyStore"_s);
    AppBlocValues::closeAppDatabase();
    // The store now gives a key that does not open the file.
    const QString name = DatabaseKeyGate::keyStoreService() + u'/' + DatabaseKeyGate::keyStoreEntry(path());
    store.entries[name] = QByteArray(32, 'x');
    const QByteArray before = [] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&store);
    prepare();
    ASSERT_EQ(gate().stateName(), u"unavailable"_s);
    EXPECT_EQ(gate().problem(), u"unreadable"_s);

    gate().startWithNewStore();
    ASSERT_TRUE(waitFor([&] { return gate().stateName() == u"keyStore"_s && !gate().busy(); }));
    EXPECT_EQ(accounts(), 0);
    const QStringList aside = QDir(QFileInfo(path()).absolutePath())
                                  .entryList({u"kestrona_db.sqlite.unreadable-*"_s}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path()).absolutePath() + u'/' + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
}

namespace {

// Every file and folder under the application's folders with a mode that
// lets anyone but the user in.
QStringList readableByOthers()
{
    QStringList found;
    for (const QString &folder : private_files::applicationFolders()) {
        if (!QFileInfo(folder).isDir())
            continue;
        auto check = [&found](const QFileInfo &info) {
            const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            if (info.permissions() & others)
                found << info.filePath();
        };
        check(QFileInfo(folder));
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            check(QFileInfo(it.next()));
    }
    return found;
}

void makeReadableByAll(const QString &path)
{
    QFile::setPermissions(path, QFileInfo(path).permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

TEST_F(DatabaseKeyGateTest, WithoutAKeyStoreTheOldFileMovesUnderAKeyFileOfTheUsersOwn)
{
    // An earlier version's profile: the database under the old passphrase,
    // a settings file, all readable by everyone.
    writeOldFile();
    PreferenceStore::instance().setText(u"locale"_s, u"en"_s);
    PreferenceStore::instance().flush();
    QSettings().setValue(u"signIn/loginStepsUrl"_s, u"https://help.example/sign-in"_s);
    QSettings().sync();
    for (const QString &folder : private_files::applicationFolders()) {
        makeReadableByAll(folder);
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            makeReadableByAll(it.next());
    }
    ASSERT_FALSE(readableByOthers().isEmpty());

    FakeKeyStore none;
    none.readStatus = Status::Unavailable;
    DatabaseKeyGate::setKeyStoreForTests(&none);
    prepare();
    ASSERT_EQ(gate().stateName(), u"keyFile"_s);
    EXPECT_TRUE(gate().withoutKeyStore());
    EXPECT_EQ(accounts(), 1);
    const QByteArray key = keyFileText();
    ASSERT_EQ(key.size(), 64) << "a random 256-bit key, in hex";
    // Re-keyed once: the old passphrase opens nothing any more.
    EXPECT_FALSE(fileOpensWith(path(), settingDatabaseKey()));
    EXPECT_TRUE(fileOpensWith(path(), rawDatabaseKey(QByteArray::fromHex(key))));
    EXPECT_EQ(QFile::permissions(keyFile()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readableByOthers(), QStringList()) << "after the re-key";

    // The next start takes the same key from the file.
    AppBlocValues::closeAppDatabase();
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&none);
    prepare();
    ASSERT_EQ(gate().stateName(), u"keyFile"_s);
    EXPECT_EQ(keyFileText(), key);
    EXPECT_EQ(accounts(), 1);

    // A key store that comes later takes the key over; the file goes.
    AppBlocValues::closeAppDatabase();
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&store);
    prepare();
    ASSERT_EQ(gate().stateName(), u"keyStore"_s);
    EXPECT_EQ(accounts(), 1);
    EXPECT_TRUE(fileOpensWith(path(), rawDatabaseKey(store.entry())));
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
    EXPECT_EQ(readableByOthers(), QStringList());
}

TEST_F(DatabaseKeyGateTest, AFreshProfileIsTheUsersAlone)
{
    for (const QString &folder : private_files::applicationFolders())
        QDir(folder).removeRecursively();
    FakeKeyStore none;
    none.readStatus = Status::Unavailable;
    DatabaseKeyGate::setKeyStoreForTests(&none);
    prepare();
    ASSERT_EQ(gate().stateName(), u"keyFile"_s);
    User u;
    u.baseUrl = u"https://new.example"_s;
    u.username = u"nina"_s;
    u.authentication = u"Bearer a-token"_s;
    runDb(AppBlocValues::appDatabase().insertUser(u));
    PreferenceStore::instance().setText(u"locale"_s, u"en"_s);
    PreferenceStore::instance().flush();
    ASSERT_TRUE(QFileInfo::exists(path()));
    ASSERT_TRUE(QFileInfo::exists(keyFile()));
    EXPECT_EQ(readableByOthers(), QStringList());
    // A damaged key file is not replaced: the file it keys would be lost.
    AppBlocValues::closeAppDatabase();
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&none);
    {
        QFile f(keyFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a key\n");
    }
    prepare();
    EXPECT_EQ(gate().stateName(), u"unavailable"_s);
    EXPECT_EQ(gate().problem(), u"keyFileUnreadable"_s);
    EXPECT_EQ(keyFileText(), QByteArray("not a key"));
}

} // namespace database_key_gate_test
