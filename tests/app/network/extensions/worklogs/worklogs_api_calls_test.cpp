// Jira worklog calls: the estimate parameters travel as the query, the update
// body as JSON, and the delete reports the reply's status.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/worklogs/worklogs_api_calls.h"
#include "app/network/extensions/worklogs/worklogs_endpoints.h"

namespace worklogs_api_calls_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

// These tests check the worklog calls in two steps, first what is sent and then how replies are
// turned into results. The expected requests are gathered as pins for both site kinds, run
// together, and two of them are run again by index for a closer look at the header and the encoded
// query. The result test then sets fixed routes for one account and shows that reading, deleting
// and updating each report a refusal differently.
json::JsonValue worklogsParse(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

class WorklogApiCallsTest : public RequestPinTest
{
};

TEST_F(WorklogApiCallsTest, estimateParametersAndBodiesArePinned)
{
    // The list is kept, not passed as a temporary, because single pins are picked from it again by
    // position further down.
    QList<RequestPin> pins;
    // The same seven rows are added for both site kinds, so any difference in path or version
    // between them would fail. Data Center comes first and takes positions 0 to 6, and Cloud takes
    // 7 to 13.
    for (const bool cloud : {false, true}) {
        pins += {
            {"history", cloud, [] { return settle(WorklogApiCalls::getIssueLogWorkHistory("ABC-1")); }, "GET",
             "/rest/api/2/issue/ABC-1/worklog", "", ""},
            {"delete, leave", cloud, [] { return settle(WorklogApiCalls::deleteLogWork("10001", "ABC-1", "adjustEstimate=leave")); },
             "DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", "adjustEstimate=leave", "", "", 204},
            {"delete, auto", cloud, [] { return settle(WorklogApiCalls::deleteLogWork("10001", "ABC-1", "adjustEstimate=auto")); },
             "DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", "adjustEstimate=auto", "", "", 204},
            {"delete, set to", cloud,
             [] { return settle(WorklogApiCalls::deleteLogWork("10001", "ABC-1", "adjustEstimate=new&newEstimate=1d 2h")); },
             "DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", "adjustEstimate=new&newEstimate=1d 2h", "", "", 204},
            {"delete, increase by", cloud,
             [] { return settle(WorklogApiCalls::deleteLogWork("10001", "ABC-1", "adjustEstimate=manual&increaseBy=30m")); },
             "DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", "adjustEstimate=manual&increaseBy=30m", "", "", 204},
            {"update with a new estimate", cloud,
             [] {
                 // The estimate text goes into the query and the JSON into the body. Neither may
                 // leak into the other, so the body is expected to hold just the three members
                 // given here.
                 return settle(WorklogApiCalls::updateLogWork(
                     "10001", "ABC-1", "adjustEstimate=new&newEstimate=3h",
                     worklogsParse(R"({"comment":"fixed","started":"2026-03-05T09:00:00.000+0000","timeSpentSeconds":5400})")));
             },
             "PUT", "/rest/api/2/issue/ABC-1/worklog/10001", "adjustEstimate=new&newEstimate=3h",
             R"({"comment":"fixed","started":"2026-03-05T09:00:00.000+0000","timeSpentSeconds":5400})"},
            {"update without parameters", cloud,
             [] { return settle(WorklogApiCalls::updateLogWork("10001", "ABC-1", "", worklogsParse(R"({"timeSpentSeconds":60})"))); },
             "PUT", "/rest/api/2/issue/ABC-1/worklog/10001", "", R"({"timeSpentSeconds":60})"},
        };
    }
    checkPins(pins);
    // The update body is JSON, not a form; a duration with a blank stays one value.
    const auto update = runPin(pins.at(5));
    EXPECT_EQ(update.header("content-type"), u"application/json"_qs);
    // Position 3 is the "delete, set to" row. Its blank must be sent as %20 while the ampersand
    // and the equals signs stay as they are, since those still separate adjustEstimate from
    // newEstimate.
    const auto setTo = runPin(pins.at(3));
    EXPECT_EQ(setTo.query, u"adjustEstimate=new&newEstimate=1d%202h"_qs);
}

TEST_F(WorklogApiCallsTest, resultsFollowTheReply)
{
    useAccount(false);
    // The endpoint takes the issue key before the worklog id, while deleteLogWork takes the
    // worklog id first. Both are plain text, so swapping them compiles and only shows in the path.
    EXPECT_EQ(getStringPresentation(WorkLogEndpoints::deleteWorkLog, u"https://jira.example.test"_qs, u"ABC-1"_qs,
                                    u"10001"_qs, u"adjustEstimate=leave"_qs),
              u"https://jira.example.test/rest/api/2/issue/ABC-1/worklog/10001?adjustEstimate=leave"_qs);
    // Worklog 10001 can be deleted and 10002 is refused, which lets one set of routes serve both
    // outcomes of the same call.
    jira.setRoutes({
        Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200,
                    R"({"startAt":0,"maxResults":20,"total":1,"worklogs":[{"id":"10001","timeSpentSeconds":3600}]})"),
        Route::json("GET", "/rest/api/2/issue/ABC-2/worklog", 404, R"({"errorMessages":["gone"]})"),
        Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", 204, ""),
        Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/10002", 403, R"({"errorMessages":["no"]})"),
        Route::json("PUT", "/rest/api/2/issue/ABC-1/worklog/10001", 400, R"({"errors":{"timeLogged":"bad"}})"),
    });
    EXPECT_TRUE(runTask(WorklogApiCalls::getIssueLogWorkHistory("ABC-1")).isRight());
    // A failed read is a left value that the caller can inspect, with no exception thrown.
    EXPECT_TRUE(runTask(WorklogApiCalls::getIssueLogWorkHistory("ABC-2")).isLeft());
    EXPECT_EQ(runTask(WorklogApiCalls::deleteLogWork("10001", "ABC-1", "adjustEstimate=auto")), 204);
    // A refused delete fails, so the caller's success branch does not run.
    EXPECT_THROW(runTask(WorklogApiCalls::deleteLogWork("10002", "ABC-1", "adjustEstimate=auto")), CallbackError);
    // An update does not throw on a 400. The response is handed back with its status, so unlike
    // with a delete, the caller has to check statusCode before taking the change as saved.
    const auto refused = runTask(WorklogApiCalls::updateLogWork("10001", "ABC-1", "", worklogsParse("{}")));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->statusCode, 400);
}

} // namespace

} // namespace worklogs_api_calls_test
