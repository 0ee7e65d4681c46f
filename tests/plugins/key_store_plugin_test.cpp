#include "plugins/key_store_plugin.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/database_key.h"
#include "app/local_data/local_database/database_rekey.h"
#include "app/local_data/preference_store.h"
#include "app/main/database_key_gate.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/support/private_keyring.h"
#include "tests/support/test_paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace key_store_plugin_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::local_data;
using namespace orvane::test;
using plugins::KeyStorePlugin;
using plugins::KeyStoreService;
using Status = KeyStoreService::Status;

namespace {

constexpr auto kService = "Orvane key store test";

// One call of the plug-in, waited for; nullopt when it never answered.
std::optional<KeyStoreService::Result> await(const std::function<void(KeyStoreService::Done)> &call)
{
    // Shared: an answer after the wait gave up finds it still there.
    auto result = std::make_shared<std::optional<KeyStoreService::Result>>();
    call([result](KeyStoreService::Result r) { *result = std::move(r); });
    waitUntil([&] { return result->has_value(); }, std::chrono::seconds(30));
    return *result;
}

std::optional<KeyStoreService::Result> readEntry(KeyStorePlugin &plugin, const QString &key)
{
    return await([&](KeyStoreService::Done done) { plugin.readSecret(QString::fromLatin1(kService), key, done); });
}

std::optional<KeyStoreService::Result> writeEntry(KeyStorePlugin &plugin, const QString &key, const QByteArray &secret)
{
    return await(
        [&](KeyStoreService::Done done) { plugin.writeSecret(QString::fromLatin1(kService), key, secret, done); });
}

// Every test here runs against a Secret Service of its own (see PrivateKeyring).
class KeyStoreWithKeyringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = PrivateKeyring::missingProgram(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed (scripts/setup installs it)";
        ASSERT_TRUE(keyring.start()) << keyring.error().toStdString();
    }

    PrivateKeyring keyring;
    KeyStorePlugin plugin;
};

} // namespace

TEST_F(KeyStoreWithKeyringTest, KeepsAndGivesBackASecret)
{
    const QString key = u"database /tmp/profile/kestrona_db.sqlite"_s;
    auto missing = readEntry(plugin, key);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, Status::NotFound) << missing->reason.toStdString();

    const QByteArray secret = QByteArray::fromHex("00ff10ef20df30cf40bf50af609f708f00ff10ef20df30cf40bf50af609f708f");
    auto written = writeEntry(plugin, key, secret);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, Status::Ok) << written->reason.toStdString();

    auto read = readEntry(plugin, key);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, Status::Ok);
    EXPECT_EQ(read->secret, secret);
    // The desktop's own tools find the entry under the application's name.
    const QString found = keyring.secretTool({u"search"_s, u"--all"_s, u"server"_s, QString::fromLatin1(kService)});
    EXPECT_TRUE(found.contains(u"attribute.user = "_s + key)) << found.toStdString();
}

TEST_F(KeyStoreWithKeyringTest, ALockedKeyringIsToldFromAMissingEntry)
{
    const QString key = u"locked entry"_s;
    ASSERT_EQ(writeEntry(plugin, key, QByteArray(32, 'k'))->status, Status::Ok);
    // Locked as the desktop locks it: the entry is there and cannot be read.
    ASSERT_TRUE(keyring.lock()) << keyring.error().toStdString();
    auto read = readEntry(plugin, key);
    ASSERT_TRUE(read) << "the locked keyring left the read unanswered";
    EXPECT_EQ(read->status, Status::Locked) << read->reason.toStdString();
    EXPECT_TRUE(read->secret.isEmpty());
    // Nothing is written into a locked keyring, and the write is answered.
    auto written = writeEntry(plugin, key, QByteArray(32, 'n'));
    ASSERT_TRUE(written) << "the locked keyring left the write unanswered";
    EXPECT_NE(written->status, Status::Ok);

    ASSERT_TRUE(keyring.unlock()) << keyring.error().toStdString();
    EXPECT_EQ(readEntry(plugin, key)->secret, QByteArray(32, 'k'));

    // The keyring daemon started anew without the password (a login without
    // it): the keyring stays locked.
    ASSERT_TRUE(keyring.restartKeyring(false)) << keyring.error().toStdString();
    read = readEntry(plugin, key);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, Status::Locked) << read->reason.toStdString();
}

// The start-up against the real key store: a profile an earlier installation
// left (one signed-in account under the built-in key) is re-keyed with a key
// the key store keeps, reopens after a restart, and shows the key-store screen
// while the keyring is locked.
TEST_F(KeyStoreWithKeyringTest, AnOldProfileMovesToAKeyInTheKeyStore)
{
    QCoreApplication::setApplicationName(u"Orvane"_s);
    PreferenceStore::reload();
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&plugin);
    const QString path = AppDatabase::defaultFilePath();
    {
        AppDatabase::Options options;
        options.filePath = path;
        options.key = settingDatabaseKey();
        AppDatabase old(options);
        User u;
        u.baseUrl = u"https://old.example"_s;
        u.username = u"olga"_s;
        u.authentication = u"Basic b2xnYTpzZWNyZXQ="_s;
        runDb(old.insertUser(u));
    }
    auto *gate = DatabaseKeyGate::instance();
    auto restart = [&] {
        AppBlocValues::closeAppDatabase();
        DatabaseKeyGate::resetForTests();
        DatabaseKeyGate::setKeyStoreForTests(&plugin);
        runDb(gate->prepare());
    };

    runDb(gate->prepare());
    EXPECT_EQ(gate->stateName(), u"keyStore"_s);
    EXPECT_EQ(runDb(AppBlocValues::appDatabase().getUsersCount()), 1);
    EXPECT_NE(sqlcipherCli(path, settingDatabaseKey(), u"SELECT COUNT(*) FROM user_table;"_s).exitCode, 0);
    const QString found = keyring.secretTool({u"search"_s, u"--all"_s, u"server"_s, u"Orvane"_s});
    EXPECT_TRUE(found.contains(u"attribute.user = "_s + DatabaseKeyGate::keyStoreEntry(path))) << found.toStdString();

    restart();
    EXPECT_EQ(gate->stateName(), u"keyStore"_s);
    EXPECT_EQ(runDb(AppBlocValues::appDatabase().getUsersCount()), 1);

    ASSERT_TRUE(keyring.lock()) << keyring.error().toStdString();
    restart();
    EXPECT_EQ(gate->stateName(), u"unavailable"_s);
    EXPECT_EQ(gate->problem(), u"locked"_s);
    EXPECT_FALSE(AppBlocValues::hasAppDatabase());

    ASSERT_TRUE(keyring.unlock()) << keyring.error().toStdString();
    gate->retry();
    ASSERT_TRUE(waitFor([&] { return gate->stateName() == u"keyStore"_s && !gate->busy(); }));
    EXPECT_EQ(runDb(AppBlocValues::appDatabase().getUsersCount()), 1);

    AppBlocValues::closeAppDatabase();
    DatabaseKeyGate::resetForTests();
}

// The program itself, twice, on a profile an earlier installation left: the
// first run keeps a new key in the key store and re-keys the file, the account
// kept; the second opens it with the same key.
TEST_F(KeyStoreWithKeyringTest, TheProgramRekeysAnOldProfileAndOpensItAgain)
{
    QProcessEnvironment env = keyring.environment();
    const QString dbPath = env.value(u"XDG_DATA_HOME"_s) + u"/Orvane/Orvane/kestrona_db.sqlite"_s;
    {
        AppDatabase::Options options;
        options.filePath = dbPath;
        options.key = settingDatabaseKey();
        AppDatabase old(options);
        User u;
        u.baseUrl = u"https://old.example"_s;
        u.username = u"olga"_s;
        u.authentication = u"Basic b2xnYTpzZWNyZXQ="_s;
        runDb(old.insertUser(u));
    }
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"ORVANE_SCREENSHOT"_s, testRoot() + u"/shot.png"_s);
    env.insert(u"ORVANE_SCREENSHOT_DELAY_MS"_s, u"3000"_s);
    auto runProgram = [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(orvaneBinary(), {});
        const bool ended = p.waitForFinished(120000);
        const QString output = QString::fromUtf8(p.readAll());
        EXPECT_TRUE(ended);
        EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
        // Its log says where the key came from, and holds no key.
        EXPECT_TRUE(output.contains(u"keyed with the key in the desktop's key store"_s)) << output.toStdString();
        return output;
    };

    const QString first = runProgram();
    const QByteArray stored = QByteArray::fromBase64(keyring.lookup(u"Orvane"_s, DatabaseKeyGate::keyStoreEntry(dbPath)));
    ASSERT_EQ(stored.size(), 32);
    const QString key = QString::fromLatin1(stored.toHex());
    EXPECT_FALSE(first.contains(key));
    EXPECT_NE(sqlcipherCli(dbPath, settingDatabaseKey(), u"SELECT COUNT(*) FROM user_table;"_s).exitCode, 0);
    // The random key is the cipher key itself, not a passphrase.
    EXPECT_NE(sqlcipherCli(dbPath, key, u"SELECT COUNT(*) FROM user_table;"_s).exitCode, 0);
    const CliResult withKey = sqlcipherCli(dbPath, rawDatabaseKey(stored), u"SELECT username FROM user_table;"_s);
    EXPECT_EQ(withKey.out, u"olga"_s) << withKey.err.toStdString();

    runProgram();
    EXPECT_EQ(QByteArray::fromBase64(keyring.lookup(u"Orvane"_s, DatabaseKeyGate::keyStoreEntry(dbPath))), stored);
    EXPECT_EQ(sqlcipherCli(dbPath, rawDatabaseKey(stored), u"SELECT username FROM user_table;"_s).out, u"olga"_s);
}

// No session bus at all: the plug-in says so at once, and the start-up goes on
// with the deployment's passphrase and the notice.
TEST(KeyStoreWithoutBus, FallsBackToTheSettingsKey)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The per-test runtime folder holds no bus socket either.
    ASSERT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/bus"_s));
    KeyStorePlugin plugin;
    auto read = readEntry(plugin, u"anything"_s);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, Status::Unavailable) << read->reason.toStdString();

    PreferenceStore::reload();
    DatabaseKeyGate::resetForTests();
    DatabaseKeyGate::setKeyStoreForTests(&plugin);
    auto *gate = DatabaseKeyGate::instance();
    runDb(gate->prepare());
    EXPECT_EQ(gate->stateName(), u"keyFile"_s);
    EXPECT_TRUE(gate->withoutKeyStore());
    EXPECT_EQ(runDb(AppBlocValues::appDatabase().getUsersCount()), 0);
    // Keyed with the user's own key file, never with the deployment's passphrase.
    EXPECT_FALSE(fileOpensWith(AppDatabase::defaultFilePath(), settingDatabaseKey()));
    EXPECT_TRUE(QFileInfo::exists(DatabaseKeyGate::keyFilePath(AppDatabase::defaultFilePath())));
    AppBlocValues::closeAppDatabase();
    DatabaseKeyGate::resetForTests();
}

} // namespace key_store_plugin_test
