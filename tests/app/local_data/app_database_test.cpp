#include "tests/app/local_data/database_test_support.h"

#include "app/local_data/local_database/schema_versions.h"

#include <QFile>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

namespace app_database_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::local_data;
using namespace orvane::test;

namespace {

QStringList appDatabaseLines(const QString &text)
{
    return text.isEmpty() ? QStringList{} : text.split(u'\n');
}

QString cliValue(const QString &sql, const QString &key = databaseKey())
{
    const CliResult r = sqlcipherCli(testDatabasePath(), key, sql);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

QStringList tableNames()
{
    return appDatabaseLines(cliValue(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                          "ORDER BY rowid;"_s));
}

QStringList columnsOf(const QString &table)
{
    QStringList names;
    for (const QString &line : appDatabaseLines(cliValue(u"PRAGMA table_info(\""_s + table + u"\");"_s)))
        names.push_back(line.section(u'|', 1, 1));
    return names;
}

void makeFile(const QString &sql)
{
    QDir().mkpath(QFileInfo(testDatabasePath()).absolutePath());
    const CliResult r = sqlcipherCli(testDatabasePath(), databaseKey(), sql);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
}

// The account table as version 1 wrote it (no key, Tempo token or custom domain).
const QString kUserTableV1 =
    u"CREATE TABLE \"user_table\" (\"user_id\" INTEGER NULL PRIMARY KEY AUTOINCREMENT, \"base_url\" TEXT NULL, "
    "\"username\" TEXT NULL, \"authentication\" TEXT NULL, \"authentication_type\" TEXT NULL, "
    "\"email_address\" TEXT NULL, \"account_id\" TEXT NULL, \"display_name\" TEXT NULL, \"time_zone\" TEXT NULL, "
    "\"avatar_u_r_l\" TEXT NULL, \"jira_version\" TEXT NULL, \"time_date\" INTEGER NULL, "
    "\"signature\" TEXT NULL DEFAULT 'Sent from Velmora', "
    "\"is_cloud\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_cloud\" IN (0, 1)), "
    "\"is_logged_in\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_logged_in\" IN (0, 1)));"_s;
const QString kRecentlyViewedV1 =
    u"CREATE TABLE \"recently_viewed_table\" (\"current_click_times_stamp\" INTEGER NULL, "
    "\"item_u_r_l\" TEXT NULL, \"item_icon_u_r_l\" TEXT NULL, \"item_type\" TEXT NULL, \"item_keys\" TEXT NULL, "
    "\"item_name\" TEXT NULL, \"project_type\" TEXT NULL, \"user_i_d\" INTEGER NULL, "
    "\"sprint_support_enabled\" INTEGER NULL, PRIMARY KEY (\"item_u_r_l\"));"_s;
const QString kRecentProjectsV3 =
    u"CREATE TABLE \"recent_projects_table\" (\"current_click_times_stamp\" INTEGER NULL, "
    "\"project_u_r_l\" TEXT NULL, \"project_name\" TEXT NULL, \"icon_path\" TEXT NULL, "
    "\"project_image_url\" TEXT NULL, \"priority_key\" TEXT NULL, \"leader_name\" TEXT NULL, "
    "\"project_key\" TEXT NULL, \"user_i_d\" INTEGER NULL, \"project_i_d\" INTEGER NULL, "
    "PRIMARY KEY (\"project_u_r_l\"));"_s;
const QString kUserRowV1 =
    u"INSERT INTO user_table (base_url, username, authentication, display_name, time_date, signature, is_cloud) "
    "VALUES ('https://old.example', 'olduser', 'Basic b2xk', 'Old User', 1700000000, 'Sent from Orvane', 1);"_s;
const QString kRecentRowV1 =
    u"INSERT INTO recently_viewed_table (current_click_times_stamp, item_u_r_l, item_type, item_keys, item_name, "
    "user_i_d) VALUES (1700000000123, 'https://old.example/browse/OLD-1', 'issue', 'OLD-1', 'Old issue', 1);"_s;

} // namespace

TEST(AppDatabaseOpen, MissingFileIsCreatedEncryptedWithEveryTableAndVersion5)
{
    auto db = openTestDatabase();
    EXPECT_FALSE(QFile::exists(testDatabasePath())); // nothing happens before the first statement
    EXPECT_EQ(runDb(db->getUsersCount()), 0);
    db.reset();

    EXPECT_EQ(cliValue(u"PRAGMA user_version;"_s), u"7"_s);
    // Creation order and columns of every table.
    const QList<std::pair<QString, QStringList>> expected = {
        {u"boards_table"_s, {u"id"_s, u"user_id"_s, u"board_name"_s, u"board_id"_s}},
        {u"create_issue_table"_s,
         {u"user_id"_s, u"project_id"_s, u"project_name"_s, u"project_avatar"_s, u"issue_type_id"_s,
          u"issue_type_name"_s, u"issue_type_avatar"_s}},
        {u"dashboards_table"_s, {u"id"_s, u"user_id"_s, u"dashboard_name"_s, u"dashboard_id"_s}},
        {u"filters_table"_s, {u"id"_s, u"user_id"_s, u"filter_id"_s, u"filter_name"_s}},
        {u"issues_table"_s, {u"id"_s, u"user_id"_s, u"issue_i_d"_s, u"issue_key"_s, u"issue_summary"_s}},
        {u"queue_table"_s, {u"id"_s, u"user_id"_s, u"queue_name"_s, u"jql"_s, u"project_key"_s, u"queue_id"_s}},
        {u"projects_table"_s,
         {u"id"_s, u"user_id"_s, u"project_id"_s, u"project_name"_s, u"icon_path"_s, u"project_key"_s,
          u"project_type"_s}},
        {u"recently_viewed_table"_s,
         {u"current_click_times_stamp"_s, u"item_u_r_l"_s, u"item_icon_u_r_l"_s, u"item_type"_s, u"item_keys"_s,
          u"item_name"_s, u"project_type"_s, u"user_i_d"_s, u"project_i_d"_s, u"sprint_support_enabled"_s}},
        {u"settings_table"_s,
         {u"user_id"_s, u"selected_lang"_s, u"is_notification_enabled"_s, u"show_resolved_issues"_s}},
        {u"user_table"_s,
         {u"user_id"_s, u"base_url"_s, u"key"_s, u"tempo_cloud_authentication_token"_s, u"username"_s,
          u"authentication"_s, u"authentication_type"_s, u"email_address"_s, u"account_id"_s, u"display_name"_s,
          u"time_zone"_s, u"avatar_u_r_l"_s, u"jira_version"_s, u"time_date"_s, u"signature"_s, u"is_cloud"_s,
          u"is_logged_in"_s, u"cloud_custom_domain_url"_s}},
        {u"favorite_filters_table"_s,
         {u"current_click_times_stamp"_s, u"filter_u_r_l"_s, u"filter_name"_s, u"user_i_d"_s}},
        {u"recent_projects_table"_s,
         {u"current_click_times_stamp"_s, u"project_u_r_l"_s, u"project_name"_s, u"icon_path"_s,
          u"project_image_url"_s, u"priority_key"_s, u"leader_name"_s, u"project_key"_s, u"user_i_d"_s,
          u"project_i_d"_s}},
        {u"home_page_table"_s, {u"user_id"_s, u"home_page_id"_s, u"home_page_key"_s, u"home_page_title"_s}},
        {u"certificates_table"_s,
         {u"id"_s, u"tag"_s, u"path"_s, u"password"_s, u"base_urls_encoded"_s, u"file_name"_s}},
    };
    QStringList names;
    for (const auto &[table, columns] : expected) {
        names.push_back(table);
        EXPECT_EQ(columnsOf(table), columns) << table.toStdString();
        EXPECT_EQ(cliValue(u"SELECT COUNT(*) FROM \""_s + table + u"\";"_s), u"0"_s) << table.toStdString();
    }
    EXPECT_EQ(tableNames(), names);

    // Without the key the file cannot be read, and it does not look like SQLite.
    const CliResult plain = sqlcipherCli(testDatabasePath(), std::nullopt, u"SELECT COUNT(*) FROM sqlite_master;"_s);
    EXPECT_NE(plain.exitCode, 0);
    EXPECT_TRUE(plain.err.contains(u"file is encrypted or is not a database"_s)) << plain.err.toStdString();
    QFile file(testDatabasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
}

TEST(AppDatabaseOpen, KeyWithQuotesKeysTheFileAndWrongKeyFails)
{
    const QString key = u"it's a 'quoted' key \"too\""_s;
    EXPECT_EQ(keyPragma(key), u"pragma key = 'it''s a ''quoted'' key \"too\"'"_s);
    {
        auto db = openTestDatabase(key);
        User user;
        user.username = u"quote"_s;
        EXPECT_EQ(runDb(db->insertUser(user)), 1);
    }
    EXPECT_EQ(cliValue(u"SELECT username FROM user_table;"_s, key), u"quote"_s);
    EXPECT_NE(sqlcipherCli(testDatabasePath(), databaseKey(), u"SELECT COUNT(*) FROM user_table;"_s).exitCode, 0);

    // A wrong key fails the statement with SQLite's error; the next statement tries again.
    auto wrong = openTestDatabase(u"not the key"_s);
    try {
        runDb(wrong->getUsersCount());
        ADD_FAILURE() << "opened with the wrong key";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::Sqlite);
        EXPECT_TRUE(e.message().contains(u"not a database"_s)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(u"not the key"_s));
    }
    EXPECT_THROW(runDb(wrong->getUsersCount()), DatabaseError);
}

TEST(AppDatabaseOpen, DefaultKeyIsTheSetting)
{
    EXPECT_EQ(databaseKey(), u"Wp7tLx2Qe%Hn9(Rb4Kz_Mv8}Sd3-Gf6Jc1Ny5Ta0Ub2Xo"_s);
    setDatabaseKey(u"configured"_s);
    EXPECT_EQ(AppDatabase::Options().key, u"configured"_s);
    setDatabaseKey({});
    EXPECT_EQ(AppDatabase::Options().key, u"Wp7tLx2Qe%Hn9(Rb4Kz_Mv8}Sd3-Gf6Jc1Ny5Ta0Ub2Xo"_s);
    EXPECT_TRUE(AppDatabase::defaultFilePath().endsWith(u"/kestrona_db.sqlite"_s));
}

struct UpgradeCase {
    const char *name;
    int version;
    QString schema;          // tables and rows of the older file
    QStringList tablesAfter; // every table the upgraded file holds
    QString userKey;         // the account's stored key, as quoted by SQLite
};

void PrintTo(const UpgradeCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppDatabaseUpgrade : public ::testing::TestWithParam<UpgradeCase>
{
};

TEST_P(AppDatabaseUpgrade, OlderFileUpgradesToVersion7KeepingItsRows)
{
    const UpgradeCase &c = GetParam();
    makeFile(c.schema + u"PRAGMA user_version = "_s + QString::number(c.version) + u';');
    {
        auto db = openTestDatabase();
        const User user = runDb(db->getUser(1));
        EXPECT_EQ(user.baseUrl, u"https://old.example"_s);
        EXPECT_EQ(user.username, u"olduser"_s);
        EXPECT_EQ(user.authentication, u"Basic b2xk"_s);
        EXPECT_EQ(user.displayName, u"Old User"_s);
        EXPECT_EQ(user.signature, u"Sent from Orvane"_s);
        EXPECT_EQ(user.timeDate, QDateTime::fromSecsSinceEpoch(1700000000));
        EXPECT_TRUE(user.isCloud);
        EXPECT_TRUE(user.isLoggedIn);
        EXPECT_EQ(user.cloudCustomDomainUrl, std::nullopt);
        EXPECT_EQ(user.tempoCloudAuthenticationToken, std::nullopt);
        // A new account gets the next id.
        User added;
        added.username = u"new"_s;
        EXPECT_EQ(runDb(db->insertUser(added)), 2);
        // Recent items are keyed per account now: the second account's visit of
        // the same issue is a row of its own and leaves the first one's.
        RecentlyViewed visit;
        visit.currentClickTimesStamp = 1800000000000;
        visit.itemURL = u"https://old.example/browse/OLD-1"_s;
        visit.itemType = u"issue"_s;
        visit.itemName = u"Second account"_s;
        visit.userID = 2;
        runDb(db->insertRecentItems(visit));
        EXPECT_EQ(runDb(db->getAllRecentIssues(1)->first()).value(0).itemName, u"Old issue"_s);
        EXPECT_EQ(runDb(db->getAllRecentIssues(2)->first()).value(0).itemName, u"Second account"_s);
        // A certificate stored before the chosen file's name was kept reads as it was, without one.
        const QList<ClientCertificate> certificates = runDb(db->getAllCertificates());
        EXPECT_EQ(certificates.size(), std::string(c.name) == "v4" ? 1 : 0);
        for (const ClientCertificate &certificate : certificates) {
            EXPECT_EQ(certificate.tag, u"Office"_s);
            EXPECT_EQ(certificate.path, u"/cache/client_certs/cert_1.p12"_s);
            EXPECT_EQ(certificate.fileName, std::nullopt);
        }
    }
    EXPECT_EQ(cliValue(u"PRAGMA user_version;"_s), u"7"_s);
    EXPECT_EQ(cliValue(u"SELECT COUNT(*) FROM recently_viewed_table;"_s), u"2"_s);
    QStringList tables = tableNames();
    tables.sort();
    QStringList expected = c.tablesAfter;
    expected.sort();
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(cliValue(u"SELECT quote(key) || '|' || quote(cloud_custom_domain_url) FROM user_table "
                       "WHERE user_id = 1;"_s),
              c.userKey + u"|NULL"_s);
    EXPECT_EQ(cliValue(u"SELECT item_name || '|' || quote(project_i_d) FROM recently_viewed_table WHERE user_i_d = 1;"_s),
              u"Old issue|NULL"_s);
    EXPECT_TRUE(columnsOf(u"recent_projects_table"_s).contains(u"project_i_d"_s));
    EXPECT_EQ(columnsOf(u"user_table"_s).size(), 18);
    // A stored certificate keeps its row and reads without the chosen file's name.
    if (tables.contains(u"certificates_table"_s)) {
        EXPECT_TRUE(columnsOf(u"certificates_table"_s).contains(u"file_name"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, AppDatabaseUpgrade,
    ::testing::Values(
        UpgradeCase{"v1", 1, kUserTableV1 + kRecentlyViewedV1 + kUserRowV1 + kRecentRowV1,
                    {u"user_table"_s, u"recently_viewed_table"_s, u"recent_projects_table"_s,
                     u"certificates_table"_s},
                    u"NULL"_s},
        UpgradeCase{"v2", 2,
                    kUserTableV1 + u"ALTER TABLE user_table ADD COLUMN \"key\" TEXT NULL;"_s
                        + u"ALTER TABLE user_table ADD COLUMN \"tempo_cloud_authentication_token\" TEXT NULL;"_s
                        + kRecentlyViewedV1 + kUserRowV1 + u"UPDATE user_table SET key = 'JIRAUSER1';"_s
                        + kRecentRowV1 + u"CREATE TABLE filters_table (id INTEGER PRIMARY KEY AUTOINCREMENT);"_s,
                    {u"user_table"_s, u"recently_viewed_table"_s, u"recent_projects_table"_s,
                     u"certificates_table"_s, u"filters_table"_s},
                    u"'JIRAUSER1'"_s},
        UpgradeCase{"v4", 4,
                    kUserTableV1 + u"ALTER TABLE user_table ADD COLUMN \"key\" TEXT NULL;"_s
                        + u"ALTER TABLE user_table ADD COLUMN \"tempo_cloud_authentication_token\" TEXT NULL;"_s
                        + kRecentlyViewedV1 + u"ALTER TABLE recently_viewed_table ADD COLUMN project_i_d INTEGER;"_s
                        + kRecentProjectsV3 + kUserRowV1 + kRecentRowV1
                        + u"CREATE TABLE certificates_table (id INTEGER PRIMARY KEY AUTOINCREMENT, tag TEXT, "
                          "path TEXT, password TEXT, base_urls_encoded TEXT);"_s
                        + u"INSERT INTO certificates_table (tag, path, password, base_urls_encoded) "
                          "VALUES ('Office', '/cache/client_certs/cert_1.p12', 'pw', '[]');"_s,
                    {u"user_table"_s, u"recently_viewed_table"_s, u"recent_projects_table"_s,
                     u"certificates_table"_s},
                    u"NULL"_s},
        // Stamped 4 although the version-5 column is already there: the step adds nothing and succeeds.
        UpgradeCase{"v4_with_column_already_added", 4,
                    kUserTableV1 + u"ALTER TABLE user_table ADD COLUMN \"key\" TEXT NULL;"_s
                        + u"ALTER TABLE user_table ADD COLUMN \"tempo_cloud_authentication_token\" TEXT NULL;"_s
                        + u"ALTER TABLE user_table ADD COLUMN \"cloud_custom_domain_url\" TEXT NULL;"_s
                        + kRecentlyViewedV1 + u"ALTER TABLE recently_viewed_table ADD COLUMN project_i_d INTEGER;"_s
                        + kRecentProjectsV3 + kUserRowV1 + kRecentRowV1,
                    // The certificates' step of version 7 makes their table, which this file lacks.
                    {u"user_table"_s, u"recently_viewed_table"_s, u"recent_projects_table"_s,
                     u"certificates_table"_s},
                    u"NULL"_s}),
    [](const ::testing::TestParamInfo<UpgradeCase> &info) { return std::string(info.param.name); });

TEST(AppDatabaseOpen, FileAboveCurrentVersionRunsNoStepAndIsStamped7)
{
    makeFile(kUserTableV1 + kUserRowV1 + u"PRAGMA user_version = 8;"_s);
    {
        auto db = openTestDatabase();
        EXPECT_EQ(runDb(db->getUsersCount()), 1);
    }
    EXPECT_EQ(cliValue(u"PRAGMA user_version;"_s), u"7"_s);
    EXPECT_EQ(tableNames(), QStringList{u"user_table"_s});
    EXPECT_EQ(columnsOf(u"user_table"_s).size(), 15);
}

TEST(AppDatabaseOpen, FailingUpgradeStepFailsTheOpenAndKeepsTheVersion)
{
    // An index holds the name the version-3 step needs for a new table.
    makeFile(kUserTableV1 + kUserRowV1 + kRecentlyViewedV1
             + u"CREATE INDEX recent_projects_table ON user_table (username); PRAGMA user_version = 1;"_s);
    {
        auto db = openTestDatabase();
        try {
            runDb(db->getUsersCount());
            ADD_FAILURE() << "the open succeeded";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.kind(), DatabaseError::Kind::Sqlite);
            EXPECT_TRUE(e.message().contains(u"already an index named recent_projects_table"_s))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(cliValue(u"PRAGMA user_version;"_s), u"1"_s);
    // The step before it committed; running it again later adds nothing twice.
    EXPECT_TRUE(columnsOf(u"user_table"_s).contains(u"key"_s));
    sqlcipherCli(testDatabasePath(), databaseKey(), u"DROP INDEX recent_projects_table;"_s);
    auto db = openTestDatabase();
    EXPECT_EQ(runDb(db->getUsersCount()), 1);
    db.reset();
    EXPECT_EQ(cliValue(u"PRAGMA user_version;"_s), u"7"_s);
    EXPECT_EQ(columnsOf(u"user_table"_s).size(), 18);
}

TEST(AppDatabaseWatch, WatchSubscribedBeforeAnInsertGetsOldThenNewList)
{
    auto db = openTestDatabase();
    User first;
    first.displayName = u"first"_s;
    runDb(db->insertUser(first));

    auto watch = db->getAllUsers();
    QList<QList<User>> seen;
    QObject::connect(watch.get(), &WatchStreamBase::changed, [&] { seen.push_back(watch->latest()); });
    ASSERT_TRUE(waitForDeliveries(*watch, 1));

    User second;
    second.displayName = u"second"_s;
    runDb(db->insertUser(second));
    ASSERT_TRUE(waitForDeliveries(*watch, 2));
    ASSERT_EQ(seen.size(), 2);
    ASSERT_EQ(seen[0].size(), 1);
    EXPECT_EQ(seen[0][0].displayName, u"first"_s);
    ASSERT_EQ(seen[1].size(), 2);
    EXPECT_EQ(seen[1][0].displayName, u"second"_s);

    // A write to another table does not run the query again; one that changes nothing does.
    runDb(db->insertClientCertificate(ClientCertificate{}));
    runDb(db->deleteUserWithUsername(u"none"_s, u"none"_s));
    ASSERT_TRUE(waitForDeliveries(*watch, 3));
    spin(50);
    EXPECT_EQ(watch->deliveries(), 3);
    EXPECT_EQ(runDb(watch->first()).size(), 2);
    // Reading the rows leaves them with the watch.
    EXPECT_EQ(runDb(watch->first()).size(), 2);
    EXPECT_EQ(watch->latest().size(), 2);
}

TEST(AppDatabaseWatch, BurstOfWritesEndsWithTheFinalRows)
{
    auto db = openTestDatabase();
    auto watch = db->getAllUsers();
    std::vector<QCoro::Task<qint64>> writes;
    for (int i = 0; i < 20; ++i) {
        User u;
        u.username = QString::number(i);
        writes.push_back(db->insertUser(u));
    }
    for (auto &w : writes)
        runDb(std::move(w));
    EXPECT_TRUE(waitFor([&] { return watch->latest().size() == 20; }));
    spin(50);
    EXPECT_EQ(watch->latest().size(), 20);
}

TEST(AppDatabaseWatch, FailingQueryDeliversItsError)
{
    auto db = openTestDatabase();
    auto watch = db->watch<int>({u"user_table"_s}, [](SqliteConnection &c) {
        return c.select(u"SELECT nothing FROM user_table;"_s, {}, [](const SqlRow &) { return 0; });
    });
    ASSERT_TRUE(waitForDeliveries(*watch, 1));
    ASSERT_TRUE(watch->error().has_value());
    EXPECT_TRUE(watch->error()->message().contains(u"no such column"_s));
    EXPECT_THROW(runDb(watch->first()), DatabaseError);
}

TEST(AppDatabaseWorker, StatementsRunOffTheCallingThreadInIssueOrder)
{
    auto db = openTestDatabase();
    QThread *caller = QThread::currentThread();
    EXPECT_TRUE(runDb(db->run<bool>([caller](SqliteConnection &) { return QThread::currentThread() != caller; })));

    // Issued together, the statements reach the worker one at a time in order.
    std::vector<QCoro::Task<qint64>> inserts;
    for (int i = 0; i < 30; ++i) {
        User u;
        u.username = QString::number(i);
        inserts.push_back(db->insertUser(u));
    }
    for (size_t i = 0; i < inserts.size(); ++i)
        EXPECT_EQ(runDb(std::move(inserts[i])), qint64(i + 1));
    EXPECT_EQ(runDb(db->getUser(30)).username, u"29"_s);
}

} // namespace app_database_test
