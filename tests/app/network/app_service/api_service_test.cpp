// ApiService against the local Jira stand-in: headers, the callback chain,
// time-outs, redirects and client certificates.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/app_util/common_functions.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/app_service/sign_in_refusal.h"

#include <QScopeGuard>

#include <QTcpServer>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::FakeJira;
using orvane::fake::Route;

namespace {

const QByteArray kMyself = R"({"accountId":"5b10a2844c20165700ede21g","displayName":"Mia Krystof"})";

// A port on which nothing listens.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class ApiServiceTest : public RestTest
{
protected:
    FakeJira jira;
};

// ---- headers ----

struct HeaderCase {
    const char *name;
    const char *authType;     // nullptr: no account
    const char *credential;
    bool sendAuthHeader;
    QList<QPair<QString, QString>> callerHeaders;
    bool otherOrigin;         // the request goes to localhost, the account is on 127.0.0.1
    const char *expectAuthorization; // nullptr: absent
    const char *expectCookie;        // nullptr: absent
};

TEST_F(ApiServiceTest, requestHeadersFollowTheAccountAndTheRequest)
{
    const HeaderCase cases[] = {
        {"no account", nullptr, nullptr, true, {}, false, nullptr, nullptr},
        {"basic", "Basic", "Basic dXNlcjpzM2NyZXQ=", true, {}, false, "Basic dXNlcjpzM2NyZXQ=", nullptr},
        {"cookie", "Cookie", "JSESSIONID=abc; atl.xsrf.token=t", true, {}, false, nullptr,
         "JSESSIONID=abc; atl.xsrf.token=t"},
        {"pat", "PAT", "Bearer pat-123", true, {}, false, "Bearer pat-123", nullptr},
        {"empty type", "", "", true, {}, false, "", nullptr},
        {"caller replaces, any case", "Basic", "Basic dXNlcjpzM2NyZXQ=", true,
         {{"Authorization", "Bearer caller"}}, false, "Bearer caller", nullptr},
        {"tempo: no account credential", "Cookie", "JSESSIONID=abc", false, {{"Authorization", "Bearer tempo"}}, false,
         "Bearer tempo", nullptr},
        {"no credential asked", "Basic", "Basic dXNlcjpzM2NyZXQ=", false, {}, false, nullptr, nullptr},
        {"other origin", "Basic", "Basic dXNlcjpzM2NyZXQ=", true, {}, true, nullptr, nullptr},
    };
    jira.setRoutes({Route::json("GET", "/rest/api/2/myself", 200, kMyself)});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        jira.clearRequests();
        if (c.authType)
            activate(accountOfKind(jira.httpUrl(), QString::fromUtf8(c.authType), QString::fromUtf8(c.credential)));
        QString base = jira.httpUrl();
        if (c.otherOrigin)
            base.replace("127.0.0.1", "localhost");
        GetOptions o;
        o.sendAuthHeader = c.sendAuthHeader;
        for (const auto &h : c.callerHeaders)
            o.headers.insert(h.first, h.second);
        const QVariant result = runTask(ApiService::get(base + "/rest/api/2/myself", returnArgument(), o));
        EXPECT_EQ(responseOf(result).statusCode, 200);
        const auto requests = jira.requests();
        ASSERT_EQ(requests.size(), 1);
        const auto &r = requests.first();
        int authorizations = 0;
        for (const auto &h : r.headers)
            authorizations += h.first == "authorization";
        EXPECT_LE(authorizations, 1);
        EXPECT_EQ(r.header("authorization"), c.expectAuthorization ? std::optional<QString>(c.expectAuthorization) : std::nullopt);
        EXPECT_EQ(r.header("cookie"), c.expectCookie ? std::optional<QString>(c.expectCookie) : std::nullopt);
        EXPECT_EQ(r.header("content-type"), QStringLiteral("application/json"));
    }
}

TEST_F(ApiServiceTest, accountSwitchSendsTheNewCredentialOnTheNextRequest)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/myself", 200, kMyself)});
    activate(accountOfKind(jira.httpUrl(), "PAT", "Bearer first"));
    runTask(ApiService::get(jira.httpUrl() + "/rest/api/2/myself", returnArgument()));
    activate(accountOfKind(jira.httpUrl(), "Basic", "Basic second"));
    runTask(ApiService::get(jira.httpUrl() + "/rest/api/2/myself", returnArgument()));
    const auto requests = jira.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("authorization"), QStringLiteral("Bearer first"));
    EXPECT_EQ(requests[1].header("authorization"), QStringLiteral("Basic second"));
}

TEST_F(ApiServiceTest, queryParametersAndBodiesGoOutAsGiven)
{
    jira.setRoutes({Route::json("GET", "/rest/api/3/search/jql", 200, R"({"issues":[]})"),
                    Route::json("POST", "/rest/api/3/issue", 201, R"({"id":"10000","key":"PRJ-1"})"),
                    Route::json("PUT", "/rest/api/3/issue/PRJ-1", 204, "")});
    activate(basicAccount(jira.httpUrl()));
    GetOptions o;
    o.queryParameters = {{"jql", "project = \"A&B\" AND text ~ \"x+y\""}, {"maxResults", "50"}};
    runTask(ApiService::get(jira.httpUrl() + "/rest/api/3/search/jql", returnArgument(), o));
    const auto body = json::JsonValue::parse(R"({"fields":{"summary":"Ünïcode"}})").rightValue();
    runTask(ApiService::post(body, jira.httpUrl() + "/rest/api/3/issue", returnArgument(), returnArgument()));
    PutOptions p;
    p.data = QStringLiteral("plain text body");
    p.onSuccessCallbackFunction = returnArgument();
    runTask(ApiService::put(jira.httpUrl() + "/rest/api/3/issue/PRJ-1", p));

    const auto r = jira.requests();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].queryValue("jql"), QStringLiteral("project = \"A&B\" AND text ~ \"x+y\""));
    EXPECT_EQ(r[0].queryValue("maxResults"), QStringLiteral("50"));
    EXPECT_EQ(r[1].method, QStringLiteral("POST"));
    EXPECT_EQ(json::JsonValue::parse(r[1].body).rightValue(), body);
    EXPECT_EQ(r[2].method, QStringLiteral("PUT"));
    EXPECT_EQ(r[2].body, QByteArray("plain text body"));
}

// ---- the callback chain ----

TEST_F(ApiServiceTest, successReachesTheSuccessCallbackAndResolvesToItsResult)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/myself", 200, kMyself)});
    activate(basicAccount(jira.httpUrl()));
    int errors = 0;
    GetOptions o;
    o.onErrorCallbackFunction = [&](const QVariant &) { ++errors; return QVariant(); };
    const QVariant v = runTask(ApiService::get(
        jira.httpUrl() + "/rest/api/2/myself",
        [](const QVariant &r) { return QVariant(responseOf(r).toText().size()); }, o));
    EXPECT_EQ(v.toInt(), kMyself.size());
    EXPECT_EQ(errors, 0);
}

TEST_F(ApiServiceTest, aFailedStatusIsRoutedTwiceAndReachesTheSuccessCallbackThroughTheErrorOne)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/NOPE-1", 404,
                                R"({"errorMessages":["Issue does not exist"],"errors":{}})")});
    activate(basicAccount(jira.httpUrl()));
    QList<int> seenBySuccess, seenByError;
    GetOptions o;
    o.className = "IssueApiCalls";
    o.onErrorCallbackFunction = [&](const QVariant &v) { seenByError << responseOf(v).statusCode; return v; };
    const QVariant v = runTask(ApiService::get(
        jira.httpUrl() + "/rest/api/2/issue/NOPE-1",
        [&](const QVariant &r) { seenBySuccess << responseOf(r).statusCode; return r; }, o));
    EXPECT_EQ(responseOf(v).statusCode, 404);
    EXPECT_EQ(seenByError, QList<int>{404});
    EXPECT_EQ(seenBySuccess, QList<int>{404});
    const auto records = logRecords();
    ASSERT_EQ(records.size(), 2);
    for (const auto &r : records) {
        EXPECT_TRUE(r.startsWith("  ERROR {level: Level.error")) << r.toStdString();
        EXPECT_TRUE(r.contains("functionName: IssueApiCalls")) << r.toStdString();
    }
}

TEST_F(ApiServiceTest, connectionFailureOnGetPutDeleteCallsNoCallbackAndLogsTwice)
{
    activate(basicAccount(jira.httpUrl()));
    const QString dead = QStringLiteral("http://127.0.0.1:%1/rest/api/2/myself").arg(closedPort());
    int calls = 0;
    auto count = [&](const QVariant &v) { ++calls; return v; };

    GetOptions g;
    g.onErrorCallbackFunction = count;
    EXPECT_FALSE(runTask(ApiService::get(dead, count, g)).isValid());
    PutOptions p;
    p.onErrorCallbackFunction = count;
    p.onSuccessCallbackFunction = count;
    EXPECT_FALSE(runTask(ApiService::put(dead, p)).isValid());
    DeleteOptions d;
    d.onErrorCallbackFunction = count;
    d.onSuccessCallbackFunction = count;
    EXPECT_FALSE(runTask(ApiService::del(dead, d)).isValid());
    EXPECT_EQ(calls, 0);

    const auto records = logRecords();
    ASSERT_EQ(records.size(), 6);
    for (const auto &r : records) {
        EXPECT_TRUE(r.contains(R"("statusCode": 404)")) << r.toStdString();
        EXPECT_TRUE(r.contains(R"("response": null)")) << r.toStdString();
    }
}

TEST_F(ApiServiceTest, connectionFailureOnPostGivesTheErrorCallbackTheReasonAndLogsNothing)
{
    activate(basicAccount(jira.httpUrl()));
    const QString dead = QStringLiteral("http://127.0.0.1:%1/rest/api/2/issue").arg(closedPort());
    QStringList errors;
    int successes = 0;
    const QVariant v = runTask(ApiService::post(
        json::JsonValue::parse("{}").rightValue(), dead,
        [&](const QVariant &e) { errors << valueText(e); return QVariant(); },
        [&](const QVariant &r) { ++successes; return r; }));
    EXPECT_FALSE(v.isValid());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(CommonFunctions::checkApiError(errors.first()), QStringLiteral("Connection Error"));
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(logRecords().isEmpty());
}

TEST_F(ApiServiceTest, throwFailureTextMakesTheCallFailWithErrorTwiceAndTheBody)
{
    const QByteArray body = R"({"errorMessages":["Field 'x' cannot be set"],"errors":{}})";
    jira.setRoutes({Route::json("POST", "/rest/api/2/issue", 400, body),
                    Route::json("GET", "/rest/api/2/issue/A-1", 400, body)});
    activate(basicAccount(jira.httpUrl()));

    int calls = 0;
    auto throwing = [&](const QVariant &v) -> QVariant { ++calls; return ApiService::throwFailureText(v); };
    try {
        runTask(ApiService::post(json::JsonValue::parse("{}").rightValue(), jira.httpUrl() + "/rest/api/2/issue",
                                 throwing, returnArgument()));
        FAIL() << "the post should fail";
    } catch (const CallbackError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Error Error ") + QString::fromUtf8(body));
    }
    EXPECT_EQ(calls, 2);

    GetOptions o;
    o.onErrorCallbackFunction = throwing;
    EXPECT_THROW(runTask(ApiService::get(jira.httpUrl() + "/rest/api/2/issue/A-1", returnArgument(), o)), CallbackError);
    EXPECT_EQ(calls, 4);
}

TEST_F(ApiServiceTest, anErrorCallbackReturningAModelCannotBeRoutedAndIsCalledAgain)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/A-1", 404, R"({"errorMessages":["gone"]})")});
    activate(basicAccount(jira.httpUrl()));
    QList<QVariant> seen;
    GetOptions o;
    o.onErrorCallbackFunction = [&](const QVariant &v) { seen << v; return QVariant(QVariantMap{{"model", 1}}); };
    const QVariant v = runTask(ApiService::get(jira.httpUrl() + "/rest/api/2/issue/A-1", returnArgument(), o));
    EXPECT_FALSE(v.isValid());
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(responseOf(seen[0]).statusCode, 404);
    EXPECT_TRUE(seen[1].toString().startsWith("Cannot route")) << seen[1].toString().toStdString();
}

TEST_F(ApiServiceTest, getWithoutAnErrorCallbackNeitherRoutesNorLogsAFailure)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/A-1", 404, R"({"errorMessages":["gone"]})")});
    activate(basicAccount(jira.httpUrl()));
    int successes = 0;
    const QVariant v = runTask(ApiService::get(jira.httpUrl() + "/rest/api/2/issue/A-1",
                                               [&](const QVariant &r) { ++successes; return r; }));
    EXPECT_FALSE(v.isValid());
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(logRecords().isEmpty());
}

// ---- time-outs ----

TEST_F(ApiServiceTest, aSlowAnswerTimesOutOnEveryFamily)
{
    Route slow = Route::json("*", "/rest/api/2/slow", 200, "{}");
    slow.delayMs = 2000;
    jira.setRoutes({slow});
    ApiService::setTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(300));
    activate(basicAccount(jira.httpUrl()));
    const QString url = jira.httpUrl() + "/rest/api/2/slow";

    const auto sent = runTask(ApiService::send(ApiService::sharedClient(), RequestOptions{"GET", url}),
                              std::chrono::seconds(2));
    ASSERT_TRUE(std::holds_alternative<ApiFailure>(sent));
    EXPECT_EQ(std::get<ApiFailure>(sent).kind, ApiFailure::Kind::Timeout);

    const auto two = runTask(ApiService::getRequest<int>(url, [](const json::Node &) { return 1; }),
                             std::chrono::seconds(2));
    ASSERT_TRUE(two.isLeft());
    EXPECT_EQ(two.leftValue().statusCode, 500);
    EXPECT_TRUE(two.leftValue().message.startsWith("Timeout")) << two.leftValue().message.toStdString();

    int calls = 0;
    GetOptions o;
    o.onErrorCallbackFunction = [&](const QVariant &v) { ++calls; return v; };
    EXPECT_FALSE(runTask(ApiService::get(url, returnArgument(), o), std::chrono::seconds(2)).isValid());
    EXPECT_EQ(calls, 0);
}

TEST_F(ApiServiceTest, theDefaultTimeOutsAreSixtySeconds)
{
    const HttpClient before = ApiService::sharedClient();
    EXPECT_EQ(before.connectTimeout, std::chrono::milliseconds(60000));
    EXPECT_EQ(before.receiveTimeout, std::chrono::milliseconds(60000));
    EXPECT_TRUE(before.baseHeaders.isEmpty());
    EXPECT_TRUE(before.interceptors.isEmpty());
    activate(basicAccount(jira.httpUrl()));
    const HttpClient after = ApiService::sharedClient();
    EXPECT_EQ(after.receiveTimeout, std::chrono::milliseconds(60000));
    EXPECT_EQ(after.baseUrl, jira.httpUrl());
    EXPECT_EQ(after.interceptors.size(), 2);
}

TEST_F(ApiServiceTest, aDroppedConnectionIsAConnectionError)
{
    Route drop = Route::json("GET", "/rest/api/2/drop", 200, "{}");
    drop.drop = true;
    jira.setRoutes({drop});
    activate(basicAccount(jira.httpUrl()));
    const auto two = runTask(ApiService::getRequest<int>(jira.httpUrl() + "/rest/api/2/drop",
                                                         [](const json::Node &) { return 1; }));
    ASSERT_TRUE(two.isLeft());
    EXPECT_EQ(CommonFunctions::checkApiError(two.leftValue().message), QStringLiteral("Connection Error"));
}

// ---- redirects ----

TEST_F(ApiServiceTest, redirectsKeepCredentialsOnlyOnTheSameOrigin)
{
    Route same = Route::json("GET", "/old", 302, "");
    same.headers.insert("Location", "/rest/api/2/myself");
    Route away = Route::json("GET", "/away", 301, "");
    away.headers.insert("Location", jira.httpUrl().replace("127.0.0.1", "localhost") + "/rest/api/2/myself");
    jira.setRoutes({same, away, Route::json("GET", "/rest/api/2/myself", 200, kMyself)});
    activate(accountOfKind(jira.httpUrl(), "Cookie", "JSESSIONID=abc"));

    EXPECT_EQ(responseOf(runTask(ApiService::get(jira.httpUrl() + "/old", returnArgument()))).statusCode, 200);
    EXPECT_EQ(responseOf(runTask(ApiService::get(jira.httpUrl() + "/away", returnArgument()))).statusCode, 200);
    const auto r = jira.requests();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1].path, QStringLiteral("/rest/api/2/myself"));
    EXPECT_EQ(r[1].header("cookie"), QStringLiteral("JSESSIONID=abc"));
    EXPECT_EQ(r[3].path, QStringLiteral("/rest/api/2/myself"));
    EXPECT_EQ(r[3].header("host"), jira.httpUrl().replace("http://127.0.0.1", "localhost"));
    EXPECT_FALSE(r[3].hasHeader("cookie"));
    EXPECT_FALSE(r[3].hasHeader("authorization"));
}

// A 401 to the account's own credential, on a read or a write, tells that the
// site refused the sign-in (once per answer); a 403, another origin's 401 and
// a 401 to a credential being tested do not.
TEST_F(ApiServiceTest, aRefusedSignInIsReportedOnlyForTheAccountsOwnCredential)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/search", 401, "{}"),
                    Route::json("POST", "/rest/api/2/issue/DEMO-1/comment", 401, "{}"),
                    Route::json("GET", "/rest/api/2/project", 403, "{}")});
    const network::ActiveAccount account = basicAccount(jira.httpUrl());
    activate(account);
    QList<network::ActiveAccount> reported;
    network::SignInRefusal::setHandler([&](const network::ActiveAccount &a) { reported << a; });
    const auto cleanUp = qScopeGuard([] { network::SignInRefusal::setHandler({}); });

    const struct {
        const char *method;
        QString url;
        bool sendAuthHeader;
        bool reported;
    } cases[] = {
        {"GET", jira.httpUrl() + "/rest/api/2/search", true, true},
        {"POST", jira.httpUrl() + "/rest/api/2/issue/DEMO-1/comment", true, true},
        {"GET", jira.httpUrl() + "/rest/api/2/project", true, false},
        {"GET", jira.httpUrl().replace("127.0.0.1", "localhost") + "/rest/api/2/search", true, false},
        {"GET", jira.httpUrl() + "/rest/api/2/search", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        reported.clear();
        network::RequestOptions request;
        request.method = QString::fromLatin1(c.method);
        request.url = c.url;
        request.sendAuthHeader = c.sendAuthHeader;
        const auto result = runTask(ApiService::send(ApiService::sharedClient(), request));
        ASSERT_TRUE(std::holds_alternative<network::ApiFailure>(result));
        EXPECT_EQ(reported, c.reported ? QList<network::ActiveAccount>{account} : QList<network::ActiveAccount>{});
        if (c.reported) {
            EXPECT_EQ(network::failureWords(std::get<network::ApiFailure>(result)),
                      "The site refused the sign-in (status 401). Choose Sign in again to go on.");
        }
    }
}

// ---- TLS and client certificates ----

class ApiServiceTlsTest : public RestTest
{
protected:
    static void SetUpTestSuite() { certificates = new fake::TestCertificates; }
    static void TearDownTestSuite()
    {
        delete certificates;
        certificates = nullptr;
    }
    static fake::TestCertificates *certificates;
};
fake::TestCertificates *ApiServiceTlsTest::certificates = nullptr;

TEST_F(ApiServiceTlsTest, aClientCertificateOnlySiteIsReachedWithTheLinkedCertificateAndRefusedWithout)
{
    // TLS 1.2: the refusal is part of the handshake (with TLS 1.3 it is an alert
    // after it, which can lose the race against the connection's closing).
    FakeJira site({true, true, certificates, true});
    site.setRoutes({Route::json("GET", "/rest/api/2/serverInfo", 200, R"({"version":"9.12.0"})")});
    activate(basicAccount(site.httpsUrl()));
    const QString url = site.httpsUrl() + "/rest/api/2/serverInfo";

    // The site's CA is trusted, but no certificate is presented.
    ApiService::setHttpClientAdapter(HttpClientAdapter::trusting({certificates->ca()}));
    QList<ApiResponse> errors;
    GetOptions o;
    o.onErrorCallbackFunction = [&](const QVariant &v) { errors << responseOf(v); return QVariant(); };
    EXPECT_FALSE(runTask(ApiService::get(url, returnArgument(), o)).isValid());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].statusCode, 400);
    EXPECT_EQ(errors[0].toText(), QStringLiteral("No required SSL certificate was sent"));

    // post hands the error callback the same made-up response; put reaches no callback.
    errors.clear();
    runTask(ApiService::post(QStringLiteral("{}"), url, o.onErrorCallbackFunction, returnArgument()));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].statusCode, 400);
    int putCalls = 0;
    PutOptions p;
    p.onErrorCallbackFunction = [&](const QVariant &v) { ++putCalls; return v; };
    p.onSuccessCallbackFunction = p.onErrorCallbackFunction;
    EXPECT_FALSE(runTask(ApiService::put(url, p)).isValid());
    EXPECT_EQ(putCalls, 0);

    // The linked certificate opens it.
    ApiService::setHttpClientAdapter(HttpClientAdapter::withClientCertificate(
        certificates->clientCertificate(), certificates->clientKey(), {}, {certificates->ca()}));
    const ApiResponse ok = responseOf(runTask(ApiService::get(url, returnArgument())));
    EXPECT_EQ(ok.statusCode, 200);
    EXPECT_EQ(ok.body, QByteArray(R"({"version":"9.12.0"})"));

    // Activating an account again starts over on the default connection.
    activate(basicAccount(site.httpsUrl()));
    errors.clear();
    EXPECT_FALSE(runTask(ApiService::get(url, returnArgument(), o)).isValid());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].statusCode, 400);
}

TEST_F(ApiServiceTlsTest, theUploadClientUsesTheSharedConnectionsCertificate)
{
    FakeJira site({true, true, certificates});
    site.setRoutes({Route::json("POST", "/rest/api/2/issue/A-1/attachments", 200, "[]")});
    activate(basicAccount(site.httpsUrl()));
    const QString file = testRoot() + "/a.txt";
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    auto upload = [&] {
        return runTask(ApiService::upload(file, {}, returnArgument(), returnArgument(),
                                          site.httpsUrl() + "/rest/api/2/issue/A-1/attachments"));
    };
    EXPECT_EQ(upload(), QVariant(false)); // the site's CA is not even trusted yet
    ApiService::setHttpClientAdapter(HttpClientAdapter::withClientCertificate(
        certificates->clientCertificate(), certificates->clientKey(), {}, {certificates->ca()}));
    EXPECT_EQ(upload(), QVariant(200));
}

TEST_F(ApiServiceTlsTest, anUntrustedServerCertificateIsRefused)
{
    FakeJira site({true, false, certificates});
    site.setRoutes({Route::json("GET", "/rest/api/2/serverInfo", 200, "{}")});
    activate(basicAccount(site.httpsUrl()));
    const auto sent = runTask(ApiService::send(ApiService::sharedClient(),
                                               RequestOptions{"GET", site.httpsUrl() + "/rest/api/2/serverInfo"}));
    ASSERT_TRUE(std::holds_alternative<ApiFailure>(sent));
    EXPECT_EQ(std::get<ApiFailure>(sent).kind, ApiFailure::Kind::Tls);
    EXPECT_TRUE(site.requests().isEmpty());

    ApiService::setHttpClientAdapter(HttpClientAdapter::trusting({certificates->ca()}));
    const auto trusted = runTask(ApiService::send(ApiService::sharedClient(),
                                                  RequestOptions{"GET", site.httpsUrl() + "/rest/api/2/serverInfo"}));
    EXPECT_TRUE(std::holds_alternative<ApiResponse>(trusted));
}

TEST_F(ApiServiceTlsTest, aRedirectFromHttpsToHttpIsNotFollowed)
{
    FakeJira site({true, false, certificates});
    Route down = Route::json("GET", "/secure", 302, "");
    down.headers.insert("Location", site.httpUrl() + "/rest/api/2/myself");
    site.setRoutes({down, Route::json("GET", "/rest/api/2/myself", 200, kMyself)});
    activate(basicAccount(site.httpsUrl()));
    ApiService::setHttpClientAdapter(HttpClientAdapter::trusting({certificates->ca()}));
    const auto sent = runTask(ApiService::send(ApiService::sharedClient(), RequestOptions{"GET", site.httpsUrl() + "/secure"}));
    ASSERT_TRUE(std::holds_alternative<ApiFailure>(sent));
    ASSERT_TRUE(std::get<ApiFailure>(sent).response);
    EXPECT_EQ(std::get<ApiFailure>(sent).response->statusCode, 302);
    const auto r = site.requests();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].listener, QStringLiteral("https"));
}

} // namespace
