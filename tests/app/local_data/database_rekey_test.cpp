#include "tests/app/local_data/database_test_support.h"

#include "app/local_data/local_database/database_rekey.h"
#include "app/local_data/local_database/schema_versions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace database_rekey_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::local_data;
using namespace orvane::test;

namespace {

const QString kNewKey = u"0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0"_s;

User account()
{
    User u;
    u.baseUrl = u"https://old.example"_s;
    u.username = u"olga"_s;
    u.authentication = u"Basic b2xnYTpzZWNyZXQ="_s;
    u.tempoCloudAuthenticationToken = u"tempo-token-1"_s;
    return u;
}

// A file as an earlier installation left it: under the setting's key, one account.
void writeOldProfile()
{
    auto db = openTestDatabase(settingDatabaseKey());
    runDb(db->insertUser(account()));
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<AppDatabase> openUpgrading()
{
    AppDatabase::Options options;
    options.filePath = testDatabasePath();
    options.key = kNewKey;
    options.previousKeys = {settingDatabaseKey()};
    return std::make_unique<AppDatabase>(options);
}

} // namespace

TEST(DatabaseRekey, AnOldFileIsRekeyedOnceAndKeepsItsAccounts)
{
    writeOldProfile();
    {
        auto db = openUpgrading();
        const QList<User> users = runDb(db->getAllUsers()->first());
        ASSERT_EQ(users.size(), 1);
        EXPECT_EQ(users[0].authentication, account().authentication);
        EXPECT_EQ(users[0].tempoCloudAuthenticationToken, account().tempoCloudAuthenticationToken);
    }
    // The built-in key no longer reads it; the new one does, with the stored version kept.
    EXPECT_NE(sqlcipherCli(testDatabasePath(), settingDatabaseKey(), u"SELECT COUNT(*) FROM user_table;"_s).exitCode, 0);
    const CliResult withNew = sqlcipherCli(testDatabasePath(), kNewKey, u"SELECT COUNT(*) FROM user_table; PRAGMA user_version;"_s);
    ASSERT_EQ(withNew.exitCode, 0) << withNew.err.toStdString();
    EXPECT_EQ(withNew.out, u"1\n"_s + QString::number(kSchemaVersion));
    // No copy is left beside it, and a second open does not write the file again.
    EXPECT_EQ(QDir(QFileInfo(testDatabasePath()).absolutePath()).entryList(QDir::Files),
              QStringList{u"kestrona_db.sqlite"_s});
    const QByteArray once = fileBytes(testDatabasePath());
    {
        auto db = openUpgrading();
        EXPECT_EQ(runDb(db->getUsersCount()), 1);
    }
    EXPECT_FALSE(fileOpensWith(testDatabasePath(), settingDatabaseKey()));
    EXPECT_EQ(fileBytes(testDatabasePath()).left(16), once.left(16)); // the same file: same salt
}

TEST(DatabaseRekey, AFileUnderNeitherKeyFailsAndIsLeftAsItWas)
{
    {
        auto db = openTestDatabase(u"some other key"_s);
        runDb(db->insertUser(account()));
    }
    const QByteArray before = fileBytes(testDatabasePath());
    // What an interrupted re-key left beside it does not count as the file.
    QFile leftover(testDatabasePath() + u".rekeyed"_s);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a file");
    leftover.close();

    auto db = openUpgrading();
    try {
        runDb(db->getUsersCount());
        ADD_FAILURE() << "the open succeeded";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code() & 0xff, 26) << e.message().toStdString(); // SQLITE_NOTADB
    }
    EXPECT_EQ(fileBytes(testDatabasePath()), before);
    EXPECT_TRUE(fileOpensWith(testDatabasePath(), u"some other key"_s));
}

TEST(DatabaseRekey, RekeyFileSwapsOnlyACompleteCopy)
{
    writeOldProfile();
    const QByteArray before = fileBytes(testDatabasePath());
    // A wrong old key: nothing is written, the file stays.
    EXPECT_THROW(rekeyFile(testDatabasePath(), u"not the key"_s, kNewKey), DatabaseError);
    EXPECT_EQ(fileBytes(testDatabasePath()), before);
    EXPECT_FALSE(QFileInfo::exists(testDatabasePath() + u".rekeyed"_s));

    // A key with a quote reaches the attached copy intact.
    const QString quoted = u"it's a key"_s;
    rekeyFile(testDatabasePath(), settingDatabaseKey(), quoted);
    EXPECT_TRUE(fileOpensWith(testDatabasePath(), quoted));
    EXPECT_FALSE(fileOpensWith(testDatabasePath(), settingDatabaseKey()));
    auto db = openTestDatabase(quoted);
    EXPECT_EQ(runDb(db->getUsersCount()), 1);
}

} // namespace database_rekey_test
