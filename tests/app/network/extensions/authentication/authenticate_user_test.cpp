// The sign-in steps against the fake site: what they send (only the
// credential being tested), where the user check asks, and how replies,
// redirects and sign-in pages end the calls.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/app_util/common_functions.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"

#include <QNetworkProxy>
#include <QSettings>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

const QByteArray kServerInfo = R"({"baseUrl":"https://jira.example.com","version":"9.4.0","versionNumbers":[9,4,0]})";
const QByteArray kUser = R"({"self":"https://jira.example.com/rest/api/2/user?username=mia","name":"mia","displayName":"Mia"})";

class AuthenticateUserTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        AuthenticateUser::resetClient();
        savedProxy = QNetworkProxy::applicationProxy();
    }
    void TearDown() override
    {
        QNetworkProxy::setApplicationProxy(savedProxy);
        AuthenticateUser::resetClient();
        FakeSiteTest::TearDown();
    }
    const HeaderMap tested{{"Authorization", "Bearer tested-pat"}};
    QNetworkProxy savedProxy;
};

struct SignInCase {
    const char *name;
    std::function<QCoro::Task<>(QString baseUrl, HeaderMap headers)> call;
    const char *method;
    const char *path;
    QString query;
    QByteArray body;
    QString authorization; // what the request carries; empty: none
};

class SignInRequestTest : public AuthenticateUserTest, public ::testing::WithParamInterface<SignInCase>
{
};

// The current account is signed in to this very site, yet no sign-in step
// carries its credential: only the one being tested.
TEST_P(SignInRequestTest, carriesOnlyTheCredentialBeingTested)
{
    const auto &c = GetParam();
    const auto r = only([&] { return c.call(jira.httpUrl(), tested); });
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.query, c.query);
    if (!c.body.isEmpty()) {
        EXPECT_TRUE(sameJson(r.body, c.body)) << r.body.toStdString();
    }
    EXPECT_EQ(r.header("authorization").value_or(QString()), c.authorization);
    EXPECT_FALSE(r.hasHeader("cookie") && r.header("cookie") != QStringLiteral("JSESSIONID=abc"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SignInRequestTest,
    ::testing::Values(
        SignInCase{"serverInfo",
                   [](QString url, HeaderMap) { return sendOnly(AuthenticateUser::validateURLServerInfo(url, "JSESSIONID=abc")); },
                   "GET", "/rest/api/2/serverInfo", "", "", ""},
        SignInCase{"userOnDataCenterByUsername",
                   [](QString url, HeaderMap h) { return sendOnly(AuthenticateUser::checkUserValidity(url, "mia@x&y", h)); },
                   "GET", "/rest/api/2/user", "username=mia%40x%26y", "", "Bearer tested-pat"},
        SignInCase{"session",
                   [](QString url, HeaderMap h) { return sendOnly(AuthenticateUser::authenticateUserSession(url, h)); },
                   "GET", "/rest/auth/1/session", "", "", "Bearer tested-pat"},
        SignInCase{"currentUser",
                   [](QString url, HeaderMap h) { return sendOnly(AuthenticateUser::getUserViaAccountId(url, h)); },
                   "GET", "/rest/gadget/1.0/currentUser", "", "", "Bearer tested-pat"},
        SignInCase{"customer",
                   [](QString url, HeaderMap) { return sendOnly(AuthenticateUser::checkCustomer(url, "agent", "pw:1")); },
                   "POST", "/rest/servicedesk/1/customer/models", "", R"({"models":["user"]})",
                   CommonFunctions::buildBasicWithEncodedString("agent:pw:1")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AuthenticateUserTest, theCloudTestLooksAtTheHostOnly)
{
    struct Case {
        const char *url;
        bool cloud;
    } cases[] = {
        {"https://acme.atlassian.net", true},     {"https://ACME.Atlassian.NET/jira", true},
        {"acme.atlassian.net", true},             {"https://atlassian.net", true},
        {"https://atlassian.net.evil.com", false}, {"https://evil.com/?next=.atlassian.net", false},
        {"https://myatlassian.net", false},       {"https://jira.example.com", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuthenticateUser::isCloudSite(c.url), c.cloud) << c.url;
}

TEST_F(AuthenticateUserTest, theCloudSuffixSettingNamesTheCloudHosts)
{
    QSettings settings;
    const QString key = "signIn/cloudDomainSuffix";
    struct Case {
        const char *url;
        bool cloud;
    } cases[] = {
        {"http://localhost:8123", true}, {"http://LOCALHOST:8123/jira", true}, {"http://127.0.0.1:8123", false},
        {"https://acme.atlassian.net", false}, {"http://notlocalhost:80", false},
    };
    settings.setValue(key, " localhost ");
    EXPECT_EQ(CommonFunctions::cloudDomainSuffix(), "localhost");
    for (const auto &c : cases)
        EXPECT_EQ(AuthenticateUser::isCloudSite(c.url), c.cloud) << c.url;

    // An empty value leaves Atlassian's suffix.
    settings.setValue(key, "  ");
    EXPECT_EQ(CommonFunctions::cloudDomainSuffix(), ".atlassian.net");
    EXPECT_TRUE(AuthenticateUser::isCloudSite("https://acme.atlassian.net"));
    settings.remove(key);
}

TEST_F(AuthenticateUserTest, theUserCheckOnACloudSiteAsksByAccountId)
{
    // The fake site stands in for the Cloud host as an HTTP proxy: it records
    // the path of the absolute request it is handed.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1",
                                                     quint16(QUrl(jira.httpUrl()).port())));
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/user", 200, kUser)});
    const auto r = only([&] { return sendOnly(AuthenticateUser::checkUserValidity("http://acme.atlassian.net", "5b10:ac8d", tested)); });
    EXPECT_EQ(r.path, QStringLiteral("/rest/api/2/user"));
    EXPECT_EQ(r.queryValue("accountId"), QStringLiteral("5b10:ac8d"));
    EXPECT_FALSE(r.query.contains("username"));
}

TEST_F(AuthenticateUserTest, validationGivesTheRedirectOriginOrFailsForASignInPage)
{
    const QString port = QString::number(QUrl(jira.httpUrl()).port());
    fake::Route redirect = fake::Route::json("GET", "/old/rest/api/2/serverInfo", 302, "");
    redirect.headers.insert("Location", "http://localhost:" + port + "/rest/api/2/serverInfo");
    fake::Route html = fake::Route::json("GET", "/sso/rest/api/2/serverInfo", 200, "<html><body>Sign in</body></html>");
    html.headers["Content-Type"] = "text/html";
    jira.setRoutes({redirect, html, fake::Route::json("GET", "/rest/api/2/serverInfo", 200, kServerInfo),
                    fake::Route::json("GET", "/gone/rest/api/2/serverInfo", 404, R"({"errorMessages":["nope"]})")});

    QStringList linked;
    SignInCertificate certificate{HttpClientAdapter{}, [&linked](const QString &url) { linked << url; }};
    const auto redirected = runTask(AuthenticateUser::validateURLServerInfo(jira.httpUrl() + "/old", "", certificate));
    EXPECT_EQ(redirected.redirectedURL, "http://localhost:" + port);
    EXPECT_EQ(redirected.response, json::JsonValue::parse(kServerInfo).rightValue());
    EXPECT_EQ(linked, QStringList{jira.httpUrl() + "/old"});

    EXPECT_EQ(runTask(AuthenticateUser::validateURLServerInfo(jira.httpUrl(), "")).redirectedURL, QString());

    try {
        runTask(AuthenticateUser::validateURLServerInfo(jira.httpUrl() + "/sso", "", certificate));
        ADD_FAILURE() << "a sign-in page passed as Jira";
    } catch (const SignInFailure &e) {
        // An HTML page is not the server information, and not a sign-on hint either.
        EXPECT_NE(e.text(), QStringLiteral("loginThroughSSO"));
    }
    EXPECT_EQ(linked.size(), 1); // a failed probe links nothing

    try {
        runTask(AuthenticateUser::validateURLServerInfo(jira.httpUrl() + "/gone", ""));
        ADD_FAILURE() << "a 404 passed";
    } catch (const SignInFailure &e) {
        ASSERT_TRUE(e.response().has_value());
        EXPECT_EQ(e.response()->statusCode, 404);
        EXPECT_TRUE(e.response()->toText().contains("nope"));
    }
}

TEST_F(AuthenticateUserTest, userCheckSessionAndCurrentUserReadTheirReplies)
{
    fake::Route html = fake::Route::json("GET", "/captcha/rest/api/2/user", 200, "<html>captcha</html>");
    html.headers["Content-Type"] = "text/html;charset=UTF-8";
    fake::Route current = fake::Route::json("GET", "/rest/gadget/1.0/currentUser", 200, R"({"username":"mia"})");
    current.headers.insert("X-AACCOUNTID", "5b10ac8d");
    fake::Route anonymous = fake::Route::json("GET", "/anon/rest/gadget/1.0/currentUser", 200, "{}");
    anonymous.headers.insert("x-aaccountid", "anonymous");
    jira.setRoutes({html, current, anonymous, fake::Route::json("GET", "/rest/api/2/user", 200, kUser),
                    fake::Route::json("GET", "/created/rest/api/2/user", 201, kUser),
                    fake::Route::json("GET", "/rest/auth/1/session", 200, kUser),
                    fake::Route::json("GET", "/created/rest/gadget/1.0/currentUser", 201, "{}"),
                    fake::Route::json("GET", "/nameless/rest/api/2/user", 200, R"({"displayName":"Anyone"})"),
                    fake::Route::json("GET", "/nameless/rest/auth/1/session", 200, R"({"ok":true})")});

    const auto user = runTask(AuthenticateUser::checkUserValidity(jira.httpUrl(), "mia", tested));
    ASSERT_TRUE(std::holds_alternative<responses::jira_user::JiraUser>(user));
    EXPECT_EQ(std::get<responses::jira_user::JiraUser>(user).displayName, QStringLiteral("Mia"));
    EXPECT_EQ(std::get<bool>(runTask(AuthenticateUser::checkUserValidity(jira.httpUrl() + "/captcha", "mia", tested))),
              true);
    try {
        runTask(AuthenticateUser::checkUserValidity(jira.httpUrl() + "/created", "mia", tested));
        ADD_FAILURE() << "a 201 passed";
    } catch (const SignInFailure &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Error, Try Again"));
    }
    EXPECT_EQ(runTask(AuthenticateUser::authenticateUserSession(jira.httpUrl(), tested)).name, QStringLiteral("mia"));
    // A reply that names no user (no name, key or account id) is not Jira's user.
    EXPECT_THROW(runTask(AuthenticateUser::checkUserValidity(jira.httpUrl() + "/nameless", "mia", tested)), SignInFailure);
    EXPECT_THROW(runTask(AuthenticateUser::authenticateUserSession(jira.httpUrl() + "/nameless", tested)), SignInFailure);

    EXPECT_EQ(runTask(AuthenticateUser::getUserViaAccountId(jira.httpUrl(), tested)).accountId, QStringLiteral("5b10ac8d"));
    EXPECT_EQ(runTask(AuthenticateUser::getUserViaAccountId(jira.httpUrl() + "/anon", tested)).accountId, QString());
    try {
        runTask(AuthenticateUser::getUserViaAccountId(jira.httpUrl() + "/created", tested));
        ADD_FAILURE() << "a 201 passed";
    } catch (const SignInFailure &e) {
        EXPECT_EQ(e.text(), QString());
    }
    try {
        runTask(AuthenticateUser::getUserViaAccountId(jira.httpUrl() + "/missing", tested));
        ADD_FAILURE() << "a 404 passed";
    } catch (const SignInFailure &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Error, Try Again"));
    }
}

TEST_F(AuthenticateUserTest, customerCheckReadsTheServiceDeskUser)
{
    jira.setRoutes({fake::Route::json(
        "POST", "/rest/servicedesk/1/customer/models", 200,
        R"({"xsrfToken":"t","user":{"userName":"cust","canAdministerJIRA":false,"agentForPortal":false}})")});
    const auto check = runTask(AuthenticateUser::checkCustomer(jira.httpUrl(), "cust", "pw"));
    ASSERT_TRUE(check.user.has_value());
    EXPECT_TRUE(check.user->isCustomer());
    EXPECT_EQ(check.user->userName, QStringLiteral("cust"));

    jira.setRoutes({fake::Route::json("POST", "/rest/servicedesk/1/customer/models", 401, R"({"message":"no"})")});
    try {
        runTask(AuthenticateUser::checkCustomer(jira.httpUrl(), "cust", "bad"));
        ADD_FAILURE() << "a 401 passed";
    } catch (const SignInFailure &e) {
        ASSERT_TRUE(e.response().has_value());
        EXPECT_EQ(e.response()->statusCode, 401);
    }
}

} // namespace
