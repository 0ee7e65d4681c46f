// Tempo calls: Cloud requests go to the Tempo host with one Bearer header and
// no Jira credential; Server requests go to the site's Tempo paths.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/tempo/tempo_api_calls.h"

#include <QSettings>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

json::JsonValue tempoParse(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

class TempoApiCallsTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        ui = std::make_shared<RecordingRecoveryUi>();
        ResponseRouter::instance().setRecoveryUi(ui);
    }
    std::shared_ptr<RecordingRecoveryUi> ui;
};

TEST_F(TempoApiCallsTest, cloudCallsUseTheTempoApi)
{
    const QList<RequestPin> pins = {
        {"timesheet", true, [] { return settle(TempoApiCalls::getTempoTimeSheets("2026-03-02", "2026-03-08")); },
         "GET", "/tempo-api/4/worklogs/user/5b10a2844c20165700ede21g", "from=2026-03-02&to=2026-03-08", ""},
        {"schedule", true,
         [] { return settle(TempoApiCalls::getTempoTimeSheetsDays("2026-03-02", "2026-03-08", {"acc-1", "acc-2"})); },
         "GET", "/tempo-api/4/user-schedule/acc-1", "from=2026-03-02&to=2026-03-08", ""},
        {"plans ignore the list", true,
         [] { return settle(TempoApiCalls::getTempoPlansTimeSheets("2026-03-02", "2026-03-08", {"someone-else"})); },
         "GET", "/tempo-api/4/plans/user/5b10a2844c20165700ede21g", "from=2026-03-02&to=2026-03-08", ""},
        {"configuration", true, [] { return settle(TempoApiCalls::getTempoGlobalConfiguration()); }, "GET",
         "/tempo-api/4/globalconfiguration", "", ""},
        {"reviewers", true, [] { return settle(TempoApiCalls::getTempoTimesheetReviewersForUser("a", "b")); }, "GET",
         "/tempo-api/4/timesheet-approvals/user/5b10a2844c20165700ede21g/reviewers", "", ""},
        {"work attributes", true, [] { return settle(TempoApiCalls::getTempoTimeSheetsWorkAttribute()); }, "GET",
         "/tempo-api/4/work-attributes", "", ""},
        {"one worklog", true, [] { return settle(TempoApiCalls::getTempoLogTime("901")); }, "GET",
         "/tempo-api/4/worklogs/901", "", ""},
        {"log work", true,
         [] { return settle(TempoApiCalls::addTempoTimeSheetLogWork(tempoParse(R"({"issueId":10001,"timeSpentSeconds":3600})"))); },
         "POST", "/tempo-api/4/worklogs", "", R"({"issueId":10001,"timeSpentSeconds":3600})"},
        {"edit worklog", true,
         [] { return settle(TempoApiCalls::editTempoLogTime(tempoParse(R"({"timeSpentSeconds":60})"), "901")); }, "PUT",
         "/tempo-api/4/worklogs/901", "", R"({"timeSpentSeconds":60})"},
        {"plan", true, [] { return settle(TempoApiCalls::addTempoPlan(tempoParse(R"({"x":1})"))); }, "POST",
         "/tempo-api/4/plans", "", R"({"x":1})"},
        {"edit plan", true, [] { return settle(TempoApiCalls::editTempoPlan(tempoParse(R"({"x":2})"), "55")); }, "PUT",
         "/tempo-api/4/plans/55", "", R"({"x":2})"},
        {"delete worklog", true, [] { return settle(TempoApiCalls::deleteTempoLogTime("901")); }, "DELETE",
         "/tempo-api/4/worklogs/901", "", ""},
        {"delete plan", true, [] { return settle(TempoApiCalls::deleteTempoPlan("55")); }, "DELETE",
         "/tempo-api/4/plans/55", "", ""},
        {"submit", true,
         [] {
             return settle(TempoApiCalls::submitTempoTimesheet(tempoParse(R"({"comment":"c","reviewerAccountId":"r"})"),
                                                               "2026-03-01", "2026-03-31"));
         },
         "POST", "/tempo-api/4/timesheet-approvals/user/5b10a2844c20165700ede21g/submit",
         "from=2026-03-01&to=2026-03-31", R"({"comment":"c","reviewerAccountId":"r"})"},
        {"favourites on the app host", true, [] { return settle(TempoApiCalls::getTempoFavoriteIssues()); }, "GET",
         "/tempo-app/rest/tempo-core/1/favorites/issue/", "", ""},
    };
    checkPins(pins);
    // Every one of them: exactly one credential, the Tempo token, and no cookie.
    for (const auto &pin : pins) {
        SCOPED_TRACE(pin.name);
        const auto r = runPin(pin);
        int authorizations = 0;
        for (const auto &h : r.headers)
            authorizations += h.first == u"authorization"_qs;
        EXPECT_EQ(authorizations, 1);
        EXPECT_EQ(r.header("authorization"), u"Bearer tempo-token-1"_qs);
        EXPECT_FALSE(r.hasHeader("cookie"));
    }
}

TEST_F(TempoApiCallsTest, serverCallsUseTheSiteTempoPaths)
{
    const QList<RequestPin> pins = {
        {"timesheet", false, [] { return settle(TempoApiCalls::getTempoTimeSheets("2026-03-02", "2026-03-08")); },
         "GET", "/rest/tempo-timesheets/3/worklogs", "username=user&dateFrom=2026-03-02&dateTo=2026-03-08", ""},
        {"schedule", false, [] { return settle(TempoApiCalls::getTempoTimeSheetsDays("a", "b", {"JIRAUSER1"})); },
         "POST", "/rest/tempo-timesheets/4/private/days/search", "", R"({"from":"a","to":"b","userKeys":["JIRAUSER1"]})"},
        {"plans", false, [] { return settle(TempoApiCalls::getTempoPlansTimeSheets("a", "b", {"JIRAUSER1"})); },
         "POST", "/rest/tempo-planning/1/plan/search", "", R"({"from":"a","to":"b","worker":["JIRAUSER1"]})"},
        {"configuration", false, [] { return settle(TempoApiCalls::getTempoGlobalConfiguration()); }, "GET",
         "/rest/tempo-core/1/globalconfiguration/", "", ""},
        {"reviewers", false, [] { return settle(TempoApiCalls::getTempoTimesheetReviewersForUser("a", "b")); },
         "GET", "/rest/tempo-rest/2.0/planning/supervisors", "userKey=user&dateFrom=a&dateTo=b", ""},
        {"work attributes", false, [] { return settle(TempoApiCalls::getTempoTimeSheetsWorkAttribute()); }, "GET",
         "/rest/tempo-core/1/work-attribute", "", ""},
        {"one worklog", false, [] { return settle(TempoApiCalls::getTempoLogTime("901")); }, "GET",
         "/rest/tempo-timesheets/4/worklogs/901", "", ""},
        {"log work", false, [] { return settle(TempoApiCalls::addTempoTimeSheetLogWork(tempoParse(R"({"originId":-1})"))); },
         "POST", "/rest/tempo-timesheets/4/worklogs", "", R"({"originId":-1})"},
        {"edit worklog ends with a slash", false,
         [] { return settle(TempoApiCalls::editTempoLogTime(tempoParse(R"({"comment":"c"})"), "901")); }, "PUT",
         "/rest/tempo-timesheets/4/worklogs/901/", "", R"({"comment":"c"})"},
        {"plan", false, [] { return settle(TempoApiCalls::addTempoPlan(tempoParse(R"({"x":1})"))); }, "POST",
         "/rest/tempo-planning/1/plan", "", R"({"x":1})"},
        {"edit plan", false, [] { return settle(TempoApiCalls::editTempoPlan(tempoParse(R"({"allocationId":55})"), "55")); },
         "PUT", "/rest/tempo-planning/1/plan", "", R"({"allocationId":55})"},
        {"delete worklog", false, [] { return settle(TempoApiCalls::deleteTempoLogTime("901")); }, "DELETE",
         "/rest/tempo-timesheets/4/worklogs/901", "", ""},
        {"delete plan", false, [] { return settle(TempoApiCalls::deleteTempoPlan("55")); }, "DELETE",
         "/rest/tempo-planning/1/plan/55", "", ""},
        {"submit", false, [] { return settle(TempoApiCalls::submitTempoTimesheet(tempoParse(R"({"user":{}})"), "a", "b")); },
         "POST", "/rest/tempo-timesheets/4/timesheet-approval", "", R"({"user":{}})"},
        {"favourites", false, [] { return settle(TempoApiCalls::getTempoFavoriteIssues()); }, "GET",
         "/rest/tempo-core/1/favorites/issue/", "", ""},
    };
    checkPins(pins);
    const auto r = runPin(pins.at(4));
    EXPECT_EQ(r.header("accept"), u"application/json"_qs);
    EXPECT_EQ(r.header("authorization"), u"Basic dXNlcjpzM2NyZXQ="_qs);
}

TEST_F(TempoApiCallsTest, siteCallsUseJiraOnBothKindsOfSite)
{
    QList<RequestPin> pins;
    for (const bool cloud : {false, true}) {
        pins += {
            {"move", cloud, [] { return settle(TempoApiCalls::moveWorklog(tempoParse(R"({"comment":"m"})"), "PRJ-2", "901")); },
             "PUT", "/rest/tempo-timesheets/4/worklogs/901/issue/PRJ-2", "", R"({"comment":"m"})"},
            {"mark favourite", cloud, [] { return settle(TempoApiCalls::markUnmarkTempoIssueAsFavorite("PRJ-1", true)); },
             "PUT", "/rest/tempo-core/1/favorites/issue/PRJ-1", "", ""},
            {"unmark favourite", cloud,
             [] { return settle(TempoApiCalls::markUnmarkTempoIssueAsFavorite("PRJ-1", false)); }, "DELETE",
             "/rest/tempo-core/1/favorites/issue/PRJ-1", "", ""},
            {"issue picker", cloud, [] { return settle(TempoApiCalls::getTempoTimesheetIssuePicker()); }, "GET",
             "/rest/api/2/mypreferences", "key=issuePickerSections", ""},
            {"permission", cloud, [] { return settle(TempoApiCalls::getUerPermissionToLogWorkOnOthers("PRJ-1")); },
             "GET", "/rest/api/2/mypermissions/", "issueKey=PRJ-1&permissions=PROJECT_LOG_WORK_FOR_OTHERS", ""},
            {"accounts, typed text trimmed and encoded", cloud,
             [] { return settle(TempoApiCalls::getAccountTempo("  R&D + ops ", "PRJ")); }, "GET",
             "/rest/tempo-accounts/1/account/search",
             "tqlQuery=status=OPEN AND (project=PRJ OR project=GLOBAL)&query=R&D + ops&limit=15&offset=0", ""},
            {"teams, typed text trimmed and encoded", cloud,
             [] { return settle(TempoApiCalls::getTeamTempo(" a&b=c ")); }, "GET", "/rest/tempo-teams/2/picker/team",
             "expand=projects&query=a&b=c", ""},
        };
    }
    checkPins(pins);
    for (const auto &pin : pins) {
        SCOPED_TRACE(pin.name);
        const auto r = runPin(pin);
        EXPECT_EQ(r.header("authorization"), u"Basic dXNlcjpzM2NyZXQ="_qs);
    }
    // The typed text is one query value: "&" and "=" inside it do not start new items.
    const auto teams = runPin(pins.last());
    EXPECT_EQ(teams.queryValue("query"), u"a&b=c"_qs);
    EXPECT_EQ(teams.header("accept"), u"application/json, text/javascript, */*; q=0.01"_qs);
}

TEST_F(TempoApiCallsTest, aCloud401OpensTheTokenScreenExceptForAGivenToken)
{
    useAccount(true);
    jira.setRoutes({Route::json("GET", "/tempo-api/4/globalconfiguration", 401, R"({"errors":[{"message":"bad"}]})"),
                    Route::json("GET", "/tempo-api/4/worklogs/901", 401, "{}"),
                    Route::json("GET", "/tempo-api/4/work-attributes", 404, R"({"errors":[]})")});
    EXPECT_FALSE(runTask(TempoApiCalls::getTempoLogTime("901")).has_value());
    EXPECT_EQ(ui->events, QStringList{u"tempoToken"_qs});

    ui->events.clear();
    jira.clearRequests();
    const auto checked = runTask(TempoApiCalls::getTempoGlobalConfiguration(u"new-token"_qs));
    ASSERT_TRUE(checked.has_value());
    EXPECT_EQ(checked->statusCode, 401);
    EXPECT_TRUE(ui->events.isEmpty());
    EXPECT_EQ(jira.requests().first().header("authorization"), u"Bearer new-token"_qs);

    // Another refusal reaches the caller as the reply.
    const auto missing = runTask(TempoApiCalls::getTempoTimeSheetsWorkAttribute());
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->statusCode, 404);

    // On Server a 401 is an ordinary reply: no Tempo token screen.
    useAccount(false);
    ui->events.clear();
    jira.setRoutes({Route::json("GET", "/rest/tempo-timesheets/4/worklogs/901", 401, "{}")});
    const auto server = runTask(TempoApiCalls::getTempoLogTime("901"));
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->statusCode, 401);
    EXPECT_FALSE(ui->events.contains(u"tempoToken"_qs));
}

TEST_F(TempoApiCallsTest, aCookieSignInNeverReachesTempoCloud)
{
    auto account = pinAccount(jira.httpUrl(), true);
    account.authenticationType = u"Cookie"_qs; // a web-view sign-in
    account.authentication = u"JSESSIONID=abc; tenant.session.token=xyz"_qs;
    activate(account);
    jira.setRoutes({Route::json("GET", "/tempo-api/4/work-attributes", 200, "{}"),
                    Route::json("GET", "/rest/api/2/mypreferences", 200, "{}")});
    runTask(TempoApiCalls::getTempoTimeSheetsWorkAttribute());
    runTask(TempoApiCalls::getTempoTimesheetIssuePicker());
    const auto sent = jira.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent.at(0).hasHeader("cookie"));
    EXPECT_EQ(sent.at(0).header("authorization"), u"Bearer tempo-token-1"_qs);
    EXPECT_EQ(sent.at(1).header("cookie"), u"JSESSIONID=abc; tenant.session.token=xyz"_qs);
}

TEST_F(TempoApiCallsTest, siteCallResultsAreReadFromTheirBodies)
{
    useAccount(false);
    jira.setRoutes({
        Route::json("GET", "/rest/api/2/mypermissions/", 200,
                    R"({"permissions":{"PROJECT_LOG_WORK_FOR_OTHERS":{"havePermission":true}}})"),
        Route::json("GET", "/rest/tempo-accounts/1/account/search", 200, R"({"accounts":[{"key":"ACC"}]})"),
        Route::json("GET", "/rest/tempo-teams/2/picker/team", 500, R"({"errorMessages":["down"]})"),
        Route::json("GET", "/rest/tempo-core/1/favorites/issue/", 403, R"({"reason":"off"})"),
    });
    EXPECT_EQ(runTask(TempoApiCalls::getUerPermissionToLogWorkOnOthers("PRJ-1")), true);
    EXPECT_EQ(runTask(TempoApiCalls::getAccountTempo("x", "PRJ")), tempoParse(R"([{"key":"ACC"}])"));
    try {
        runTask(TempoApiCalls::getTeamTempo("x"));
        ADD_FAILURE() << "no failure";
    } catch (const CallbackError &e) {
        EXPECT_TRUE(e.text().contains(u"down"_qs)) << e.text().toStdString();
    }
    // A failed favourites request yields the error body.
    EXPECT_EQ(runTask(TempoApiCalls::getTempoFavoriteIssues()), tempoParse(R"({"reason":"off"})"));
}

TEST_F(TempoApiCallsTest, theHostsAreSettingsWithPlaceholders)
{
    QSettings().remove(TempoHosts::kApiHostKey);
    EXPECT_EQ(TempoHosts::cloudApiHost(), TempoHosts::kApiHostPlaceholder);
    TempoHosts::setCloudApiHost(u"https://tempo.example.test/"_qs);
    EXPECT_EQ(TempoHosts::cloudApiHost(), u"https://tempo.example.test"_qs);
}

} // namespace
