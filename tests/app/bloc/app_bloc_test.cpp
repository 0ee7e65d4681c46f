#include "app/bloc/app_bloc.h"

#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/main/main_common.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/responses/jira_user.h"
#include "app/theme_manager/theme_manager.h"
#include "app/window_manager/desktop_window_manager.h"
#include "tests/app/local_data/database_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace app_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using local_data::SharedPreferenceWrapper;
using Prefs = local_data::SharedPreferenceWrapper;

namespace {

// Forgets the global settings these tests write.
void clearPreferences()
{
    for (const char *key : {"isFirstTime", "isLoggedIn", "userAccountId", "locale", "timezonetag", "timezoneLastCheck"})
        local_data::PreferenceStore::instance().remove(QString::fromLatin1(key));
}

// Records what AppBloc asks of the certificate manager; can fail either step.
class FakeCertificatesManager : public CertificatesManager
{
public:
    QStringList calls;
    bool failInit = false;
    bool failContext = false;

    QCoro::Task<> init() override
    {
        calls << u"init"_s;
        if (failInit)
            throw std::runtime_error("the certificate records cannot be read");
        co_return;
    }
    QCoro::Task<> updateSecurityContext() override
    {
        calls << u"updateSecurityContext"_s;
        if (failContext)
            throw std::runtime_error("the certificate file is unreadable");
        co_return;
    }
};

class AppBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireAppWideServices();
        ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
            [manager = certificates] { return manager; });
        AppBloc::checkApp(FlavorConfig{u"desktop"_s});
    }
    void TearDown() override
    {
        AppBloc::setCurrentUserFetcher({});
        theme::ThemeManager::instance().setRightToLeft(false);
        ServiceLocator::instance().unregister<CertificatesManager>();
        window_manager::DesktopWindowManager::setShutdownStep({});
        Prefs::setContext({});
        network::CurrentAccount::set(std::nullopt);
        network::ApiService::reset();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
    }

    qint64 storeAccount(const QString &baseUrl, const QString &username)
    {
        User row;
        row.baseUrl = baseUrl;
        row.username = username;
        row.authentication = u"Basic YW5uOnB3"_s;
        row.authenticationType = u"Basic"_s;
        return runDb(database->insertUser(row));
    }

    // Adds the event and waits for the next emission.
    AppState next(AppBloc &bloc, AppEvent event)
    {
        QSignalSpy spy(&bloc, &bloc::BlocBase::stateChanged);
        bloc.add(std::move(event));
        if (!waitFor([&] { return spy.count() > 0; }))
            throw std::runtime_error("no state was emitted");
        return bloc.state();
    }

    static NewAccountValues account(const QString &baseUrl, const QString &username)
    {
        NewAccountValues v;
        v.baseUrl = baseUrl;
        v.username = username;
        v.authentication = u"Basic c2VjcmV0"_s;
        v.authenticationType = AccountAuthenticationType::Token;
        v.emailAddress = username + u"@example.com"_s;
        v.displayName = username.toUpper();
        v.isCloud = true;
        return v;
    }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    std::shared_ptr<FakeCertificatesManager> certificates = std::make_shared<FakeCertificatesManager>();
};

} // namespace

TEST_F(AppBlocTest, stateFollowsStoredSignInState)
{
    enum Setup { NothingStored, LoggedInWithRow, LoggedInWithoutId, LoggedInDeletedRow, AccountsNotLoggedIn,
                 NoAccountsNotLoggedIn };
    struct Case {
        const char *name;
        Setup setup;
        QString kind;
        QString screen; // file name of the first screen
        bool hasCurrentUser;
    };
    const Case cases[] = {
        {"first run", NothingStored, u"FirstTime"_s, u"ValidateURLScreen.qml"_s, false},
        {"logged in", LoggedInWithRow, u"LoggedIn"_s, u"HomeScreen.qml"_s, true},
        {"logged in without a last id", LoggedInWithoutId, u"LogOut"_s, u"ValidateURLScreen.qml"_s, false},
        {"last id of a deleted row", LoggedInDeletedRow, u"LogOut"_s, u"ValidateURLScreen.qml"_s, false},
        {"several accounts", AccountsNotLoggedIn, u"MultiAccount"_s, u"ManageAccountsScreen.qml"_s, false},
        {"logged out", NoAccountsNotLoggedIn, u"LogOut"_s, u"ValidateURLScreen.qml"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppBlocValues::resetForTests();
        clearPreferences();
        runDb(database->customStatement(u"DELETE FROM user_table"_s));

        qint64 id = 0;
        if (c.setup != NothingStored)
            Prefs::setIsFirstTime();
        switch (c.setup) {
        case LoggedInWithRow:
            id = storeAccount(u"https://a.example"_s, u"ann"_s);
            Prefs::setIsLoggedIn(true);
            Prefs::setLastUserId(id);
            break;
        case LoggedInWithoutId:
            Prefs::setIsLoggedIn(true);
            break;
        case LoggedInDeletedRow:
            Prefs::setIsLoggedIn(true);
            Prefs::setLastUserId(4711);
            break;
        case AccountsNotLoggedIn:
            storeAccount(u"https://a.example"_s, u"ann"_s);
            storeAccount(u"https://b.example"_s, u"bob"_s);
            Prefs::setIsLoggedIn(false);
            break;
        case NoAccountsNotLoggedIn:
            Prefs::setIsLoggedIn(false);
            break;
        case NothingStored:
            break;
        }

        AppBloc bloc;
        EXPECT_EQ(bloc.stateMap().value(u"kind"_s).toString(), u"AppStateInitial"_s);
        EXPECT_TRUE(bloc.stateMap().value(u"firstScreen"_s).toUrl().path().endsWith(u"SplashScreen.qml"_s));

        const AppState state = next(bloc, ReadUser{FlavorConfig{u"desktop"_s}});
        EXPECT_EQ(appStateKind(state), c.kind);
        EXPECT_TRUE(bloc.stateMap().value(u"firstScreen"_s).toUrl().path().endsWith(c.screen))
            << bloc.stateMap().value(u"firstScreen"_s).toUrl().toString().toStdString();
        EXPECT_EQ(AppBlocValues::hasCurrentUser(), c.hasCurrentUser);
        if (c.hasCurrentUser) {
            EXPECT_EQ(AppBlocValues::currentUserId(), id);
            EXPECT_EQ(AppBlocValues::currentUser()->baseUrl, u"https://a.example"_s);
            // The REST client's account is the one read.
            ASSERT_TRUE(network::CurrentAccount::get().has_value());
            EXPECT_EQ(network::CurrentAccount::get()->baseUrl, u"https://a.example"_s);
        }
        EXPECT_EQ(bloc.stateMap().value(u"certificateError"_s).toString(), QString());
    }
    // The flavour of the event configured the app.
    ASSERT_TRUE(AppBlocValues::activeConfig().has_value());
    EXPECT_EQ(AppBlocValues::configManager().flavor(), FlavorType::desktop);
}

TEST_F(AppBlocTest, everyReadEmitsAgainAndLoadsCertificatesFirst)
{
    AppBloc bloc;
    QSignalSpy spy(&bloc, &bloc::BlocBase::stateChanged);
    const AppState first = next(bloc, ReadUser{});
    const AppState second = next(bloc, ReadUser{});
    EXPECT_EQ(appStateKind(first), u"FirstTime"_s);
    EXPECT_EQ(appStateKind(second), u"FirstTime"_s);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(bloc.stateMap().value(u"emission"_s).toULongLong(), 2u);
    EXPECT_EQ(certificates->calls,
              (QStringList{u"init"_s, u"updateSecurityContext"_s, u"init"_s, u"updateSecurityContext"_s}));
}

TEST_F(AppBlocTest, certificateFailureStillLeavesTheSplash)
{
    for (bool failInit : {true, false}) {
        SCOPED_TRACE(failInit ? "init fails" : "security context fails");
        certificates->failInit = failInit;
        certificates->failContext = !failInit;
        AppBloc bloc;
        const AppState state = next(bloc, ReadUser{FlavorConfig{u"desktop"_s}});
        EXPECT_EQ(appStateKind(state), u"FirstTime"_s);
        EXPECT_FALSE(bloc.stateMap().value(u"certificateError"_s).toString().isEmpty());
    }
}

TEST_F(AppBlocTest, addingAnAccountKeepsOneRowPerSiteAndUser)
{
    AppBloc bloc;
    ASSERT_EQ(appStateKind(next(bloc, ReadUser{})), u"FirstTime"_s);

    QList<User> delivered;
    const auto add = [&](const QString &baseUrl, const QString &username) {
        return next(bloc, AddUserToDatabase{account(baseUrl, username), [&](const User &u) { delivered << u; }});
    };

    EXPECT_EQ(appStateKind(add(u"https://a.example"_s, u"ann"_s)), u"LoggedIn"_s);
    const auto firstId = AppBlocValues::currentUserId();
    ASSERT_TRUE(firstId.has_value());
    EXPECT_EQ(Prefs::getLastUserId(), firstId);

    // Signing in again to the same site with the same user name replaces the row.
    EXPECT_EQ(appStateKind(add(u"https://a.example"_s, u"ann"_s)), u"LoggedIn"_s);
    const auto secondId = AppBlocValues::currentUserId();
    ASSERT_TRUE(secondId.has_value());
    EXPECT_NE(*secondId, *firstId);
    EXPECT_EQ(runDb(database->getUsersCount()), 1);
    EXPECT_THROW(runDb(database->getUser(*firstId)), local_data::DatabaseError);

    // Another user name on the same site is another account.
    EXPECT_EQ(appStateKind(add(u"https://a.example"_s, u"bob"_s)), u"LoggedIn"_s);
    EXPECT_EQ(runDb(database->getUsersCount()), 2);

    ASSERT_EQ(delivered.size(), 3);
    const User &record = delivered.front();
    EXPECT_FALSE(record.userId.has_value());
    EXPECT_EQ(record.authenticationType, u"generate_token"_s);
    EXPECT_EQ(record.signature, u"Sent from Orvane"_s);
    EXPECT_TRUE(record.isLoggedIn);
    EXPECT_TRUE(record.timeDate.has_value());

    const User stored = runDb(database->getUser(*AppBlocValues::currentUserId()));
    EXPECT_EQ(stored.username, u"bob"_s);
    EXPECT_EQ(stored.emailAddress, u"bob@example.com"_s);
    EXPECT_TRUE(stored.isCloud);
    EXPECT_EQ(AppBlocValues::currentUser()->username, u"bob"_s);

    // The REST client now talks to the new account's site with its credential.
    EXPECT_EQ(network::ApiService::sharedClient().baseUrl, u"https://a.example"_s);
    EXPECT_EQ(network::ApiService::sharedClient().baseHeaders.value(u"authorization"_s), u"Basic c2VjcmV0"_s);
}

TEST_F(AppBlocTest, setUserRebuildsTheRestClientForTheAccount)
{
    struct Case {
        QString type;
        QString header;
    };
    for (const Case &c : {Case{u"Cookie"_s, u"cookie"_s}, Case{u"PAT"_s, u"authorization"_s}}) {
        User user;
        user.userId = 3;
        user.baseUrl = u"https://jira.example.org"_s;
        user.username = u"ann"_s;
        user.authentication = u"secret-"_s + c.type;
        user.authenticationType = c.type;
        AppBloc::setUser(user);
        EXPECT_EQ(AppBlocValues::currentUser()->baseUrl, user.baseUrl);
        ASSERT_TRUE(network::CurrentAccount::get().has_value());
        EXPECT_EQ(network::CurrentAccount::get()->baseUrl, u"https://jira.example.org"_s);
        const auto client = network::ApiService::sharedClient();
        EXPECT_EQ(client.baseUrl, u"https://jira.example.org"_s);
        EXPECT_EQ(client.baseHeaders.size(), 1);
        EXPECT_EQ(client.baseHeaders.value(c.header), u"secret-"_s + c.type);
    }
}

TEST_F(AppBlocTest, buildHeaderBasedOnEnum)
{
    responses::jira_user::JiraUser jiraUser;
    jiraUser.emailAddress = u"ann@example.com"_s;
    jiraUser.name = u"ann"_s;
    struct Case {
        AccountAuthenticationType type;
        QString password;
        QString token;
        QString expected;
    };
    const Case cases[] = {
        {AccountAuthenticationType::Cookie, u"pw"_s, u"tok"_s, u"JSESSIONID=abc; atl=1"_s},
        {AccountAuthenticationType::Unset, u"pw"_s, u"tok"_s, QString()},
        {AccountAuthenticationType::Token, u"pw"_s, u"tok"_s, u"Basic YW5uQGV4YW1wbGUuY29tOnRvaw=="_s},
        {AccountAuthenticationType::Basic, u"pässwörd"_s, u"tok"_s, u"Basic YW5uOnDDpHNzd8O2cmQ="_s},
        {AccountAuthenticationType::PAT, u"pw"_s, u"tok"_s, u"Bearer tok"_s},
        {AccountAuthenticationType::PAT, u"pw"_s, QString(), u"Bearer "_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppBloc::buildHeaderBasedOnEnum(c.type, jiraUser, u"JSESSIONID=abc; atl=1"_s, c.password, c.token),
                  c.expected)
            << int(c.type);
}

TEST_F(AppBlocTest, appIsRtlOnlyForArabic)
{
    struct Case {
        std::optional<QString> saved;
        bool rtl;
    };
    for (const Case &c : {Case{u"ar"_s, true}, Case{u"ar-SA"_s, false}, Case{u"ar_SA"_s, false},
                          Case{u"en"_s, false}, Case{std::nullopt, false}}) {
        clearPreferences();
        if (c.saved)
            Prefs::setLocale(*c.saved);
        EXPECT_EQ(runTask(AppBloc::appIsRtl()), c.rtl) << c.saved.value_or(u"(none)"_s).toStdString();
        EXPECT_EQ(AppBlocValues::isRightToLeft(), c.rtl);
    }
}

namespace {
CurrentUserAnswer g_answer;
int g_fetches = 0;
QCoro::Task<CurrentUserAnswer> fakeFetch()
{
    ++g_fetches;
    co_return g_answer;
}
} // namespace

TEST_F(AppBlocTest, timeZoneCheckSavesOnlyAKnownZoneFromASuccessfulAnswer)
{
    AppBloc::setCurrentUserFetcher(&fakeFetch);
    struct Case {
        const char *name;
        CurrentUserAnswer answer;
        bool saved;
    };
    const Case cases[] = {
        {"200 with a zone", {200, u"Europe/Riga"_s}, true},
        {"401", {401, u"Europe/Riga"_s}, false},
        {"500 from a failed request", {500, std::nullopt}, false},
        {"a zone the database lacks", {200, u"Mars/Olympus_Mons"_s}, false},
    };
    User user;
    user.userId = 1;
    user.baseUrl = u"https://a.example"_s;
    user.username = u"ann"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearPreferences();
        AppBlocValues::setJiraTimeZone(std::nullopt);
        g_answer = c.answer;
        g_fetches = 0;

        // Without an account nothing is asked.
        AppBlocValues::setCurrentUser(nullptr);
        runTask(AppBloc::checkTimezone());
        EXPECT_EQ(g_fetches, 0);

        AppBlocValues::setCurrentUser(std::make_shared<const User>(user));
        runTask(AppBloc::checkTimezone());
        EXPECT_EQ(g_fetches, 1);
        if (c.saved) {
            EXPECT_EQ(AppBlocValues::jiraTimeZone(), u"Europe/Riga"_s);
            EXPECT_EQ(Prefs::getTimezone(), u"Europe/Riga"_s);
            EXPECT_GT(Prefs::getLastTimezoneCheck(), 0);
            // Checked just now: the next opening uses the saved zone.
            runTask(AppBloc::checkTimezone());
            EXPECT_EQ(g_fetches, 1);
        } else {
            EXPECT_EQ(Prefs::getLastTimezoneCheck(), 0);
            EXPECT_EQ(Prefs::getTimezone(), QString());
        }
    }
}

} // namespace app_bloc_test
