// The response router's recoveries, driven through the callback family
// against the local Jira stand-in, with a recording recovery UI.

#include "tests/app/network/app_service/rest_test_support.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::FakeJira;
using orvane::fake::Route;

namespace {

// Carries what the router looks for together: an HTML content type, tags and the word Microsoft.
// The test of pages without the markers takes these away in turn.
const QByteArray kMicrosoftLogin =
    "<!DOCTYPE html><html><head><title>Sign in to your account</title></head>"
    "<body><div class=\"login\">Microsoft</div></body></html>";
const QByteArray kUnauthorizedPage = "<html><head><title>Unauthorized (401)</title></head><body></body></html>";

class ResponseRouterTest : public RestTest
{
protected:
    // The base reset clears the current account, so it has to run before activate(). The recovery
    // UI is in place before the first request is routed.
    void SetUp() override
    {
        RestTest::SetUp();
        ui = std::make_shared<RecordingRecoveryUi>();
        ResponseRouter::instance().setRecoveryUi(ui);
        activate(basicAccount(jira.httpUrl()));
    }

    // GET through the family with two callbacks that record and return their argument.
    QVariant get(const char *path, bool isLogin = false, bool isTempo = false)
    {
        GetOptions o;
        o.isLogin = isLogin;
        o.isTempo = isTempo;
        // Both callbacks keep the first 40 characters of the text under a prefix, so seen shows
        // which step ran and in what order: a 502 gives "error:Bad Gateway" and then "success:Bad
        // Gateway". Returning the argument unchanged lets get() hand the response back to the
        // test.
        o.onErrorCallbackFunction = [this](const QVariant &v) { seen << QStringLiteral("error:") + valueText(v).left(40); return v; };
        return runTask(ApiService::get(
            jira.httpUrl() + QString::fromUtf8(path),
            [this](const QVariant &v) { seen << QStringLiteral("success:") + valueText(v).left(40); return v; }, o));
    }

    // Builds on the JSON route and replaces its headers, since the content type takes part in
    // recognizing a login page.
    Route html(const char *path, int status, const QByteArray &body)
    {
        Route r = Route::json("GET", path, status, body);
        r.headers = {{"Content-Type", "text/html;charset=UTF-8"}};
        return r;
    }

    FakeJira jira;
    // Shared with the router, so the test can go on reading events and finishing pages after
    // handing it over.
    std::shared_ptr<RecordingRecoveryUi> ui;
    QStringList seen;
};

TEST_F(ResponseRouterTest, aMicrosoftSignInPageStartsTheWebViewLoginExceptOnASignInStep)
{
    jira.setRoutes({html("/rest/api/2/myself", 200, kMicrosoftLogin)});
    get("/rest/api/2/myself", /*isLogin=*/true);
    // A sign-in step that meets the login page must not open another login; its callback still
    // receives the page.
    EXPECT_TRUE(ui->events.isEmpty());
    EXPECT_EQ(seen.size(), 1);

    get("/rest/api/2/myself");
    EXPECT_EQ(ui->events, (QStringList{"toast: Session timed out", "loginWebView:" + jira.httpUrl() + ":Log in using web"}));
    EXPECT_TRUE(ResponseRouter::instance().sessionExpiredShown());
    EXPECT_EQ(seen.size(), 2); // the callback still sees the page

    // While the login is on screen nothing more starts; when it is done, the next expiry is noticed.
    get("/rest/api/2/myself");
    EXPECT_EQ(ui->events.size(), 2);
    // Runs the callback the router passed along with the login page. That callback clears the
    // expired mark, so the next request adds a second toast and page, four events in total.
    ui->finishPage();
    EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());
    get("/rest/api/2/myself");
    EXPECT_EQ(ui->events.size(), 4);
}

TEST_F(ResponseRouterTest, htmlWithoutTheMarkersOnlyReachesTheCallback)
{
    struct Case {
        const char *name;
        const char *contentType;
        QByteArray body;
    };
    // Each case breaks a different condition: the first lacks the word, the second has the word
    // and a tag but a JSON content type, and the third has the word but no tags.
    const Case cases[] = {
        {"no Microsoft", "text/html", "<html><body>Welcome</body></html>"},
        {"not html", "application/json", R"({"text":"<b>Microsoft</b>"})"},
        {"no tags", "text/html", "Microsoft says hello"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route r = Route::json("GET", "/page", 200, c.body);
        r.headers = {{"Content-Type", c.contentType}};
        jira.setRoutes({r});
        get("/page");
        EXPECT_TRUE(ui->events.isEmpty());
    }
}

TEST_F(ResponseRouterTest, a307StartsTheLoginEvenOnASignInStepAndDuringARecovery)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/redirected", 307, "")}); // no Location: not followed
    get("/rest/api/2/redirected", /*isLogin=*/true);
    get("/rest/api/2/redirected");
    // Each request is routed twice (error step, then success step), and a 307
    // starts the login each time.
    EXPECT_EQ(ui->events.count("toast: Session timed out"), 4);
    // Two requests with two passes each make four login pages. Unlike the other expiries, a 307 is
    // held back neither by the mark of a running recovery nor by isLogin.
    EXPECT_EQ(ui->events.filter("loginWebView").size(), 4);
    EXPECT_EQ(seen.first(), QStringLiteral("error:"));
}

TEST_F(ResponseRouterTest, anExpired401StartsOneLoginAndIsClearedWhenItFinishes)
{
    // Both routes answer 401, but only the HTML page titled as unauthorized counts as an expired
    // session; the JSON error is left to the callbacks.
    jira.setRoutes({html("/rest/api/2/myself", 401, kUnauthorizedPage),
                    Route::json("GET", "/rest/api/2/json401", 401, R"({"errorMessages":["You are not authenticated"]})")});
    get("/rest/api/2/json401");
    EXPECT_TRUE(ui->events.isEmpty()) << ui->events.join(",").toStdString();

    get("/rest/api/2/myself");
    get("/rest/api/2/myself");
    // Two requests are routed twice each, yet only the first pass starts a login; the mark it sets
    // silences the other three.
    EXPECT_EQ(ui->events, (QStringList{"toast:Session timed out", "loginWebView:" + jira.httpUrl() + ":Log in using web"}));
    ui->finishPage();
    get("/rest/api/2/myself");
    EXPECT_EQ(ui->events.size(), 4);

    // Each routed response reached the callbacks (error first, then success).
    EXPECT_TRUE(seen.first().startsWith("error:"));
    EXPECT_TRUE(seen.at(1).startsWith("success:"));
}

TEST_F(ResponseRouterTest, aPersonalAccessToken403IsCheckedOnceAndRecoversOnlyWhenTheCheckFails)
{
    for (const bool tokenStillValid : {true, false}) {
        SCOPED_TRACE(tokenStillValid ? "check succeeds" : "check fails");
        // The second round must not inherit the account, the mark or the events of the first, so
        // the state is reset and a new UI is set before the account is activated again.
        resetAll();
        ui = std::make_shared<RecordingRecoveryUi>();
        ResponseRouter::instance().setRecoveryUi(ui);
        activate(accountOfKind(jira.httpUrl(), "PAT", "Bearer expired-token"));
        // Drops the requests of the previous round, so the count below covers one check only.
        jira.clearRequests();
        Route check = Route::json("GET", "/rest/gadget/1.0/currentUser", tokenStillValid ? 200 : 401, "{}");
        check.delayMs = 1500; // slow enough for three 403s to meet one running check
        jira.setRoutes({Route::json("GET", "/rest/api/2/issue/A-1", 403, R"({"errorMessages":["forbidden"]})"), check});

        get("/rest/api/2/issue/A-1");
        get("/rest/api/2/issue/A-1");
        get("/rest/api/2/issue/A-1");
        // Holds only while the three requests together take less than the 1500 ms delay of the
        // check.
        EXPECT_TRUE(ResponseRouter::instance().tokenCheckRunning());
        // The recovery depends on the answer to the check, so the events can be judged only after
        // it has ended.
        ASSERT_TRUE(waitUntil([] { return !ResponseRouter::instance().tokenCheckRunning(); }));

        int checks = 0;
        for (const auto &r : jira.requests()) {
            if (r.path == "/rest/gadget/1.0/currentUser") {
                ++checks;
                // The check has to use the account's own token, otherwise its result would say
                // nothing about that token.
                EXPECT_EQ(r.header("authorization"), QStringLiteral("Bearer expired-token"));
            }
        }
        EXPECT_EQ(checks, 1);
        if (tokenStillValid) {
            // A 403 with a token that still works is a matter of permission, so the user is not
            // disturbed.
            EXPECT_TRUE(ui->events.isEmpty());
        } else {
            EXPECT_EQ(ui->events, (QStringList{"toast:Session Expired! Generate a new token.", "generateToken:" + jira.httpUrl()}));
            EXPECT_TRUE(ResponseRouter::instance().sessionExpiredShown());
            ui->finishPage();
            EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());
        }
    }
}

// The account from SetUp() signs in with Basic, so no token check starts and the 403 passes
// through the error step and the success step.
TEST_F(ResponseRouterTest, a403OnAnotherSignInKindOnlyReachesTheCallback)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/A-1", 403, R"({"errorMessages":["forbidden"]})")});
    get("/rest/api/2/issue/A-1");
    EXPECT_FALSE(ResponseRouter::instance().tokenCheckRunning());
    EXPECT_TRUE(ui->events.isEmpty());
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(ResponseRouterTest, aTempo401OpensTheTempoTokenScreenAndNoCallback)
{
    jira.setRoutes({Route::json("GET", "/4/worklogs", 401, R"({"errors":[{"message":"token"}]})")});
    const QVariant v = get("/4/worklogs", false, /*isTempo=*/true);
    // The Tempo recovery ends the request itself: neither callback runs, so there is no value to
    // return.
    EXPECT_FALSE(v.isValid());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(ui->events, QStringList{"tempoToken"});
}

TEST_F(ResponseRouterTest, theCertificateRefusalShowsTheCertificateToastOnce)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/myself", 400, "<html><center>No required SSL certificate was sent</center></html>")});
    get("/rest/api/2/myself");
    // The response is routed twice, but the mark set with the first toast prevents a second. Older
    // toasts are removed before it appears.
    EXPECT_EQ(ui->events, (QStringList{"removeToastBars", "certificateToast"}));
    EXPECT_TRUE(ResponseRouter::instance().sessionExpiredShown());
    // Closing the toast runs the stored callback, which clears the mark just as finishing a login
    // page does.
    ui->finishPage();
    EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());
}

TEST_F(ResponseRouterTest, statusesOutsideTheListReachTheErrorCallbackWithTheirResponseAndAreLogged)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/gateway", 502, "Bad Gateway"),
                    Route::json("GET", "/rest/api/2/accepted", 202, R"({"taskId":"1"})")});
    const QVariant v = get("/rest/api/2/gateway");
    EXPECT_EQ(responseOf(v).statusCode, 502);
    EXPECT_EQ(seen, (QStringList{"error:Bad Gateway", "success:Bad Gateway"}));
    // seen gathers over the whole test, so it is emptied to count the callbacks of the 202 alone.
    seen.clear();
    EXPECT_EQ(responseOf(get("/rest/api/2/accepted")).statusCode, 202);
    EXPECT_EQ(seen.size(), 1);
    const auto records = logRecords();
    // The 502 passes the error step and the success step and leaves two records; the 202 passes
    // only the success step and adds the third, at INFO level.
    ASSERT_EQ(records.size(), 3);
    EXPECT_TRUE(records[0].contains(R"("statusCode": 502)"));
    EXPECT_TRUE(records[2].startsWith("   INFO "));
}

TEST_F(ResponseRouterTest, withoutARecoveryUiNothingIsMarkedAsShown)
{
    // Without a UI there is no page whose finishing could clear the mark, so setting it would
    // suppress later recoveries. The callbacks still receive the 401 in both steps.
    ResponseRouter::instance().setRecoveryUi(nullptr);
    jira.setRoutes({html("/rest/api/2/myself", 401, kUnauthorizedPage)});
    get("/rest/api/2/myself");
    EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());
    EXPECT_EQ(seen.size(), 2);
}

} // namespace
