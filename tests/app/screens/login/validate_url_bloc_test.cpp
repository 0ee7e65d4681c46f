// Site URL validation against the fake site: how a typed, pasted or preset
// address is cleaned, probed and turned into the next sign-in step, which
// texts go out without a request, and how the site's answers end as errors.
// The current account is signed in to the fake site throughout, and no probe
// may carry its credential.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/screens/login/bloc/validate_url_bloc.h"

#include <QProcess>
#include <QSslError>
#include <QTcpServer>

using namespace orvane;
using namespace orvane::test;
using network::AuthenticateUser;

namespace {

QByteArray validateUrlServerInfo(const QString &baseUrl, const QString &version, const QString &displayUrl = {})
{
    QString body = u"{\"baseUrl\":\""_qs + baseUrl + u"\",\"version\":\""_qs + version + u"\""_qs;
    if (!displayUrl.isEmpty())
        body += u",\"displayUrl\":\""_qs + displayUrl + u"\""_qs;
    return (body + u"}"_qs).toUtf8();
}

bool isLoading(const ValidateUrlState &s)
{
    return std::holds_alternative<ValidateUrlInitial>(s) || std::holds_alternative<ValidateUrlBasicLoading>(s) ||
           std::holds_alternative<ValidateUrlSSOLoading>(s);
}

std::string describe(const ValidateUrlState &s)
{
    return std::visit(
        [](const auto &v) -> std::string {
            using S = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<S, ValidateUrlError>)
                return "Error(" + v.message.toStdString() + ")";
            else if constexpr (std::is_same_v<S, ValidateUrlRedirected>)
                return "Redirected(" + v.url.toStdString() + " -> " + v.target.toStdString() + ")";
            else if constexpr (std::is_same_v<S, ValidateUrlGoToGenerateToken>)
                return "GenerateToken(" + v.url.toStdString() + ", " + (v.isPAT ? "PAT" : "Cloud") + ", " +
                       v.customDomain.toStdString() + ")";
            else if constexpr (std::is_same_v<S, ValidateUrlGoToCredentials>)
                return "Credentials(" + v.url.toStdString() + ")";
            else if constexpr (std::is_same_v<S, ValidateUrlGoToWebView>)
                return "WebView(" + v.url.toStdString() + ")";
            else if constexpr (std::is_same_v<S, ValidateBrandUrl>)
                return "Brand(" + v.url.toStdString() + ", " + (v.isCloud ? "cloud" : "dc") + ")";
            else if constexpr (std::is_same_v<S, ValidateUrlEmpty>)
                return "Empty";
            else
                return "loading";
        },
        s);
}

class ValidateUrlBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        AuthenticateUser::resetClient();
        port = QString::number(QUrl(jira.httpUrl()).port());
        fake::Route redirect = fake::Route::json("GET", "/old/rest/api/2/serverInfo", 302, "");
        redirect.headers.insert("Location", "http://localhost:" + port + "/rest/api/2/serverInfo");
        fake::Route html = fake::Route::json("GET", "/sso/rest/api/2/serverInfo", 200, "<html><body>Sign in</body></html>");
        html.headers["Content-Type"] = "text/html";
        const QString base = jira.httpUrl();
        jira.setRoutes({
            redirect,
            html,
            fake::Route::json("GET", "/rest/api/2/serverInfo", 200, validateUrlServerInfo(base, "9.12.2")),
            fake::Route::json("GET", "/v8140/rest/api/2/serverInfo", 200, validateUrlServerInfo(base, "8.14.0")),
            fake::Route::json("GET", "/v8139/rest/api/2/serverInfo", 200, validateUrlServerInfo(base, "8.13.9")),
            fake::Route::json("GET", "/Upper/rest/api/2/serverInfo", 200, validateUrlServerInfo(base, "8.13.9")),
            fake::Route::json("GET", "/twoparts/rest/api/2/serverInfo", 200, validateUrlServerInfo(base, "8.14")),
            fake::Route::json("GET", "/v10/rest/api/2/serverInfo", 200, validateUrlServerInfo(base, "10.3.1")),
            fake::Route::json("GET", "/cloud/rest/api/2/serverInfo", 200,
                              validateUrlServerInfo("https://acme.atlassian.net", "1001.0.0-SNAPSHOT", "https://jira.acme.com")),
            fake::Route::json("GET", "/noinfo/rest/api/2/serverInfo", 200, R"({"serverTitle":"Jira","version":"9.12.2"})"),
            fake::Route::json("GET", "/anyjson/rest/api/2/serverInfo", 200, R"({"baseUrl":"x","ok":true})"),
            fake::Route::json("GET", "/nodata/rest/api/2/serverInfo", 200, ""),
            fake::Route::json("GET", "/denied/rest/api/2/serverInfo", 401, R"({"errorMessages":["no"]})"),
            fake::Route::json("GET", "/gone/rest/api/2/serverInfo", 404, R"({"errorMessages":["no"]})"),
            fake::Route::json("GET", "/broken/rest/api/2/serverInfo", 500, "oops"),
            fake::Route::json("GET", "/down/rest/api/2/serverInfo", 503, R"({"errorMessages":["Down for maintenance"]})"),
            fake::Route::json("GET", "/cert/rest/api/2/serverInfo", 400, "No required SSL certificate was sent"),
            fake::Route::json("GET", "/bad/rest/api/2/serverInfo", 400, R"({"errorMessages":["bad"]})"),
        });
    }
    void TearDown() override
    {
        AuthenticateUser::resetClient();
        FakeSiteTest::TearDown();
    }

    // Adds the event, waits for the outcome and returns it; `kinds` records
    // every state passed on the way.
    ValidateUrlState run(ValidateUrlBloc &bloc, ValidateUrlEvent event)
    {
        kinds.clear();
        QObject::connect(&bloc, &bloc::BlocBase::stateChanged, &bloc,
                         [this, &bloc] { kinds << bloc.stateMap().value("kind").toString(); });
        bloc.add(std::move(event));
        EXPECT_TRUE(waitUntil([&] { return !isLoading(bloc.state()); }, std::chrono::seconds(20)));
        QObject::disconnect(&bloc, &bloc::BlocBase::stateChanged, &bloc, nullptr);
        return bloc.state();
    }

    // No probe carries a credential, whatever account is current.
    void expectNoCredentialSent()
    {
        for (const auto &r : jira.requests()) {
            EXPECT_FALSE(r.hasHeader("authorization")) << r.path.toStdString();
            EXPECT_FALSE(r.hasHeader("cookie")) << r.path.toStdString();
        }
    }

    QString port;
    QStringList kinds;
};

struct BasicCase {
    const char *name;
    QString typed;           // "{base}" stands for the fake site's http address
    QString firstPath;       // the first request's path; empty: no request at all
    ValidateUrlState outcome; // "{base}" and "{port}" are filled in by the test
};

QString fill(QString text, const QString &base, const QString &port)
{
    return text.replace("{base}", base).replace("{port}", port);
}

ValidateUrlState fill(ValidateUrlState s, const QString &base, const QString &port)
{
    std::visit(
        [&](auto &v) {
            if constexpr (requires { v.url; })
                v.url = fill(v.url, base, port);
            if constexpr (requires { v.target; })
                v.target = fill(v.target, base, port);
        },
        s);
    return s;
}

const QString kServerInfoPath = u"/rest/api/2/serverInfo"_qs;

TEST_F(ValidateUrlBlocTest, basicSignInCleansProbesAndChoosesTheNextStep)
{
    const ValidateUrlError notJira{"notJira"};
    const BasicCase cases[] = {
        {"empty", "", "", ValidateUrlEmpty{}},
        {"onlySpacesAreEmpty", "   ", "", ValidateUrlEmpty{}},
        {"issueAddressIsCutBeforeBrowse", " HTTP://127.0.0.1:{port}/browse/ABC-12", kServerInfoPath,
         ValidateUrlGoToGenerateToken{"{base}", true, ""}},
        {"boardAddressIsCutBeforeSecure", "{base}/secure/RapidBoard.jspa?rapidView=3", kServerInfoPath,
         ValidateUrlGoToGenerateToken{"{base}", true, ""}},
        {"oneTrailingSlashGoes", "{base}/v8140/", "/v8140" + kServerInfoPath,
         ValidateUrlGoToGenerateToken{"{base}/v8140", true, ""}},
        {"plainTextIsProbedAsTyped", "{base}/Upper", "/Upper" + kServerInfoPath,
         ValidateUrlGoToCredentials{"{base}/Upper"}},
        {"spacesAroundAPastedAddressGo", "  {base}/Upper \t", "/Upper" + kServerInfoPath,
         ValidateUrlGoToCredentials{"{base}/Upper"}},
        {"onlyAFragmentStaysAndFails", "/browse", "", ValidateUrlError{"noAnswer"}},
        {"bareIpv4NeedsNoRequest", "10.0.0.7", "", ValidateUrlGoToCredentials{"10.0.0.7"}},
        {"bareIpv6NeedsNoRequest", "fe80::1", "", ValidateUrlGoToCredentials{"fe80::1"}},
        {"ipWithSchemeIsProbed", "{base}", kServerInfoPath, ValidateUrlGoToGenerateToken{"{base}", true, ""}},
        {"version8_14_0UsesAToken", "{base}/v8140", "/v8140" + kServerInfoPath,
         ValidateUrlGoToGenerateToken{"{base}/v8140", true, ""}},
        {"version10UsesAToken", "{base}/v10", "/v10" + kServerInfoPath,
         ValidateUrlGoToGenerateToken{"{base}/v10", true, ""}},
        {"version8_13_9UsesAPassword", "{base}/v8139", "/v8139" + kServerInfoPath,
         ValidateUrlGoToCredentials{"{base}/v8139"}},
        {"twoPartVersionUsesAPassword", "{base}/twoparts", "/twoparts" + kServerInfoPath,
         ValidateUrlGoToCredentials{"{base}/twoparts"}},
        {"cloudGoesOnAtItsBaseUrlWithTheDisplayUrl", "{base}/cloud", "/cloud" + kServerInfoPath,
         ValidateUrlGoToGenerateToken{"https://acme.atlassian.net", false, "https://jira.acme.com"}},
        // Another host answered: the sign-in asks before it goes there.
        {"aRedirectToAnotherSiteAsks", "{base}/old", "/old" + kServerInfoPath,
         ValidateUrlRedirected{"{base}/old", "http://localhost:{port}", {}}},
        // Only Jira's answer counts: an HTML page, any other JSON and refusals
        // are an address that answered but is not a Jira site; the site's own
        // trouble (5xx) is told as such.
        {"htmlPageIsNotJira", "{base}/sso", "/sso" + kServerInfoPath, notJira},
        {"jsonWithoutAJiraVersionIsNotJira", "{base}/anyjson", "/anyjson" + kServerInfoPath, notJira},
        {"replyWithoutDataMeansSso", "{base}/nodata", "/nodata" + kServerInfoPath,
         ValidateUrlError{"loginThroughSSO"}},
        {"jiraWithoutBaseUrlMeansSso", "{base}/noinfo", "/noinfo" + kServerInfoPath,
         ValidateUrlError{"loginThroughSSO"}},
        {"unauthorized", "{base}/denied", "/denied" + kServerInfoPath, notJira},
        {"notFound", "{base}/gone", "/gone" + kServerInfoPath, notJira},
        {"serverErrorIsTheSitesFailure", "{base}/broken", "/broken" + kServerInfoPath, ValidateUrlError{"siteFailed"}},
        {"unavailableIsTheSitesFailure", "{base}/down", "/down" + kServerInfoPath, ValidateUrlError{"siteFailed"}},
        {"missingClientCertificate", "{base}/cert", "/cert" + kServerInfoPath, ValidateUrlError{"sslCertError"}},
        {"otherBadRequest", "{base}/bad", "/bad" + kServerInfoPath, notJira},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.clearRequests();
        ValidateUrlBloc bloc;
        const auto outcome = run(bloc, BasicLoginButtonPressed{fill(c.typed, jira.httpUrl(), port), std::nullopt});
        EXPECT_EQ(describe(outcome), describe(fill(c.outcome, jira.httpUrl(), port)));
        EXPECT_EQ(kinds.value(0), "basicLoading");
        const auto sent = jira.requests();
        if (c.firstPath.isEmpty()) {
            EXPECT_TRUE(sent.isEmpty());
        } else {
            EXPECT_FALSE(sent.isEmpty());
            EXPECT_EQ(sent.isEmpty() ? QString() : sent.first().path, c.firstPath);
        }
        expectNoCredentialSent();
    }
}

TEST_F(ValidateUrlBlocTest, cleanUpCutsPastedAddressesBackToTheSite)
{
    struct Case {
        QString typed;
        QString cleaned;
    } cases[] = {
        {"https://jira.example.com/secure/Dashboard.jspa", "https://jira.example.com"},
        {"https://Jira.Example.com/plugins/servlet/ac/x", "https://jira.example.com"},
        {"https://ACME.atlassian.net/jira/your-work", "https://acme.atlassian.net"},
        // A page fragment is cut first, wherever it stands.
        {"https://acme.atlassian.net/jira/software/projects/ABC/boards/1", "https://acme.atlassian.net/jira/software"},
        {"acme.atlassian.net/jira/your-work", "acme.atlassian.net"},
        {"https://acme.atlassian.net:8443/wiki", "https://acme.atlassian.net:8443"},
        // The Cloud test reads the host, not the text.
        {"https://evil.example.com/?next=.atlassian.net/", "https://evil.example.com/?next=.atlassian.net"},
        {"Jira.Example.com\\", "jira.example.com"},
        {"  Jira.Example.COM ", "  Jira.Example.COM "},
        {"/browse", "/browse"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidateUrlBloc::cleanUrl(c.typed), c.cleaned) << c.typed.toStdString();
    for (const char *ip : {"10.0.0.7", "255.255.255.255", "::1"})
        EXPECT_TRUE(ValidateUrlBloc::isBareIpAddress(ip)) << ip;
    for (const char *notIp : {"256.1.1.1", "10.0.0.7:8080", "10.0.0.7/jira", "http://10.0.0.7", "[::1]:8080", "10.0.0"})
        EXPECT_FALSE(ValidateUrlBloc::isBareIpAddress(notIp)) << notIp;
}

TEST_F(ValidateUrlBlocTest, singleSignOnHandsTheAddressToTheWebView)
{
    struct Case {
        const char *name;
        QString typed;
        bool sendsRequest;
        ValidateUrlState outcome;
    } cases[] = {
        {"empty", "", false, ValidateUrlEmpty{}},
        {"withSchemeUnchanged", "https://Sso.Example.com/login", false, ValidateUrlGoToWebView{"https://Sso.Example.com/login"}},
        {"cloudGetsHttps", "acme.atlassian.net", false, ValidateUrlGoToWebView{"https://acme.atlassian.net"}},
        // Probed over https only: the plain-http site does not answer that.
        {"noHttpFallback", "127.0.0.1:{port}", true, ValidateUrlError{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.clearRequests();
        ValidateUrlBloc bloc;
        const auto outcome = run(bloc, SsoLoginButtonPressed{fill(c.typed, jira.httpUrl(), port), std::nullopt});
        if (c.sendsRequest)
            EXPECT_TRUE(std::holds_alternative<ValidateUrlError>(outcome)) << describe(outcome);
        else
            EXPECT_EQ(describe(outcome), describe(fill(c.outcome, jira.httpUrl(), port)));
        EXPECT_EQ(kinds.value(0), "ssoLoading");
        // No request reaches the plain-http site either: there is no second attempt over http.
        EXPECT_TRUE(jira.requests().isEmpty());
        EXPECT_EQ(bloc.redirectedURL(), QString());
    }
}

TEST_F(ValidateUrlBlocTest, presetAddressIsProbedUnchanged)
{
    ValidateUrlBloc bloc;
    EXPECT_EQ(describe(run(bloc, ValidateGivenUrl{jira.httpUrl(), std::nullopt})),
              describe(ValidateBrandUrl{jira.httpUrl(), false}));
    EXPECT_EQ(kinds.value(0), "basicLoading");
    // A preset address that sends the probe to another host stays the preset one.
    EXPECT_EQ(describe(run(bloc, ValidateGivenUrl{jira.httpUrl() + "/old", std::nullopt})),
              describe(ValidateBrandUrl{jira.httpUrl() + "/old", false}));
    for (const char *failing : {"/gone", "/noinfo", "/secure/Dashboard.jspa"}) {
        const auto outcome = run(bloc, ValidateGivenUrl{jira.httpUrl() + failing, std::nullopt});
        EXPECT_EQ(describe(outcome), describe(ValidateUrlError{""})) << failing;
        // The words still say what happened.
        EXPECT_FALSE(std::get<ValidateUrlError>(outcome).text.isEmpty()) << failing;
    }
    expectNoCredentialSent();
    bloc.reset();
    EXPECT_TRUE(std::holds_alternative<ValidateUrlInitial>(bloc.state()));
    EXPECT_EQ(bloc.stateMap().value("kind"), "initial");
}

// A text without a scheme is probed over https; the address then goes on as
// typed behind "https://", whatever the reply's base URL says.
class ValidateUrlOverHttpsTest : public ::testing::Test
{
protected:
    void TearDown() override { AuthenticateUser::resetClient(); }
    fake::TestCertificates certificates;
    fake::FakeJira site{fake::FakeJira::Options{.https = true, .certificates = &certificates}};
    QString hostPort() const { return "127.0.0.1:" + QString::number(QUrl(site.httpsUrl()).port()); }
    network::SignInCertificate trustingTheSite() const
    {
        return network::SignInCertificate{network::HttpClientAdapter::trusting({certificates.ca()}), {}};
    }
};

TEST_F(ValidateUrlOverHttpsTest, schemeLessTextGoesOnOverHttps)
{
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200,
                                      validateUrlServerInfo("https://jira.internal.example", "9.12.2"))});
    ValidateUrlBloc bloc;
    bloc.add(BasicLoginButtonPressed{hostPort(), trustingTheSite()});
    ASSERT_TRUE(waitUntil([&] { return !isLoading(bloc.state()); }, std::chrono::seconds(20)));
    EXPECT_EQ(describe(bloc.state()), describe(ValidateUrlGoToGenerateToken{"https://" + hostPort(), true, ""}));

    bloc.add(SsoLoginButtonPressed{hostPort(), trustingTheSite()});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<ValidateUrlGoToWebView>(bloc.state()); },
                          std::chrono::seconds(20)));
    EXPECT_EQ(describe(bloc.state()), describe(ValidateUrlGoToWebView{"https://" + hostPort()}));
    EXPECT_EQ(bloc.redirectedURL(), "https://" + hostPort());
    bloc.reset();
    EXPECT_EQ(bloc.redirectedURL(), QString());
}

TEST_F(ValidateUrlOverHttpsTest, aSiteCertificateFromAnUnknownAuthorityIsTheServersCertificate)
{
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, validateUrlServerInfo(site.httpsUrl(), "9.12.2"))});
    ValidateUrlBloc bloc;
    bloc.add(BasicLoginButtonPressed{hostPort(), std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return !isLoading(bloc.state()); }, std::chrono::seconds(20)));
    EXPECT_EQ(describe(bloc.state()), describe(ValidateUrlError{"serverCertificate"}));
    EXPECT_EQ(std::get<ValidateUrlError>(bloc.state()).text,
              "The certificate of https://" + hostPort() + " was issued by an authority this computer does not trust. "
              "Nothing was sent. Ask the site's administrator, or install the site's certificate authority on this computer.");
    EXPECT_TRUE(site.requests().isEmpty());
}

TEST_F(ValidateUrlBlocTest, aRedirectedProbeGoesOnOnlyToTheAddressTheUserAccepts)
{
    ValidateUrlBloc bloc;
    const auto asked = run(bloc, BasicLoginButtonPressed{jira.httpUrl() + "/old", std::nullopt});
    ASSERT_TRUE(std::holds_alternative<ValidateUrlRedirected>(asked)) << describe(asked);
    const QString target = "http://localhost:" + port;
    EXPECT_EQ(std::get<ValidateUrlRedirected>(asked).text,
              "This address sends you to " + target + ". Sign in there instead?");
    EXPECT_EQ(bloc.stateMap().value("kind"), "redirected");
    EXPECT_EQ(bloc.stateMap().value("target"), target);
    // Accepted: the sign-in goes on at the address shown, and only there.
    const auto accepted = run(bloc, BasicLoginButtonPressed{target, std::nullopt});
    EXPECT_EQ(describe(accepted), describe(ValidateUrlGoToGenerateToken{target, true, ""}));
    expectNoCredentialSent();
}

TEST_F(ValidateUrlBlocTest, nothingListeningIsNoAnswerAndTheWordsSaySo)
{
    // A port that was just free on this machine: nothing listens there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = "http://127.0.0.1:" + QString::number(probe.serverPort());
    probe.close();
    ValidateUrlBloc bloc;
    const auto outcome = run(bloc, BasicLoginButtonPressed{"  " + closed + " ", std::nullopt});
    ASSERT_TRUE(std::holds_alternative<ValidateUrlError>(outcome)) << describe(outcome);
    const auto &error = std::get<ValidateUrlError>(outcome);
    EXPECT_EQ(error.message, "noAnswer");
    EXPECT_EQ(error.title, "The site did not answer");
    EXPECT_EQ(error.text, "Nothing answers at " + closed + ": the connection was refused. Check the address and its port.");
}

// An address typed without a scheme is tried over https only: a server that
// speaks plain http is named as such, not as one asking for a certificate.
TEST_F(ValidateUrlBlocTest, aSchemeLessAddressOfAPlainHttpServerSaysItDoesNotUseHttps)
{
    ValidateUrlBloc bloc;
    const QString typed = "127.0.0.1:" + port;
    const auto outcome = run(bloc, BasicLoginButtonPressed{typed, std::nullopt});
    ASSERT_TRUE(std::holds_alternative<ValidateUrlError>(outcome)) << describe(outcome);
    const auto &error = std::get<ValidateUrlError>(outcome);
    EXPECT_EQ(error.message, "noHttps");
    EXPECT_EQ(error.title, "The site does not use https");
    EXPECT_EQ(error.text, "https://" + typed + " answers, but not over https. To use it over plain http, type the "
                          "address with http:// in front: it is not tried unasked, because the sign-in would then "
                          "travel unencrypted.");
    expectNoCredentialSent();
}

TEST(ValidateUrlWordsTest, eachFailureSaysWhatHappened)
{
    using Problem = network::SiteProbeFailure::Problem;
    const QString site = "https://jira.example.com";
    struct Case {
        Problem problem;
        const char *reason;
        int status;
        const char *message;
        const char *title;
        QString text;
        QByteArray body = {}; // the answer the failure keeps, when it has one
    } cases[] = {
        {Problem::NoAnswer, "refused", 0, "noAnswer", "The site did not answer",
         "Nothing answers at https://jira.example.com: the connection was refused. Check the address and its port."},
        {Problem::NoAnswer, "unknownHost", 0, "noAnswer", "The site did not answer",
         "The name in https://jira.example.com is not known. Check the address for typing errors."},
        {Problem::NoAnswer, "timedOut", 0, "noAnswer", "The site did not answer",
         "https://jira.example.com did not answer in time. Check your connection and try again."},
        {Problem::ServerCertificate, "selfSigned", 0, "serverCertificate", "The site's certificate is not trusted",
         "https://jira.example.com presents a self-signed certificate, which this computer does not trust. Nothing was "
         "sent. Ask the site's administrator, or install the site's certificate authority on this computer."},
        {Problem::ServerCertificate, "expired", 0, "serverCertificate", "The site's certificate is not trusted",
         "The certificate of https://jira.example.com has expired. Nothing was sent. Ask the site's administrator, or "
         "install the site's certificate authority on this computer."},
        {Problem::ServerCertificate, "wrongName", 0, "serverCertificate", "The site's certificate is not trusted",
         "The certificate of https://jira.example.com was issued for another name. Nothing was sent. Ask the site's "
         "administrator, or install the site's certificate authority on this computer."},
        {Problem::ClientCertificate, "", 0, "sslCertError", "The site asks for a client certificate",
         "https://jira.example.com accepts only connections that present a client certificate. Choose one with "
         "Configure client certificate, then sign in again."},
        {Problem::NotJira, "status", 404, "notJira", "Invalid URL",
         "https://jira.example.com answered (status 404), but it is not a Jira site. Check that the address is the "
         "one you see in your browser when you open Jira."},
        {Problem::WebSignInOnly, "", 200, "loginThroughSSO", "Web sign-in only",
         "This site allows sign-in only through its own web page, which this app does not offer."},
        // Jira down, or a gateway that gave up: the site's reason, never "Invalid URL".
        {Problem::SiteFailed, "", 503, "siteFailed", "The site could not be checked",
         "https://jira.example.com answered with a failure, so it could not be checked: Down for maintenance\n"
         "The site is unavailable for now (status 503, service unavailable). Wait a moment and try again.",
         R"({"errorMessages":["Down for maintenance"],"errors":{}})"},
        {Problem::SiteFailed, "", 504, "siteFailed", "The site could not be checked",
         "https://jira.example.com answered with a failure, so it could not be checked: A gateway between you and "
         "the site gave up waiting for it (status 504, gateway timeout). Try again.",
         "<html><head><title>504 Gateway Time-out</title></head></html>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        std::optional<network::ApiResponse> answer;
        if (!c.body.isEmpty()) {
            answer = network::ApiResponse{};
            answer->statusCode = c.status;
            answer->body = c.body;
        }
        const network::SiteProbeFailure failure(c.problem, QString::fromLatin1(c.reason), c.status, "x", answer);
        const ValidateUrlError e = ValidateUrlBloc::errorWords(failure, site);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.text, c.text);
    }
    // Only an address that answered and is not Jira is an "Invalid URL".
    for (const auto &c : cases) {
        if (c.problem != Problem::NotJira) {
            EXPECT_NE(QString::fromLatin1(c.title), "Invalid URL");
        }
    }
    // The TLS layer's errors, read as the cause the user can act on.
    EXPECT_EQ(AuthenticateUser::certificateReason({int(QSslError::SelfSignedCertificate)}), "selfSigned");
    EXPECT_EQ(AuthenticateUser::certificateReason({int(QSslError::HostNameMismatch), int(QSslError::CertificateExpired)}),
              "expired");
    EXPECT_EQ(AuthenticateUser::certificateReason({int(QSslError::UnableToGetLocalIssuerCertificate)}), "untrustedIssuer");
    EXPECT_EQ(AuthenticateUser::certificateReason({int(QSslError::HostNameMismatch)}), "wrongName");
    EXPECT_EQ(AuthenticateUser::certificateReason({}), "other");
}

// The site over https: its certificate, a demanded client certificate and a
// move from http. A probe never links a certificate when it fails.
class ValidateUrlTlsTest : public ::testing::Test
{
protected:
    void TearDown() override { AuthenticateUser::resetClient(); }
    ValidateUrlState run(ValidateUrlEvent event)
    {
        ValidateUrlBloc bloc;
        bloc.add(std::move(event));
        EXPECT_TRUE(waitUntil([&] { return !isLoading(bloc.state()); }, std::chrono::seconds(20)));
        return bloc.state();
    }
    network::SignInCertificate trusting(const fake::TestCertificates &c)
    {
        return network::SignInCertificate{network::HttpClientAdapter::trusting({c.ca()}),
                                          [this](const QString &url) { linked << url; }};
    }
    static void makeSelfSigned(const fake::TestCertificates &c)
    {
        QProcess p;
        p.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", c.path("server.key"), "-out",
                            c.path("server.pem"), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                            "subjectAltName=IP:127.0.0.1"});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    QStringList linked;
};

TEST_F(ValidateUrlTlsTest, aSelfSignedSiteIsToldAsSuchAndNothingIsSent)
{
    fake::TestCertificates certificates;
    makeSelfSigned(certificates);
    fake::FakeJira site{fake::FakeJira::Options{.https = true, .certificates = &certificates}};
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, validateUrlServerInfo(site.httpsUrl(), "9.12.2"))});
    const auto outcome = run(BasicLoginButtonPressed{site.httpsUrl(), std::nullopt});
    ASSERT_TRUE(std::holds_alternative<ValidateUrlError>(outcome)) << describe(outcome);
    const auto &e = std::get<ValidateUrlError>(outcome);
    EXPECT_EQ(e.message, "serverCertificate");
    EXPECT_EQ(e.title, "The site's certificate is not trusted");
    EXPECT_TRUE(e.text.startsWith(site.httpsUrl() + " presents a self-signed certificate")) << e.text.toStdString();
    EXPECT_FALSE(e.text.contains("client certificate"));
    EXPECT_TRUE(site.requests().isEmpty());
}

TEST_F(ValidateUrlTlsTest, aSiteAskingForAClientCertificateSaysSoAndLinksNothing)
{
    fake::TestCertificates certificates;
    for (const bool tls12 : {false, true}) {
        SCOPED_TRACE(tls12 ? "TLS 1.2" : "TLS 1.3");
        fake::FakeJira site{fake::FakeJira::Options{
            .https = true, .demandClientCertificate = true, .certificates = &certificates, .tls12Only = tls12}};
        site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, validateUrlServerInfo(site.httpsUrl(), "9.12.2"))});
        const auto outcome = run(BasicLoginButtonPressed{site.httpsUrl(), trusting(certificates)});
        ASSERT_TRUE(std::holds_alternative<ValidateUrlError>(outcome)) << describe(outcome);
        const auto &e = std::get<ValidateUrlError>(outcome);
        EXPECT_EQ(e.message, "sslCertError");
        EXPECT_EQ(e.title, "The site asks for a client certificate");
        EXPECT_TRUE(linked.isEmpty());
    }
}

TEST_F(ValidateUrlTlsTest, aNonJiraSiteOverHttpsIsNotJiraAndLinksNothing)
{
    fake::TestCertificates certificates;
    fake::FakeJira site{fake::FakeJira::Options{.https = true, .certificates = &certificates}};
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, R"({"hello":"world"})")});
    const auto outcome = run(BasicLoginButtonPressed{site.httpsUrl(), trusting(certificates)});
    ASSERT_TRUE(std::holds_alternative<ValidateUrlError>(outcome)) << describe(outcome);
    const auto &e = std::get<ValidateUrlError>(outcome);
    EXPECT_EQ(e.title, "Invalid URL");
    EXPECT_EQ(e.text, site.httpsUrl() + " answered (status 200), but it is not a Jira site. Check that the address is "
                                        "the one you see in your browser when you open Jira.");
    EXPECT_TRUE(linked.isEmpty());
}

// http sent on to https on the same host but another port is another server:
// the sign-in goes there only once the user accepts the address.
TEST_F(ValidateUrlTlsTest, httpSentOnToHttpsOnAnotherPortAsksFirst)
{
    fake::TestCertificates certificates;
    fake::FakeJira site{fake::FakeJira::Options{.https = true, .certificates = &certificates}};
    fake::Route upgrade = fake::Route::json("GET", "/rest/api/2/serverInfo", 301, "");
    upgrade.headers.insert("Location", site.httpsUrl() + "/rest/api/2/serverInfo");
    // The same routes answer on both listeners: only plain http redirects.
    site.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, validateUrlServerInfo(site.httpsUrl(), "9.12.2"))});
    fake::FakeJira plain;
    plain.setRoutes({upgrade});
    const QString typed = "http://127.0.0.1:" + QString::number(QUrl(plain.httpUrl()).port());
    const auto asked = run(BasicLoginButtonPressed{typed, trusting(certificates)});
    ASSERT_TRUE(std::holds_alternative<ValidateUrlRedirected>(asked)) << describe(asked);
    EXPECT_EQ(std::get<ValidateUrlRedirected>(asked).target, site.httpsUrl());
    EXPECT_TRUE(linked.isEmpty());
    const auto accepted = run(BasicLoginButtonPressed{site.httpsUrl(), trusting(certificates)});
    EXPECT_EQ(describe(accepted), describe(ValidateUrlGoToGenerateToken{site.httpsUrl(), true, ""}));
    EXPECT_EQ(linked, QStringList{site.httpsUrl()});
}

// A failure at the end of a redirect names the address that failed, and
// that the typed one led there: a self-signed server behind an http address,
// and a page that is not Jira behind another.
TEST_F(ValidateUrlTlsTest, aFailureAfterARedirectNamesTheAddressThatFailed)
{
    fake::TestCertificates certificates;
    makeSelfSigned(certificates);
    fake::FakeJira secure{fake::FakeJira::Options{.https = true, .certificates = &certificates}};
    secure.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, validateUrlServerInfo(secure.httpsUrl(), "9.12.2"))});
    fake::FakeJira other;
    other.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, R"({"hello":"world"})")});
    struct Case {
        const char *name;
        QString target;
        QString words;
    } cases[] = {
        {"self-signed", secure.httpsUrl(), secure.httpsUrl() + " presents a self-signed certificate"},
        {"not Jira", other.httpUrl(), other.httpUrl() + " answered (status 200), but it is not a Jira site."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake::Route moved = fake::Route::json("GET", "/rest/api/2/serverInfo", 302, "");
        moved.headers.insert("Location", c.target + "/rest/api/2/serverInfo");
        fake::FakeJira typed;
        typed.setRoutes({moved});
        const auto outcome = run(BasicLoginButtonPressed{typed.httpUrl(), std::nullopt});
        ASSERT_TRUE(std::holds_alternative<ValidateUrlError>(outcome)) << describe(outcome);
        const QString text = std::get<ValidateUrlError>(outcome).text;
        EXPECT_TRUE(text.startsWith(c.words)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.target + " was reached by a redirect from " + typed.httpUrl() + "."))
            << text.toStdString();
    }
}

TEST(ValidateUrlSameSiteTest, onlyTheSameOriginOrHttpsOnTheDefaultPortsIsTheSameSite)
{
    const struct {
        const char *probed;
        const char *answered;
        bool same;
    } cases[] = {
        {"https://jira.example.com", "https://jira.example.com/jira", true},
        {"http://jira.example.com", "https://jira.example.com", true},
        {"http://jira.example.com:80", "https://JIRA.example.com:443", true},
        {"http://jira.example.com:8080", "https://jira.example.com", false},
        {"http://jira.example.com", "https://jira.example.com:8443", false},
        {"http://127.0.0.1:47245", "https://127.0.0.1:47224", false},
        {"https://jira.example.com", "http://jira.example.com", false},
        {"https://jira.example.com", "https://jira.example.com:8443", false},
        {"https://jira.example.com", "https://login.example.com", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidateUrlBloc::sameSiteOrUpgrade(c.probed, c.answered), c.same) << c.probed << " -> " << c.answered;
}

} // namespace
