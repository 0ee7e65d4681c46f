// Password sign-in against the fake site: the credential sent as typed and
// nothing of the current account, the "Basic" account row stored through
// AppBloc (older rows of the reply's account id on the same site replaced),
// the status of each refusal, the customer hand-off for an HTML answer, and
// empty input that sends nothing.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/main/main_common.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/screens/login/bloc/credentials_bloc.h"
#include "tests/app/local_data/database_test_support.h"

#include <QUrlQuery>

namespace credentials_bloc_test {

using namespace orvane;
using namespace orvane::test;
using network::AuthenticateUser;
using credentials::LoginOnPressed;

namespace {

const QByteArray kCredentialsUser =
    R"({"name":"mia","key":"JIRAUSER10100","accountId":"acc-7","displayName":"Mia Berg",
        "emailAddress":"mia@example.com","timeZone":"Europe/Oslo",
        "avatarUrls":{"48x48":"https://jira.example.com/avatar48.png"}})";

class NoCertificates : public CertificatesManager
{
public:
    QCoro::Task<> init() override { co_return; }
    QCoro::Task<> updateSecurityContext() override { co_return; }
};

class CredentialsBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        AuthenticateUser::resetClient();
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireAppWideServices();
        ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
            [] { return std::make_shared<NoCertificates>(); });
        AppBloc::checkApp(FlavorConfig{QStringLiteral("desktop")});
        appBloc = std::make_unique<AppBloc>();
        bloc = std::make_unique<CredentialsBloc>(appBloc.get());
        // The current account belongs to another site: its credential must not
        // reach this one.
        network::ActiveAccount other = basicAccount(QStringLiteral("https://other.example"));
        other.authentication = QStringLiteral("Basic b3RoZXI6c2VjcmV0");
        activate(other);
    }
    void TearDown() override
    {
        bloc.reset();
        appBloc.reset();
        ServiceLocator::instance().unregister<CertificatesManager>();
        AuthenticateUser::resetClient();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        FakeSiteTest::TearDown();
    }

    CredentialsState signIn(LoginOnPressed event)
    {
        jira.clearRequests();
        bloc->add(std::move(event));
        EXPECT_TRUE(waitUntil(
            [&] {
                return !std::holds_alternative<CredentialsLoading>(bloc->state()) &&
                       !std::holds_alternative<CredentialsInitial>(bloc->state());
            },
            std::chrono::seconds(20)));
        const CredentialsState outcome = bloc->state();
        bloc->add(credentials::HowToLoginOnTap{}); // leaves the state as it is
        return outcome;
    }

    void expectOnly(const QString &authorization)
    {
        for (const auto &r : jira.requests())
            EXPECT_EQ(r.header("authorization"), std::optional<QString>(authorization)) << r.path.toStdString();
    }

    QList<User> rows() { return runDb(database->getAllUsers()->first()); }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    std::unique_ptr<AppBloc> appBloc;
    std::unique_ptr<CredentialsBloc> bloc;
};

TEST_F(CredentialsBlocTest, aCheckedPasswordStoresTheBasicAccountAndReplacesTheOldRowOfTheAccountId)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/user", 200, kCredentialsUser)});
    User old;
    old.baseUrl = jira.httpUrl();
    old.username = QStringLiteral("mia.old");
    old.accountId = QStringLiteral("acc-7");
    runDb(database->insertUser(old));
    User elsewhere = old;
    elsewhere.baseUrl = QStringLiteral("https://other.example");
    runDb(database->insertUser(elsewhere));

    // The fields are not trimmed: the user name goes out with its space.
    const auto outcome = signIn(LoginOnPressed{QStringLiteral("mia "), QStringLiteral("pa ss"), jira.httpUrl()});
    ASSERT_EQ(outcome, CredentialsState(CredentialsSuccess{QStringLiteral("Mia Berg")}));
    const auto sent = jira.requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().path, "/rest/api/2/user");
    EXPECT_EQ(sent.first().queryValue("username"), "mia ");
    expectOnly(CommonFunctions::buildBasicWithEncodedString(QStringLiteral("mia :pa ss")));

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2);
    const auto current = runDb(database->getUser(*AppBlocValues::currentUserId()));
    EXPECT_EQ(current.baseUrl.value_or(QString()), jira.httpUrl());
    EXPECT_EQ(current.username.value_or(QString()), "mia ");
    // The stored credential is built with the user name the site knows.
    EXPECT_EQ(current.authentication.value_or(QString()),
              CommonFunctions::buildBasicWithEncodedString(QStringLiteral("mia:pa ss")));
    EXPECT_EQ(current.authenticationType.value_or(QString()), "Basic");
    EXPECT_EQ(current.key.value_or(QString()), "JIRAUSER10100");
    EXPECT_EQ(current.accountId.value_or(QString()), QString());
    EXPECT_EQ(current.avatarURL.value_or(QString()), "https://jira.example.com/avatar48.png");
    EXPECT_EQ(current.timeZone.value_or(QString()), "Europe/Oslo");
    EXPECT_FALSE(current.isCloud);
    // The row of the same account id on another site stays.
    const bool otherKept = std::any_of(stored.begin(), stored.end(), [](const User &u) {
        return u.baseUrl.value_or(QString()) == "https://other.example";
    });
    EXPECT_TRUE(otherKept);
}

TEST_F(CredentialsBlocTest, refusalsAndHtmlAnswersEndInTheirStateAndStoreNothing)
{
    fake::Route html = fake::Route::json("GET", "/{p}/rest/api/2/user", 200, "<html>Log in</html>");
    html.headers["Content-Type"] = "text/html;charset=UTF-8";
    auto htmlAt = [&](const QString &prefix) {
        fake::Route r = html;
        r.path = "/" + prefix + "/rest/api/2/user";
        return r;
    };
    auto customer = [](const QString &prefix, const QByteArray &user) {
        return fake::Route::json("POST", "/" + prefix + "/rest/servicedesk/1/customer/models", 200,
                                 R"({"xsrfToken":"t","user":)" + user + "}");
    };
    jira.setRoutes({
        fake::Route::json("GET", "/wrong/rest/api/2/user", 401, R"({"errorMessages":["no"]})"),
        fake::Route::json("GET", "/captcha/rest/api/2/user", 403, "CAPTCHA_CHALLENGE"),
        fake::Route::json("GET", "/broken/rest/api/2/user", 500, "{}"),
        htmlAt("portal"),
        customer("portal", R"({"userName":"cust.one","canAdministerJIRA":false,"agentForPortal":false})"),
        htmlAt("agent"),
        customer("agent", R"({"userName":"agent","canAdministerJIRA":false,"agentForPortal":true})"),
        htmlAt("noflags"),
        customer("noflags", R"({"userName":"someone"})"),
        htmlAt("nouser"),
        fake::Route::json("POST", "/nouser/rest/servicedesk/1/customer/models", 200, R"({"xsrfToken":"t"})"),
        htmlAt("refusedcheck"),
        fake::Route::json("POST", "/refusedcheck/rest/servicedesk/1/customer/models", 401, "{}"),
    });
    struct Case {
        const char *site;
        CredentialsState outcome; // "{base}" in a url stands for the site
    } cases[] = {
        {"/wrong", CredentialsError{401}},
        {"/captcha", CredentialsError{403}},
        {"/broken", CredentialsError{500}},
        {"/unrouted", CredentialsError{404}},
        {"/portal", CredentialCheckUser{"{base}/portal", "cust.one"}},
        {"/agent", CredentialsError{0}},
        {"/noflags", CredentialsError{0}},
        {"/nouser", CredentialsError{0}},
        {"/refusedcheck", CredentialsError{401}},
    };
    const QString credential = CommonFunctions::buildBasicWithEncodedString(QStringLiteral("ann:pw"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.site);
        CredentialsState expected = c.outcome;
        if (auto *check = std::get_if<CredentialCheckUser>(&expected))
            check->url.replace("{base}", jira.httpUrl());
        CredentialsState outcome = signIn(LoginOnPressed{QStringLiteral("ann"), QStringLiteral("pw"), jira.httpUrl() + c.site});
        // A refusal other than wrong credentials (401) or a captcha (403) is
        // said in words; those two the screen names itself.
        if (auto *error = std::get_if<CredentialsError>(&outcome)) {
            if (error->statusCode == 401 || error->statusCode == 403) {
                EXPECT_TRUE(error->reason.isEmpty()) << error->reason.toStdString();
            } else if (error->statusCode != 0) {
                EXPECT_FALSE(error->reason.isEmpty());
            }
            error->reason.clear();
        }
        EXPECT_EQ(outcome, expected);
        EXPECT_FALSE(jira.requests().isEmpty());
        expectOnly(credential);
    }
    // No site at all: the words say nothing answered.
    const CredentialsState none =
        signIn(LoginOnPressed{QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("http://127.0.0.1:1")});
    ASSERT_TRUE(std::holds_alternative<CredentialsError>(none));
    EXPECT_EQ(std::get<CredentialsError>(none).statusCode, 0);
    EXPECT_FALSE(std::get<CredentialsError>(none).reason.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(AppBlocValues::currentUserId().has_value());
}

TEST_F(CredentialsBlocTest, anEmptyFieldSendsNothing)
{
    for (const auto &[user, password] : {std::pair{"", "pw"}, std::pair{"ann", ""}}) {
        SCOPED_TRACE(user);
        EXPECT_EQ(signIn(LoginOnPressed{QString::fromUtf8(user), QString::fromUtf8(password), jira.httpUrl()}),
                  CredentialsState(CredentialsEmpty{QStringLiteral("Username or password can't be empty.")}));
        EXPECT_TRUE(jira.requests().isEmpty());
        bloc->add(LoginOnPressed{}); // a loading state between two equal outcomes
        waitUntil([&] { return std::holds_alternative<CredentialsEmpty>(bloc->state()); });
    }
}

TEST(CredentialsCustomerApp, theAddressCarriesTheSiteAndTheUserAsQueryValues)
{
    const QUrl address =
        CredentialsBloc::customerAppAddress(QStringLiteral("https://jira.example.com:8443/a?x=1&y=2"),
                                            QStringLiteral("cust one&co"));
    EXPECT_EQ(address.scheme(), "halvery");
    EXPECT_EQ(address.host(), "hlv_url_scheme");
    EXPECT_EQ(address.path(), "/login");
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItemValue("baseurl", QUrl::FullyDecoded), "https://jira.example.com:8443/a?x=1&y=2");
    EXPECT_EQ(query.queryItemValue("username", QUrl::FullyDecoded), "cust one&co");
    EXPECT_EQ(query.queryItems().size(), 2);
}

} // namespace

} // namespace credentials_bloc_test
