// The search-sheet calls: they send the URL the sheet built and pick the
// entries out of the reply.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/network/extensions/search/search_api_calls.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

json::JsonValue searchParsed(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

struct PickCase {
    const char *name;
    const char *method;
    QByteArray body;
    std::function<QCoro::Task<std::optional<json::JsonValue>>(QString url)> call;
    const char *picked; // JSON; nullptr: nothing
};

class SearchPickTest : public FakeSiteTest, public ::testing::WithParamInterface<PickCase>
{
};

TEST_P(SearchPickTest, picksTheEntriesOutOfTheReply)
{
    const auto &c = GetParam();
    jira.setRoutes({fake::Route::json(c.method, "/rest/sheet", 200, c.body)});
    const auto out = runTask(c.call(jira.httpUrl() + "/rest/sheet?query=mi"));
    if (!c.picked) {
        EXPECT_FALSE(out.has_value());
    } else {
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, searchParsed(c.picked)) << out->serialize().toStdString();
    }
    const auto requests = jira.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, c.method);
    EXPECT_EQ(requests.first().query, QStringLiteral("query=mi"));
    EXPECT_TRUE(requests.first().hasHeader("authorization"));
}

auto users = [](QString url) { return SearchApiCalls::searchUsersInBottomSheet(url); };
auto groups = [](QString url) { return SearchApiCalls::searchGroupsInBottomSheet(url); };
auto other = [](QString url) { return SearchApiCalls::searchOtherFieldInBottomSheet(url); };
auto insight = [](QString url) { return SearchApiCalls::searchInsightInBottomSheet("Insight", url, searchParsed(R"({"q":"mi"})")); };
auto vlinks = [](QString url) { return SearchApiCalls::searchVlinksInBottomSheet("Vlinks", url, searchParsed("{}")); };

INSTANTIATE_TEST_SUITE_P(
    Sheets, SearchPickTest,
    ::testing::Values(
        PickCase{"usersPlainList", "GET", R"([{"accountId":"1"}])", users, R"([{"accountId":"1"}])"},
        PickCase{"usersPickerUsers", "GET", R"({"users":[{"name":"mia"}],"suggestions":[1]})", users, R"([{"name":"mia"}])"},
        PickCase{"usersOnlySuggestions", "GET", R"({"suggestions":[{"name":"mia"}]})", users, R"([{"name":"mia"}])"},
        PickCase{"usersSections", "GET", R"({"sections":[{"id":"s"}]})", users, R"([{"id":"s"}])"},
        PickCase{"groupsNested", "GET", R"({"groups":{"groups":[{"name":"dev"}]},"suggestions":[]})", groups,
                 R"([{"name":"dev"}])"},
        PickCase{"groupsFallBackToSuggestions", "GET", R"({"suggestions":[{"name":"dev"}]})", groups,
                 R"([{"name":"dev"}])"},
        PickCase{"otherField", "GET", R"({"results":[{"id":"1"}]})", other, R"([{"id":"1"}])"},
        PickCase{"otherFieldWithoutResults", "GET", R"({"total":0})", other, nullptr},
        PickCase{"insightObjectsFirst", "POST", R"({"results":[2],"objects":[1]})", insight, "[1]"},
        PickCase{"insightResults", "POST", R"({"results":[2]})", insight, "[2]"},
        PickCase{"vlinksIssues", "POST", R"({"issues":[{"key":"A-1"}]})", vlinks, R"([{"key":"A-1"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeSiteTest, sheetSearchesHandTheirEntriesOnOrFailWithTheFailureText)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/users", 200, R"({"users":[{"name":"mia"}]})"),
                    fake::Route::json("GET", "/rest/plain", 200, R"({"values":[1]})"),
                    fake::Route::json("POST", "/rest/assets", 200, R"([])"),
                    fake::Route::json("POST", "/rest/bad-assets", 200, R"([1])")});
    QList<json::JsonValue> seen;
    auto record = [&seen](const json::JsonValue &v) { seen << v; };
    runTask(SearchApiCalls::searchInBottomSheet(jira.httpUrl() + "/rest/users", record, "Sheet"));
    runTask(SearchApiCalls::searchInBottomSheet(jira.httpUrl() + "/rest/plain", record, "Sheet"));
    runTask(SearchApiCalls::searchInBottomSheetMethodPost(jira.httpUrl() + "/rest/assets", true, record, searchParsed("{}"), "Sheet"));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], searchParsed(R"([{"name":"mia"}])"));
    EXPECT_EQ(seen[1], searchParsed(R"({"values":[1]})"));
    EXPECT_EQ(seen[2], searchParsed("[]"));

    // An Assets reply that is not a list of objects fails instead of passing on.
    EXPECT_THROW(runTask(SearchApiCalls::searchInBottomSheetMethodPost(jira.httpUrl() + "/rest/bad-assets", true, record,
                                                                       searchParsed("{}"), "Sheet")),
                 CallbackError);
    EXPECT_EQ(seen.size(), 3);

    try {
        runTask(SearchApiCalls::searchGroupsInBottomSheet(jira.httpUrl() + "/rest/missing"));
        ADD_FAILURE() << "a 404 passed";
    } catch (const CallbackError &e) {
        EXPECT_TRUE(e.text().startsWith("Error Error ")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("No route for /rest/missing")) << e.text().toStdString();
    }
}

} // namespace
