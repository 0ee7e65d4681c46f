// Token sign-in against the fake site: the exact credential each check sends
// (and nothing of the current account), the account row stored through
// AppBloc for Cloud and personal-access-token sign-ins, failures that store
// nothing, and rejected input that sends nothing and logs no token.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/local_data/preference_store.h"
#include "app/main/main_common.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/screens/login/bloc/generate_token_bloc.h"
#include "tests/app/local_data/database_test_support.h"

#include <QNetworkProxy>

using namespace orvane;
using namespace orvane::test;
using network::AuthenticateUser;

namespace {

const QByteArray kDataCenterUser =
    R"({"name":"mia","displayName":"Mia Berg","emailAddress":"mia@example.com","timeZone":"Europe/Oslo",
        "avatarUrls":{"48x48":"https://jira.example.com/avatar48.png","24x24":"https://jira.example.com/avatar24.png"}})";
const QByteArray kCloudUser =
    R"({"accountId":"5b10:ac8d","displayName":"Ann Lee","emailAddress":"ann.lee@acme.com","timeZone":"UTC",
        "avatarUrls":{"48x48":"https://avatar.example/ann48.png"}})";

class GenerateTokenNoCertificates : public CertificatesManager
{
public:
    QCoro::Task<> init() override { co_return; }
    QCoro::Task<> updateSecurityContext() override { co_return; }
};

class GenerateTokenBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        AuthenticateUser::resetClient();
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireAppWideServices();
        ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
            [] { return std::make_shared<GenerateTokenNoCertificates>(); });
        network::ApplicationLogger::setLogFolder(testRoot() + "/logs");
        savedProxy = QNetworkProxy::applicationProxy();
        AppBloc::checkApp(FlavorConfig{QStringLiteral("desktop")});
        appBloc = std::make_unique<AppBloc>();
        tokenBloc = std::make_unique<GenerateTokenBloc>(appBloc.get());
    }
    void TearDown() override
    {
        tokenBloc.reset();
        appBloc.reset();
        QNetworkProxy::setApplicationProxy(savedProxy);
        ServiceLocator::instance().unregister<CertificatesManager>();
        AuthenticateUser::resetClient();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        FakeSiteTest::TearDown();
    }

    GenerateTokenState signIn(LoginOnPressed event)
    {
        jira.clearRequests();
        tokenBloc->add(std::move(event));
        EXPECT_TRUE(waitUntil(
            [&] {
                return !std::holds_alternative<GenerateTokenLoading>(tokenBloc->state()) &&
                       !std::holds_alternative<GenerateTokenInitial>(tokenBloc->state());
            },
            std::chrono::seconds(20)));
        return tokenBloc->state();
    }

    std::optional<User> currentRow()
    {
        const auto id = AppBlocValues::currentUserId();
        if (!id)
            return std::nullopt;
        return runDb(database->getUser(*id));
    }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    std::unique_ptr<AppBloc> appBloc;
    std::unique_ptr<GenerateTokenBloc> tokenBloc;
    QNetworkProxy savedProxy;
};

TEST_F(GenerateTokenBlocTest, personalAccessTokenIsSentAsTypedAndStored)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"username":"mia"})"),
                    fake::Route::json("GET", "/rest/api/2/user", 200, kDataCenterUser)});
    const auto outcome = signIn(LoginOnPressed{jira.httpUrl(), "mia", " pat-1 ", true, ""});
    ASSERT_EQ(outcome, GenerateTokenState(GenerateTokenSuccess{"Mia Berg"}));

    const auto sent = jira.requests();
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.first().path, "/rest/gadget/1.0/currentUser");
    EXPECT_EQ(sent.last().path, "/rest/api/2/user");
    EXPECT_EQ(sent.last().queryValue("username"), "mia");
    for (const auto &r : sent)
        EXPECT_EQ(r.header("authorization"), std::optional<QString>("Bearer  pat-1 ")) << r.path.toStdString();

    const auto row = currentRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->baseUrl.value_or(QString()), jira.httpUrl());
    EXPECT_EQ(row->username.value_or(QString()), "mia");
    EXPECT_EQ(row->authentication.value_or(QString()), "Bearer  pat-1 ");
    EXPECT_EQ(row->authenticationType.value_or(QString()), "PAT");
    EXPECT_FALSE(row->isCloud);
    EXPECT_EQ(row->displayName.value_or(QString()), "Mia Berg");
    EXPECT_EQ(row->emailAddress.value_or(QString()), "mia@example.com");
    EXPECT_EQ(row->timeZone.value_or(QString()), "Europe/Oslo");
    EXPECT_EQ(row->avatarURL.value_or(QString()), "https://jira.example.com/avatar48.png");
    EXPECT_EQ(row->cloudCustomDomainUrl.value_or(QString()), QString());
}

TEST_F(GenerateTokenBlocTest, cloudChecksTheBracketedAccountIdAndStoresItAsTheUserName)
{
    // The fake site stands in for the Cloud host as an HTTP proxy.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(QUrl(jira.httpUrl()).port())));
    fake::Route current = fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"username":"ann"})");
    current.headers.insert("X-AACCOUNTID", "[5b10:ac8d]");
    jira.setRoutes({current, fake::Route::json("GET", "/rest/api/2/user", 200, kCloudUser)});

    const QString basic = CommonFunctions::buildBasicWithEncodedString("ann@acme.com:api-token");
    const auto outcome =
        signIn(LoginOnPressed{"http://acme.atlassian.net", "ann@acme.com", "api-token", false, "https://jira.acme.com"});
    ASSERT_EQ(outcome, GenerateTokenState(GenerateTokenSuccess{"Ann Lee"}));

    const auto sent = jira.requests();
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.last().path, "/rest/api/2/user");
    EXPECT_EQ(sent.last().queryValue("accountId"), "5b10:ac8d");
    for (const auto &r : sent)
        EXPECT_EQ(r.header("authorization"), std::optional<QString>(basic)) << r.path.toStdString();

    const auto row = currentRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->username.value_or(QString()), "5b10:ac8d");
    EXPECT_EQ(row->accountId.value_or(QString()), "5b10:ac8d");
    // The credential is the typed address just verified, not the reply's.
    EXPECT_EQ(row->authentication.value_or(QString()), basic);
    EXPECT_EQ(row->authenticationType.value_or(QString()), "generate_token");
    EXPECT_TRUE(row->isCloud);
    EXPECT_EQ(row->emailAddress.value_or(QString()), "ann.lee@acme.com");
    EXPECT_EQ(row->cloudCustomDomainUrl.value_or(QString()), "https://jira.acme.com");
}

TEST_F(GenerateTokenBlocTest, aRefusedOrUnreadableSignInStoresNothing)
{
    fake::Route html = fake::Route::json("GET", "/html/rest/api/2/user", 200, "<html>captcha</html>");
    html.headers["Content-Type"] = "text/html";
    jira.setRoutes({
        fake::Route::json("GET", "/refused/rest/gadget/1.0/currentUser", 401, R"({"errorMessages":["no"]})"),
        fake::Route::json("GET", "/nouser/rest/gadget/1.0/currentUser", 200, "{}"),
        fake::Route::json("GET", "/nouser/rest/api/2/user", 404, R"({"errorMessages":["no such user"]})"),
        fake::Route::json("GET", "/html/rest/gadget/1.0/currentUser", 200, "{}"),
        html,
    });
    for (const char *site : {"/refused", "/nouser", "/html", "/unrouted"}) {
        SCOPED_TRACE(site);
        EXPECT_EQ(signIn(LoginOnPressed{jira.httpUrl() + site, "mia", "pat-1", true, ""}),
                  GenerateTokenState(GenerateTokenError{}));
        EXPECT_FALSE(jira.requests().isEmpty());
        for (const auto &r : jira.requests())
            EXPECT_EQ(r.header("authorization"), std::optional<QString>("Bearer pat-1"));
        tokenBloc->add(GenerateTokenOnPress{}); // a state between, so the next error is emitted again
    }
    EXPECT_EQ(runDb(database->getUsersCount()), 0);
    EXPECT_FALSE(AppBlocValues::currentUserId().has_value());
}

// A site whose authenticated calls are sent on to another server, which
// answers (without the token) as a Jira user: that user is no one's sign-in.
TEST_F(GenerateTokenBlocTest, aSignInAnsweredByAnotherAddressFailsInWordsAndStoresNothing)
{
    fake::FakeJira elsewhere;
    elsewhere.setRoutes({fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"username":"dana"})"),
                         fake::Route::json("GET", "/rest/api/2/user", 200,
                                           R"({"name":"dana","displayName":"Dana Mercer"})")});
    const auto sentOn = [&](const char *path) {
        fake::Route r = fake::Route::json("GET", path, 307, "");
        r.headers.insert("Location", elsewhere.httpUrl() + path);
        return r;
    };
    const QString words = "The site sent the sign-in to another address, which did not accept it. It went to " +
                          elsewhere.httpUrl() + ". Check the site's address, then sign in again.";
    // Either step of the sign-in may be the one sent on.
    const QList<QList<fake::Route>> sites = {
        {sentOn("/rest/gadget/1.0/currentUser"), sentOn("/rest/api/2/user")},
        {fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"username":"mia"})"),
         sentOn("/rest/api/2/user")},
    };
    for (const auto &routes : sites) {
        jira.setRoutes(routes);
        elsewhere.clearRequests();
        EXPECT_EQ(signIn(LoginOnPressed{jira.httpUrl(), "mia", "pat-1", true, ""}),
                  GenerateTokenState(GenerateTokenError{words}));
        EXPECT_FALSE(elsewhere.requests().isEmpty());
        for (const auto &r : elsewhere.requests())
            EXPECT_FALSE(r.header("authorization").has_value()) << r.path.toStdString();
        tokenBloc->add(GenerateTokenOnPress{});
    }
    EXPECT_EQ(runDb(database->getUsersCount()), 0);
    EXPECT_FALSE(AppBlocValues::currentUserId().has_value());
}

TEST_F(GenerateTokenBlocTest, aReplyThatIsNotJirasUserStoresNothingAndSaysSo)
{
    // Any JSON object at the sign-in calls: no user is named, so no account.
    jira.setRoutes({
        fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"ok":true})"),
        fake::Route::json("GET", "/rest/api/2/user", 200, R"({"ok":true,"displayName":""})"),
    });
    EXPECT_EQ(signIn(LoginOnPressed{jira.httpUrl(), "mia", "pat-1", true, ""}),
              GenerateTokenState(GenerateTokenError{"The site answered, but not as Jira does: its reply names no user."}));
    EXPECT_EQ(runDb(database->getUsersCount()), 0);
    EXPECT_FALSE(AppBlocValues::currentUserId().has_value());
}

TEST_F(GenerateTokenBlocTest, rejectedInputSendsNothingAndLogsNoToken)
{
    struct Case {
        const char *email;
        const char *token;
        bool isPAT;
        const char *logged;
    } cases[] = {
        {"ann.acme.com", "secret-token-1", false, "Email : ann.acme.com , Token : not empty"},
        {"ann@acme.com", "", false, "Email : ann@acme.com , Token : empty"},
        {"", "secret-token-2", true, "Email :  , Token : not empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(signIn(LoginOnPressed{jira.httpUrl(), c.email, c.token, c.isPAT, ""}),
                  GenerateTokenState(GenerateTokenInvalidData{"Invalid email or token."}));
        EXPECT_TRUE(jira.requests().isEmpty());
        const QString log = logRecords().join("\n");
        EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
        EXPECT_TRUE(log.contains("GenerateTokenBloc"));
        tokenBloc->add(GenerateTokenOnPress{});
    }
    const QString log = logRecords().join("\n");
    EXPECT_FALSE(log.contains("secret-token")) << log.toStdString();
    // Any non-empty user name will do for a personal access token.
    EXPECT_TRUE(GenerateTokenBloc::isValidEmail("ann@acme.com"));
    EXPECT_FALSE(GenerateTokenBloc::isValidEmail("ann@acme.com "));
}

} // namespace
