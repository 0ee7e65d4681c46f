#include "app/local_data/shared_preference_wrapper.h"

#include "app/local_data/local_database/app_database.h"
#include "tests/app/local_data/database_test_support.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace shared_preference_wrapper_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::local_data;
using namespace orvane::test;
using orvane::LocalUserState;

using Prefs = SharedPreferenceWrapper;

namespace {

User accountOf(const QString &baseUrl, const QString &username)
{
    User u;
    u.userId = 1;
    u.baseUrl = baseUrl;
    u.username = username;
    return u;
}

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreferenceStore::reload();
        Prefs::setContext({[this] { return current; }, [this] { return defaultLanguage; },
                           [this] { return database.get(); }});
    }
    void TearDown() override
    {
        Prefs::setContext({});
        PreferenceStore::reload();
    }

    std::optional<User> current = accountOf(u"https://a.example"_s, u"ann"_s);
    std::optional<QString> defaultLanguage;
    std::unique_ptr<AppDatabase> database = openTestDatabase();
};

const qint64 kHour = 3600LL * 1000;

} // namespace

TEST(PreferenceStoreKeys, EveryKeyRoundTripsAndNoTwoCollide)
{
    const QStringList keys = {
        u"https://a.example_ann_showResolvedIssues"_s,
        u"https:/a.example_ann_showResolvedIssues"_s, // one slash folded would meet the key above
        u"https:\\\\a.example_ann_showResolvedIssues"_s,
        u"https://a.example/jira_ann_showResolvedIssues"_s,
        u"https://a.example_Ann_showResolvedIssues"_s, // differs only by case
        u"a/b"_s,
        u"a//b"_s,
        u"a b=c;d,e"_s,
        u"~2f"_s,
        u"ünïcødé_user"_s,
        u"isFirstTime"_s,
        u"isfirsttime"_s,
    };
    const QString path = testRoot() + u"/store.ini"_s;
    {
        PreferenceStore store(path);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QString encoded = PreferenceStore::encodeKey(keys[i]);
            EXPECT_EQ(PreferenceStore::decodeKey(encoded), keys[i]);
            EXPECT_EQ(encoded, encoded.toLower()) << encoded.toStdString();
            EXPECT_FALSE(encoded.contains(u'/') || encoded.contains(u'\\'));
            store.setInt(keys[i], i);
        }
        store.flush();
    }
    PreferenceStore reread(path);
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reread.intValue(keys[i]), i) << keys[i].toStdString();
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.allKeys().size(), keys.size());
    EXPECT_TRUE(raw.childGroups().isEmpty());
}

TEST(PreferenceStoreValues, KindsAreCheckedAndTextsSurviveTheFile)
{
    const QString path = testRoot() + u"/store.ini"_s;
    const QString tricky = u"{\"a\": [\"x, y\", \"q\\\"uote\"]}\nsecond line; = @Variant(0) "_s;
    {
        PreferenceStore store(path);
        store.setText(u"text"_s, tricky);
        store.setText(u"empty"_s, QString());
        store.setBool(u"flag"_s, false);
        store.setInt(u"int"_s, -9007199254740993LL);
        store.setDouble(u"double"_s, 0.1);
        store.flush();
    }
    PreferenceStore store(path);
    EXPECT_EQ(store.textValue(u"text"_s), tricky);
    EXPECT_EQ(store.textValue(u"empty"_s), QString());
    EXPECT_EQ(store.boolValue(u"flag"_s), false);
    EXPECT_EQ(store.intValue(u"int"_s), -9007199254740993LL);
    EXPECT_EQ(store.doubleValue(u"double"_s), 0.1);
    EXPECT_EQ(store.textValue(u"missing"_s), std::nullopt);

    EXPECT_THROW(store.boolValue(u"text"_s), PreferenceError);
    EXPECT_THROW(store.intValue(u"flag"_s), PreferenceError);
    EXPECT_THROW(store.textValue(u"int"_s), PreferenceError);
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue(u"handwritten"_s, u"true"_s);
    }
    PreferenceStore edited(path);
    EXPECT_THROW(edited.boolValue(u"handwritten"_s), PreferenceError);
}

TEST_F(PreferencesTest, FreshStoreReadsEveryDefault)
{
    EXPECT_EQ(runDb(Prefs::getUserState()), LocalUserState::IsFirstTime);
    EXPECT_EQ(Prefs::getLocale(), u"en"_s);
    defaultLanguage = u"de"_s;
    EXPECT_EQ(Prefs::getLocale(), u"de"_s);
    EXPECT_EQ(Prefs::getLastUserId(), std::nullopt);
    EXPECT_EQ(Prefs::getTimezone(), QString());
    EXPECT_EQ(Prefs::getLastTimezoneCheck(), 0);
    EXPECT_EQ(Prefs::getLastUpdateCheck(), 0);
    EXPECT_TRUE(Prefs::isCheckForUpdateMoreThan24Hours());
    EXPECT_TRUE(Prefs::isTimezoneMoreThan1Day());
    EXPECT_EQ(Prefs::getLastSavedAppVersion(), std::nullopt);
    EXPECT_TRUE(Prefs::getMessages().isEmpty());
    EXPECT_TRUE(Prefs::getLocationFields().isEmpty());
    EXPECT_EQ(Prefs::getMapType(), MapType::Normal);
    EXPECT_EQ(Prefs::getJpdNumberOfPinnedField(), 3);
    EXPECT_FALSE(Prefs::getShowIssueListOnboardingTips());
    EXPECT_TRUE(Prefs::getShowTempoListViewOnboardingTips());
    EXPECT_TRUE(Prefs::getShowQuorrelOnboardingTips());
    EXPECT_TRUE(Prefs::getShowWorkLogOnboardingTips());
    EXPECT_TRUE(Prefs::getAccountForShowResolvedIsses());
    EXPECT_FALSE(Prefs::getRegistrationToPush());
    EXPECT_EQ(Prefs::getLastTempoScreen(), 0);
    EXPECT_EQ(Prefs::getNotificationCount(), QString());
    EXPECT_EQ(Prefs::getRecentIssueType(), QString());
    EXPECT_EQ(Prefs::getRecentProject(), QString());
    EXPECT_EQ(Prefs::getRecentSelectedSprint(u"12"_s), std::nullopt);

    HomePageSelectionValues expected;
    expected.homePageSelection = u"assignedToMe"_s;
    expected.title = u"assignedToMe"_s;
    expected.jql = u"assignee = currentUser() order by created DESC"_s;
    EXPECT_EQ(Prefs::getHomePageSelection(), expected);
    const auto entries = expected.entries();
    ASSERT_EQ(entries.size(), 16);
    EXPECT_EQ(entries.front().first, u"homePageSelection"_s);
    EXPECT_EQ(entries.back().first, u"projectId"_s);

    // The onboarding setters switch their tips off.
    Prefs::setShowQuorrelOnboardingTips();
    Prefs::setShowTempoListViewOnboardingTips();
    Prefs::setShowWorkLogOnboardingTips();
    EXPECT_FALSE(Prefs::getShowQuorrelOnboardingTips());
    EXPECT_FALSE(Prefs::getShowTempoListViewOnboardingTips());
    EXPECT_FALSE(Prefs::getShowWorkLogOnboardingTips());
}

TEST_F(PreferencesTest, UserStateFollowsFlagsAndAccountCount)
{
    EXPECT_TRUE(Prefs::setIsFirstTime());
    EXPECT_TRUE(Prefs::setIsLoggedIn(false));
    EXPECT_EQ(runDb(Prefs::getUserState()), LocalUserState::IsLoggedOut);
    runDb(database->insertUser(accountOf(u"https://a.example"_s, u"ann"_s)));
    EXPECT_EQ(runDb(Prefs::getUserState()), LocalUserState::MultiAccount);
    Prefs::setIsLoggedIn(true);
    EXPECT_EQ(runDb(Prefs::getUserState()), LocalUserState::IsLoggedIn);
    runDb(database->deleteUserWithUsername(u"https://a.example"_s, u"ann"_s));
    EXPECT_EQ(runDb(Prefs::getUserState()), LocalUserState::IsLoggedIn);
}

TEST_F(PreferencesTest, ElapsedChecksHitTheirBoundaries)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case {
        qint64 ago;
        bool updateDue;
        bool timezoneDue;
    };
    const Case cases[] = {
        {23 * kHour + 59 * 60 * 1000, false, false},
        {24 * kHour, true, false},
        {30 * kHour, true, false},
        {47 * kHour, true, false},
        {48 * kHour, true, true},
        {-kHour, false, false}, // in the future
    };
    for (const Case &c : cases) {
        Prefs::setLastUpdateCheck(now - c.ago);
        Prefs::setLastTimezoneCheck(now - c.ago);
        EXPECT_EQ(Prefs::isCheckForUpdateMoreThan24Hours(), c.updateDue) << c.ago;
        EXPECT_EQ(Prefs::isTimezoneMoreThan1Day(), c.timezoneDue) << c.ago;
    }
}

TEST_F(PreferencesTest, AccountKeysAreSeparatePerSiteAndUser)
{
    const User accounts[] = {
        accountOf(u"https://a.example"_s, u"ann"_s),
        accountOf(u"https://b.example"_s, u"ann"_s),
        accountOf(u"https://a.example"_s, u"bob"_s),
        accountOf(u"https://a.example"_s, u"Ann"_s),
        accountOf(u"https://a.example/"_s, u"ann"_s),
    };
    for (int i = 0; i < 5; ++i) {
        current = accounts[i];
        Prefs::setLastTempoScreen(i);
        Prefs::setNotificationCount(QString::number(i * 10));
        Prefs::setRecentProject(u"P"_s + QString::number(i));
    }
    PreferenceStore::reload();
    for (int i = 0; i < 5; ++i) {
        current = accounts[i];
        EXPECT_EQ(Prefs::getLastTempoScreen(), i);
        EXPECT_EQ(Prefs::getNotificationCount(), QString::number(i * 10));
        EXPECT_EQ(Prefs::getRecentProject(), u"P"_s + QString::number(i));
    }
    EXPECT_EQ(Prefs::accountKey(u"_showResolvedIssues"_s), u"https://a.example/_ann_showResolvedIssues"_s);

    // Without a current account: getters fail, the quiet setters write nothing.
    current.reset();
    EXPECT_THROW(Prefs::getLastTempoScreen(), PreferenceError);
    EXPECT_THROW(Prefs::getHomePageSelection(), PreferenceError);
    EXPECT_THROW(Prefs::setNotificationCount(u"1"_s), PreferenceError);
    EXPECT_THROW(Prefs::setHomePageSelections(u"boards"_s), PreferenceError);
    Prefs::setRecentProject(u"X"_s);
    Prefs::setRecentIssueType(u"Bug"_s);
    Prefs::setRecentSelectedSprint(u"1"_s, {5, u"S"_s});
    current = accounts[0];
    EXPECT_EQ(Prefs::getRecentProject(), u"P0"_s);
    EXPECT_EQ(Prefs::getRecentIssueType(), QString());
    EXPECT_EQ(Prefs::getRecentSelectedSprint(u"1"_s), std::nullopt);
}

TEST_F(PreferencesTest, HomePageSelectionStoresAbsentValuesAsEmpty)
{
    HomePageSelectionArgs board;
    board.title = u"My board"_s;
    board.boardId = 42;
    board.sprintSupportEnabled = true;
    Prefs::setHomePageSelections(u"SingleBoard"_s, board);
    HomePageSelectionValues v = Prefs::getHomePageSelection();
    EXPECT_EQ(v.homePageSelection, u"SingleBoard"_s);
    EXPECT_EQ(v.title, u"My board"_s);
    EXPECT_EQ(v.boardId, 42);
    EXPECT_TRUE(v.sprintSupportEnabled);
    EXPECT_EQ(v.jql, QString());

    Prefs::setHomePageSelections(u"tempoTimesheets"_s);
    HomePageSelectionValues expected;
    expected.homePageSelection = u"tempoTimesheets"_s;
    EXPECT_EQ(Prefs::getHomePageSelection(), expected);

    HomePageSelectionArgs objects;
    objects.schema = u"{\"id\":\"1\",\"name\":\"IT/Assets\"}"_s;
    objects.workspaceId = u"ws-1"_s;
    objects.objecttype = u"{\"id\":\"7\"}"_s;
    objects.aql = u"objectType = \"Laptop\""_s;
    objects.showBackButton = true;
    objects.projectId = 10001;
    Prefs::setHomePageSelections(u"ObjectsList"_s, objects);
    PreferenceStore::reload();
    v = Prefs::getHomePageSelection();
    EXPECT_EQ(v.schema, *objects.schema);
    EXPECT_EQ(v.objecttype, *objects.objecttype);
    EXPECT_EQ(v.aql, *objects.aql);
    EXPECT_EQ(v.workspaceId, u"ws-1"_s);
    EXPECT_TRUE(v.showBackButton);
    EXPECT_EQ(v.projectId, 10001);
    EXPECT_EQ(v.boardId, 0);
}

TEST_F(PreferencesTest, SprintMapAndJsonSettings)
{
    Prefs::setRecentSelectedSprint(u"12"_s, {34, u"Sprint 3"_s});
    EXPECT_EQ(Prefs::getRecentSelectedSprint(u"12"_s), (SelectedSprint{34, u"Sprint 3"_s}));
    EXPECT_EQ(Prefs::getRecentSelectedSprint(u"13"_s), std::nullopt);
    Prefs::setRecentSelectedSprint(u"12"_s, {std::nullopt, u"ignored"_s});
    EXPECT_EQ(Prefs::getRecentSelectedSprint(u"12"_s), std::nullopt);
    PreferenceStore::instance().setText(Prefs::accountKey(u"_12_id"_s), u"null"_s);
    PreferenceStore::instance().setText(Prefs::accountKey(u"_12_name"_s), u"Sprint"_s);
    EXPECT_EQ(Prefs::getRecentSelectedSprint(u"12"_s), std::nullopt);
    PreferenceStore::instance().setText(Prefs::accountKey(u"_12_id"_s), u"3x"_s);
    EXPECT_THROW(Prefs::getRecentSelectedSprint(u"12"_s), PreferenceError);

    struct MapCase {
        qint64 stored;
        std::optional<MapType> type;
    };
    for (const MapCase &c : {MapCase{0, MapType::None}, MapCase{4, MapType::Hybrid}, MapCase{5, std::nullopt},
                             MapCase{-1, std::nullopt}}) {
        PreferenceStore::instance().setInt(u"selectedMapType"_s, c.stored);
        if (c.type)
            EXPECT_EQ(Prefs::getMapType(), *c.type);
        else
            EXPECT_THROW(Prefs::getMapType(), PreferenceError);
    }
    Prefs::setMapType(MapType::Satellite);
    EXPECT_EQ(PreferenceStore::instance().intValue(u"selectedMapType"_s), 2);

    const QMap<QString, QStringList> messages = {
        {u"ann_https://a.example_A-1"_s, {u"hello"_s, u"a \"quoted\", text"_s}},
        {u"ann_https://a.example_A-2"_s, {}},
    };
    Prefs::setMessages(messages);
    const QVariantList fields = {QVariantMap{{u"latitudeFieldId"_s, u"customfield_1"_s},
                                             {u"longitudeFieldId"_s, u"customfield_2"_s},
                                             {u"isGpsEnabled"_s, true}}};
    Prefs::setLocationFields(fields);
    PreferenceStore::reload();
    EXPECT_EQ(Prefs::getMessages(), messages);
    EXPECT_EQ(Prefs::getLocationFields(), fields);
    Prefs::setLocationFields({});
    EXPECT_TRUE(Prefs::getLocationFields().isEmpty());

    for (const QString &bad : {u"not json"_s, u"[1, 2]"_s, u"{\"a\": [1]}"_s}) {
        PreferenceStore::instance().setText(u"userMessages"_s, bad);
        PreferenceStore::instance().setText(u"locationFields"_s, bad);
        EXPECT_THROW(Prefs::getMessages(), PreferenceError) << bad.toStdString();
        if (bad != u"{\"a\": [1]}"_s) {
            EXPECT_THROW(Prefs::getLocationFields(), PreferenceError) << bad.toStdString();
        }
    }
}

TEST_F(PreferencesTest, WritesAreSeenAtOnceAndFlushedToTheFile)
{
    Prefs::setIsFirstTime();
    Prefs::setIsLoggedIn(true);
    EXPECT_EQ(runDb(Prefs::getUserState()), LocalUserState::IsLoggedIn);
    Prefs::setLocale(u"fr"_s);
    Prefs::setLastUserId(7);
    PreferenceStore::instance().flush();
    PreferenceStore fromFile(PreferenceStore::instance().filePath());
    EXPECT_EQ(fromFile.textValue(u"locale"_s), u"fr"_s);
    EXPECT_EQ(fromFile.intValue(u"userAccountId"_s), 7);
    EXPECT_EQ(fromFile.boolValue(u"isFirstTime"_s), false);
    EXPECT_FALSE(fromFile.contains(u"cert_password"_s));
}

} // namespace shared_preference_wrapper_test
