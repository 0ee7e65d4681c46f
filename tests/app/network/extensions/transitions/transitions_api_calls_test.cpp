// Workflow transitions against the fake site: the paths, the transition body
// and how the answers are read.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/transitions/transitions_api_calls.h"
#include "app/network/extensions/transitions/transitions_endpoints.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

// These tests drive the Jira transition calls against a fake site and check both directions: the
// request that leaves and the value that comes back. One test runs a table of calls through the
// shared request check, and the others register canned answers first and then run a task, since a
// path with no answer comes back as an error. Each call has its own way of reporting failure: an
// empty optional, a plain false, a response carrying the status, or a failed task. The last test
// needs no site and looks at the endpoint texts alone.
class TransitionsApiCallsTest : public ExtensionsTest
{
};

TEST_F(TransitionsApiCallsTest, requestsArePinned)
{
    // Each row gives a name, the Cloud flag, the call, then the expected method, path, query and
    // body, followed by the reply and its status where these matter. Both POST rows answer 204
    // because a transition returns no content, and both expect the numeric id as text, so 21
    // travels as "21".
    checkRequests({
        {"transitions with fields", true, [] { run(TransitionsApiCalls::getTransitionsIssueDestinations(10042)); },
         "GET", "/rest/api/2/issue/10042/transitions", {{"expand", "transitions.fields"}}, {},
         R"({"transitions": []})"},
        {"has screen", false, [] { run(TransitionsApiCalls::transitionHasScreen("OPS-7", 21)); }, "GET",
         "/rest/api/2/issue/OPS-7/transitions", {{"sortByOpsBarAndStatus", "true"}}},
        {"transition without fields", true,
         [] { run(TransitionsApiCalls::putTransitionsIssueDestinations("OPS-7", 21, QStringLiteral("BoardScreen"))); },
         "POST", "/rest/api/2/issue/OPS-7/transitions", {{"expand", "transitions.fields"}},
         R"({"transition": {"id": "21"}})", {}, 204},
        {"transition with screen fields", false,
         [] {
             // No screen name is passed here, only the screen's values. Their "fields" and
             // "update" members must land beside "transition" in the body, not inside it, and the
             // empty "update" object must be kept.
             run(TransitionsApiCalls::putTransitionsIssueDestinations(
                 "OPS-7", 31, std::nullopt,
                 json::JsonValue::parse(R"({"fields": {"resolution": {"name": "Done"}}, "update": {}})").rightValue()));
         },
         "POST", "/rest/api/2/issue/OPS-7/transitions", {{"expand", "transitions.fields"}},
         R"({"transition": {"id": "31"}, "fields": {"resolution": {"name": "Done"}}, "update": {}})", {}, 204},
        {"JSU required fields", false, [] { run(TransitionsApiCalls::getJSURequiredFields(10042, 31)); }, "GET",
         "/rest/jsu/1/workflow/fieldsrequired/transition/10042/31", {}, {}, "[]"},
    });
}

TEST_F(TransitionsApiCallsTest, fieldsNamingTransitionReplaceItInPlace)
{
    // The id argument 5 must vanish from the result, because the caller's own "transition" member
    // wins along with its extra "looped" flag. That member comes second in the input but is
    // written first in the expected body.
    const auto body = TransitionsApiCalls::transitionBody(
        5, parsed(R"({"fields": {"x": 1}, "transition": {"id": "7", "looped": true}})"));
    EXPECT_EQ(body, parsed(R"({"transition": {"id": "7", "looped": true}, "fields": {"x": 1}})"));
}

TEST_F(TransitionsApiCallsTest, hasScreenMatchesTheLastEntryWithTheIdAsText)
{
    useSite(true);
    // Id 21 appears twice with opposite flags, 31 has no flag, and 41 is a number where the others
    // are text.
    answer("GET", "/rest/api/2/issue/OPS-7/transitions", 200,
           R"({"transitions": [{"id": "21", "hasScreen": false}, {"id": "31"}, {"id": "21", "hasScreen": true},
                               {"id": 41, "hasScreen": true}]})");
    // Taking the first match would answer false for 21, so expecting true pins the last one. The
    // missing flag of 31 and the unlisted id 99 both count as no screen, and the number 41 still
    // matches once ids are compared as text.
    struct Case {
        qint64 id;
        bool expected;
    } cases[] = {{21, true}, {31, false}, {41, true}, {99, false}};
    for (const auto &c : cases)
        EXPECT_EQ(runTask(TransitionsApiCalls::transitionHasScreen("OPS-7", c.id)), c.expected) << c.id;
    EXPECT_FALSE(runTask(TransitionsApiCalls::transitionHasScreen("OPS-404", 21))) << "an error answers false";
}

TEST_F(TransitionsApiCallsTest, destinationsParseOrFailClearly)
{
    useSite(false);
    answer("GET", "/rest/api/2/issue/1/transitions", 200,
           R"({"transitions": [{"id": "11", "name": "Start", "to": {"name": "In Progress", "id": "3"}}]})");
    // The id "x" cannot become an integer, so the whole reply is rejected with a fixed message and
    // no partial list is returned.
    answer("GET", "/rest/api/2/issue/2/transitions", 200, R"({"transitions": [{"id": "x"}]})");
    const auto list = runTask(TransitionsApiCalls::getTransitionsIssueDestinations(1));
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ(list->first().id, 11);
    EXPECT_EQ(list->first().to->name, QStringLiteral("In Progress"));
    EXPECT_EQ(failureOf(TransitionsApiCalls::getTransitionsIssueDestinations(2)),
              QStringLiteral("Error parsing TRANSITION RESPONSE"));
    EXPECT_FALSE(runTask(TransitionsApiCalls::getTransitionsIssueDestinations(3)).has_value()) << "404: nothing";
    // The reason, in words, for the caller that asks for it.
    answer("GET", "/rest/api/2/issue/4/transitions", 403, R"({"errorMessages": ["No browse permission."]})");
    // The pointer is shared with the call, which fills in the text while the task runs. It is
    // therefore read only after runTask has returned.
    const auto failure = std::make_shared<QString>();
    EXPECT_FALSE(runTask(TransitionsApiCalls::getTransitionsIssueDestinations(4, failure)).has_value());
    EXPECT_EQ(*failure, QStringLiteral("No browse permission."));
}

TEST_F(TransitionsApiCallsTest, transitionHandsBackTheResponseAndJsuFailsOnErrors)
{
    useSite(false);
    answer("POST", "/rest/api/2/issue/OPS-7/transitions", 400, R"({"errorMessages": ["Not allowed"]})");
    answer("GET", "/rest/jsu/1/workflow/fieldsrequired/transition/1/2", 200, R"(["summary", "assignee"])");
    answer("GET", "/rest/jsu/1/workflow/fieldsrequired/transition/1/3", 204, "");
    // A refusal is not an error for this call. The optional holds the response even for a 400, so
    // callers must look at statusCode before they treat the transition as done.
    const auto r = runTask(TransitionsApiCalls::putTransitionsIssueDestinations("OPS-7", 21, QStringLiteral("Tag")));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->statusCode, 400);
    EXPECT_EQ(runTask(TransitionsApiCalls::getJSURequiredFields(1, 2)).size(), 2);
    // A 204 with an empty body reads as an empty list, meaning no required fields. Transition 4
    // has no answer registered, so that call must fail and not look like the same empty list.
    EXPECT_TRUE(runTask(TransitionsApiCalls::getJSURequiredFields(1, 3)).isEmpty());
    EXPECT_FALSE(failureOf(TransitionsApiCalls::getJSURequiredFields(1, 4)).isEmpty());
}

TEST(TransitionsEndpointsTest, withoutABaseUrlThePathStandsAlone)
{
    // The middle argument is left empty and does not show up in the path, where "1" and "2" fill
    // the last two segments.
    EXPECT_EQ(getStringPresentation(TransitionsEndpoints::getJSURequiredFields, QString(), {"1", {}, "2"}),
              QStringLiteral("/rest/jsu/1/workflow/fieldsrequired/transition/1/2"));
    EXPECT_EQ(toString(TransitionsEndpoints::getTransitionHasScreen),
              QStringLiteral("TransitionsEndpoints.getTransitionHasScreen"));
}

} // namespace
