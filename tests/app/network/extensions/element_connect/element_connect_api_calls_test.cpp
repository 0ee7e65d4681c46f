// Elements Connect and Insight calls.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/element_connect/element_connect_api_calls.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

json::JsonValue elementConnectParse(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

class ElementConnectApiCallsTest : public RequestPinTest
{
};

TEST_F(ElementConnectApiCallsTest, requestsArePinned)
{
    const QList<RequestPin> pins = {
        {"configuration of two fields", false,
         [] { return settle(ElementConnectApiCalls::getConfiguration("&fieldId=customfield_1&fieldId=customfield_2")); },
         "GET", "/rest/nfeed/3.0/nFeed/field/input/configuration",
         "viewType=EDIT&fieldId=customfield_1&fieldId=customfield_2", "", "[]"},
        {"options with typed text", true,
         [] { return settle(ElementConnectApiCalls::getOptions(elementConnectParse(R"({"fieldId":"customfield_1","userInput":"lap"})"), "SelectField")); },
         "POST", "/rest/nfeed/3.0/nFeed/field/input/options", "", R"({"fieldId":"customfield_1","userInput":"lap"})"},
        {"insight field data", false, [] { return settle(ElementConnectApiCalls::getInsightFieldsData("PRJ-1")); }, "POST",
         "/rest/graphql/1", "", nullptr},
        {"insight object, Data Center", false, [] { return settle(ElementConnectApiCalls::getInsightNew("ITSM-42")); },
         "GET", "/rest/insight/1.0/object/ITSM-42", "", ""},
    };
    checkPins(pins);
    const auto graph = json::JsonValue::parse(runPin(pins.at(2)).body).rightValue();
    EXPECT_EQ(graph, ElementConnectApiCalls::insightFieldsQuery(u"PRJ-1"_qs));
    const QString query = graph.node().text("query");
    EXPECT_TRUE(query.contains(u"screen: \"view\")"_qs)) << query.toStdString();
    EXPECT_EQ(graph.node().object("variables", [](const json::Node &n) { return n.text("issueKey"); }), u"PRJ-1"_qs);
}

TEST_F(ElementConnectApiCallsTest, cloudInsightObjectsFailClearlyWithoutARequest)
{
    useAccount(true);
    const auto r = runTask(ElementConnectApiCalls::getInsightNew("ITSM-42"));
    ASSERT_TRUE(r.isLeft());
    EXPECT_EQ(r.leftValue().message, ElementConnectApiCalls::kInsightNotOnCloud);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(ElementConnectApiCallsTest, repliesAndFailures)
{
    useAccount(false);
    jira.setRoutes({
        Route::json("GET", "/rest/nfeed/3.0/nFeed/field/input/configuration", 200,
                    R"([{"customFieldId":"customfield_1","isMultiple":true},{"customFieldId":"customfield_2"}])"),
        Route::json("POST", "/rest/nfeed/3.0/nFeed/field/input/options", 500, "{}"),
        Route::json("POST", "/rest/graphql/1", 400, R"({"errors":[]})"),
    });
    const auto configs = runTask(ElementConnectApiCalls::getConfiguration("&fieldId=customfield_1"));
    ASSERT_EQ(configs.size(), 2);
    EXPECT_EQ(configs.at(0).isMultiple, true);
    EXPECT_EQ(configs.at(1).customFieldId, u"customfield_2"_qs);
    EXPECT_THROW(runTask(ElementConnectApiCalls::getOptions(elementConnectParse("{}"), "SelectField")), CallbackError);
    const auto data = runTask(ElementConnectApiCalls::getInsightFieldsData("PRJ-1"));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->statusCode, 400);

    jira.setRoutes({Route::json("GET", "/rest/nfeed/3.0/nFeed/field/input/configuration", 403, "{}")});
    EXPECT_THROW(runTask(ElementConnectApiCalls::getConfiguration("&fieldId=customfield_1")), CallbackError);
}

} // namespace
