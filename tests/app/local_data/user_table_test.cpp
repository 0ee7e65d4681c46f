#include "tests/app/local_data/database_test_support.h"

#include <gtest/gtest.h>

namespace user_table_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::local_data;
using namespace orvane::test;

namespace {

User userTableAccount(const QString &baseUrl, const QString &username, std::optional<QString> displayName = std::nullopt)
{
    User u;
    u.baseUrl = baseUrl;
    u.username = username;
    u.displayName = std::move(displayName);
    u.authentication = u"Basic c2VjcmV0"_s;
    u.signature = u"Sent from Orvane"_s;
    return u;
}

QStringList displayNames(const QList<User> &users)
{
    QStringList names;
    for (const User &u : users)
        names.push_back(u.displayName.value_or(u"<none>"_s));
    return names;
}

class UserTableTest : public ::testing::Test
{
protected:
    std::unique_ptr<AppDatabase> db = openTestDatabase();
};

} // namespace

TEST_F(UserTableTest, EmptyTable)
{
    EXPECT_EQ(runDb(db->getUsersCount()), 0);
    EXPECT_FALSE(runDb(db->checkUser(u"https://a.example"_s, u"ann"_s)));
    auto all = db->getAllUsers();
    EXPECT_TRUE(runDb(all->first()).isEmpty());
    try {
        runDb(db->getUser(1));
        ADD_FAILURE() << "found a row in an empty table";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::NoElement);
    }
}

TEST_F(UserTableTest, InsertReadsBackWithDefaultsAndIdsAreNotReused)
{
    User withoutSignature = userTableAccount(u"https://a.example"_s, u"ann"_s, u"Ann"_s);
    withoutSignature.signature.reset();
    withoutSignature.timeDate = QDateTime::fromMSecsSinceEpoch(1700000000987); // the fraction is dropped
    const qint64 first = runDb(db->insertUser(withoutSignature));
    const qint64 second = runDb(db->insertUser(userTableAccount(u"https://b.example"_s, u"bob"_s)));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    const User read = runDb(db->getUser(first));
    EXPECT_EQ(read.signature, u"Sent from Velmora"_s);
    EXPECT_EQ(read.timeDate, QDateTime::fromSecsSinceEpoch(1700000000));
    EXPECT_EQ(read.timeDate->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(read.baseUrl, u"https://a.example"_s);
    EXPECT_EQ(read.authentication, u"Basic c2VjcmV0"_s);
    EXPECT_EQ(runDb(db->getUser(second)).signature, u"Sent from Orvane"_s);

    EXPECT_EQ(runDb(db->deleteUser(read)), 1);
    EXPECT_EQ(runDb(db->deleteUser(read)), 0);
    EXPECT_EQ(runDb(db->insertUser(userTableAccount(u"https://c.example"_s, u"cy"_s))), 3);

    // A row written without the flags takes their defaults; a flag outside 0/1 is refused.
    runDb(db->customStatement(u"INSERT INTO user_table (username) VALUES (?);"_s, {u"raw"_s}));
    const User raw = runDb(db->getUser(4));
    EXPECT_FALSE(raw.isCloud);
    EXPECT_TRUE(raw.isLoggedIn);
    EXPECT_THROW(runDb(db->customStatement(u"INSERT INTO user_table (is_cloud) VALUES (2);"_s)), DatabaseError);
    // A second row with an existing key fails with SQLite's error.
    User duplicate = userTableAccount(u"https://d.example"_s, u"dee"_s);
    duplicate.userId = 2;
    EXPECT_THROW(runDb(db->insertUser(duplicate)), DatabaseError);
}

TEST_F(UserTableTest, AllUsersAreOrderedByDisplayNameDescendingWithUnnamedLast)
{
    runDb(db->insertUser(userTableAccount(u"https://a.example"_s, u"n"_s)));
    runDb(db->insertUser(userTableAccount(u"https://a.example"_s, u"a"_s, u"Alice"_s)));
    runDb(db->insertUser(userTableAccount(u"https://a.example"_s, u"b"_s, u"bob"_s)));
    auto all = db->getAllUsers();
    EXPECT_EQ(displayNames(runDb(all->first())), (QStringList{u"bob"_s, u"Alice"_s, u"<none>"_s}));
}

TEST_F(UserTableTest, CheckAndDeleteByLoginCompareExactly)
{
    runDb(db->insertUser(userTableAccount(u"https://a.example"_s, u"ann"_s)));
    runDb(db->insertUser(userTableAccount(u"https://a.example"_s, u"ann"_s)));
    runDb(db->insertUser(userTableAccount(u"https://b.example"_s, u"ann"_s)));

    struct Case {
        QString baseUrl;
        QString username;
        bool found;
    };
    const Case cases[] = {
        {u"https://a.example"_s, u"ann"_s, true},
        {u"https://a.example/"_s, u"ann"_s, false},
        {u"https://A.example"_s, u"ann"_s, false},
        {u"https://a.example"_s, u"Ann"_s, false},
        {u"https://a.example"_s, u" ann"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(runDb(db->checkUser(c.baseUrl, c.username)), c.found) << c.baseUrl.toStdString();

    EXPECT_EQ(runDb(db->deleteUserWithUsername(u"https://a.example"_s, u"ann"_s)), 2);
    EXPECT_EQ(runDb(db->getUsersCount()), 1);
    EXPECT_TRUE(runDb(db->checkUser(u"https://b.example"_s, u"ann"_s)));
}

TEST_F(UserTableTest, ReplaceByLoginIsOneTransaction)
{
    const qint64 old = runDb(db->insertUser(userTableAccount(u"https://a.example"_s, u"ann"_s, u"Old"_s)));
    runDb(db->insertUser(userTableAccount(u"https://b.example"_s, u"bob"_s)));

    const qint64 fresh = runDb(db->replaceUserWithUsername(userTableAccount(u"https://a.example"_s, u"ann"_s, u"New"_s)));
    EXPECT_GT(fresh, old);
    EXPECT_EQ(runDb(db->getUsersCount()), 2);
    EXPECT_EQ(runDb(db->getUser(fresh)).displayName, u"New"_s);

    // An insert that fails (its key is taken) keeps the rows it would have replaced.
    User clash = userTableAccount(u"https://a.example"_s, u"ann"_s, u"Clash"_s);
    clash.userId = 2;
    EXPECT_THROW(runDb(db->replaceUserWithUsername(clash)), DatabaseError);
    EXPECT_EQ(runDb(db->getUser(fresh)).displayName, u"New"_s);
    EXPECT_EQ(runDb(db->getUsersCount()), 2);
}

TEST_F(UserTableTest, UpdatesChangeOnlyWhatTheyName)
{
    const qint64 id = runDb(db->insertUser(userTableAccount(u"https://a.example"_s, u"ann"_s, u"Ann"_s)));
    User stored = runDb(db->getUser(id));
    auto all = db->getAllUsers();
    ASSERT_TRUE(waitForDeliveries(*all, 1));

    // updateUserState: signed out, the credential and the Tempo token gone,
    // nothing else changed; the stream sees the change.
    ASSERT_TRUE(stored.authentication.has_value()) << "the fixture holds a credential";
    runDb(db->updateUserState(stored));
    User expected = stored;
    expected.isLoggedIn = false;
    expected.authentication = std::nullopt;
    expected.tempoCloudAuthenticationToken = std::nullopt;
    EXPECT_EQ(runDb(db->getUser(id)), expected);
    ASSERT_TRUE(waitForDeliveries(*all, 2));
    ASSERT_EQ(all->latest().size(), 1);
    EXPECT_FALSE(all->latest().front().isLoggedIn);

    // updateUserTimeDate: only the time, to the second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    runDb(db->updateUserTimeDate(stored));
    const User stamped = runDb(db->getUser(id));
    ASSERT_TRUE(stamped.timeDate.has_value());
    EXPECT_GE(stamped.timeDate->toSecsSinceEpoch(), before);
    EXPECT_LE(stamped.timeDate->toSecsSinceEpoch(), QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(stamped.timeDate->toMSecsSinceEpoch() % 1000, 0);
    User withoutTime = stamped;
    withoutTime.timeDate = expected.timeDate;
    EXPECT_EQ(withoutTime, expected);

    // updateUser writes every column, an absent signature as NULL (not the default).
    User changed = stamped.copyWith({.displayName = u"Ann B"_s, .signature = std::nullopt});
    EXPECT_TRUE(runDb(db->updateUser(changed)));
    EXPECT_EQ(runDb(db->getUser(id)), changed);
    EXPECT_EQ(runDb(db->getUser(id)).signature, std::nullopt);

    User missing = changed;
    missing.userId = 99;
    EXPECT_FALSE(runDb(db->updateUser(missing)));

    // The flag and time updates need the row's key and run no statement without it.
    User unsaved = userTableAccount(u"https://a.example"_s, u"ann"_s);
    for (int which = 0; which < 2; ++which) {
        try {
            runDb(which == 0 ? db->updateUserState(unsaved) : db->updateUserTimeDate(unsaved));
            ADD_FAILURE() << "updated a row without a key";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.kind(), DatabaseError::Kind::InvalidRow);
        }
    }
}

TEST(UserRow, CopyWithReplacesOnlyGivenFields)
{
    User u = userTableAccount(u"https://a.example"_s, u"ann"_s, u"Ann"_s);
    u.key = u"JIRAUSER1"_s;
    EXPECT_EQ(u.copyWith({}), u);
    EXPECT_EQ(u.copyWith({.signature = std::nullopt}).signature, std::nullopt);
    const User copy = u.copyWith({.key = std::nullopt, .tempoCloudAuthenticationToken = u"tok"_s});
    EXPECT_EQ(copy.key, std::nullopt);
    EXPECT_EQ(copy.tempoCloudAuthenticationToken, u"tok"_s);
    EXPECT_EQ(copy.signature, u"Sent from Orvane"_s);
    EXPECT_EQ(copy.displayName, u"Ann"_s);
    EXPECT_NE(copy, u);
    EXPECT_EQ(qHash(u.copyWith({})), qHash(u));
}

TEST(UserRow, TextAndJsonFormsMaskTheCredentials)
{
    User u = userTableAccount(u"https://a.example"_s, u"ann"_s, u"Ann"_s);
    u.userId = 7;
    u.authentication = u"Basic c2VjcmV0"_s;
    u.tempoCloudAuthenticationToken = u"tempo-secret"_s;
    u.timeDate = QDateTime::fromSecsSinceEpoch(1700000000);

    const QString text = u.toString();
    EXPECT_TRUE(text.startsWith(u"User(userId: 7, baseUrl: https://a.example, key: null, "
                                "tempoCloudAuthenticationToken: ******, username: ann, authentication: ******, "_s))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"isCloud: false, isLoggedIn: true, cloudCustomDomainUrl: null)"_s));
    EXPECT_FALSE(text.contains(u"c2VjcmV0"_s));
    EXPECT_FALSE(text.contains(u"tempo-secret"_s));

    const QByteArray json = u.toJson().serialize();
    EXPECT_FALSE(json.contains("c2VjcmV0"));
    EXPECT_FALSE(json.contains("tempo-secret"));
    const QVariantMap map = u.toJson().toVariant().toMap();
    EXPECT_EQ(map.size(), 18);
    EXPECT_EQ(map.value(u"authentication"_s), u"******"_s);
    EXPECT_EQ(map.value(u"timeDate"_s).toLongLong(), 1700000000000);
    EXPECT_TRUE(map.value(u"key"_s).isNull());
    // Member order follows the fields.
    EXPECT_TRUE(json.startsWith("{\"userId\":7,\"baseUrl\":\"https://a.example\",\"key\":null,"));
}

} // namespace user_table_test
