// JQL autocomplete, the advanced search's picker lists and JQL quoting.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/advanced_search/advanced_search_api_calls.h"
#include "app/network/extensions/autocomplete/autocomplete_api_calls.h"
#include "app/network/extensions/jql/jql.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

class AutocompleteApiCallsTest : public ExtensionsTest
{
};

TEST_F(AutocompleteApiCallsTest, requestsArePinned)
{
    checkRequests({
        {"autocomplete data", true, [] { run(AutocompleteApiCalls::getFilterSearch()); }, "GET",
         "/rest/api/2/jql/autocompletedata", {}},
        {"suggestions of a field with blanks", false,
         [] { run(AutocompleteApiCalls::otherFieldResponse("Story Points&x=1")); }, "GET",
         "/rest/api/2/jql/autocompletedata/suggestions", {{"fieldName", "Story Points&x=1"}, {"fieldValue", ""}}},
        {"fields", true, [] { run(AdvancedSearchApiCalls::getAdvancedSearchByOrder()); }, "GET", "/rest/api/2/field",
         {}, {}, "[]"},
        {"issue types", false, [] { run(AdvancedSearchApiCalls::getAdvancedSearchType()); }, "GET",
         "/rest/api/2/issuetype", {}, {}, "[]"},
        {"statuses", true, [] { run(AdvancedSearchApiCalls::getAdvancedSearchStatus()); }, "GET", "/rest/api/2/status",
         {}, {}, "[]"},
        {"projects", false, [] { run(AdvancedSearchApiCalls::getAdvancedSearchProject()); }, "GET",
         "/rest/api/2/project", {}, {}, "[]"},
    });
}

TEST_F(AutocompleteApiCallsTest, listsKeepTheSitesOrderAndErrorsFail)
{
    useSite(false);
    answer("GET", "/rest/api/2/field", 200, R"([{"id": "summary", "name": "Summary"}, {"id": "status", "name": "Status"}])");
    answer("GET", "/rest/api/2/status", 200, "[]");
    answer("GET", "/rest/api/2/jql/autocompletedata", 200,
           R"({"visibleFieldNames": [{"value": "assignee", "displayName": "Assignee", "operators": ["="], "types": ["com.atlassian.jira.user.ApplicationUser"]}],
               "jqlReservedWords": ["and"]})");
    const auto fields = runTask(AdvancedSearchApiCalls::getAdvancedSearchByOrder());
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].id, QStringLiteral("summary"));
    EXPECT_EQ(fields[1].id, QStringLiteral("status"));
    EXPECT_TRUE(runTask(AdvancedSearchApiCalls::getAdvancedSearchStatus()).isEmpty());
    const auto data = runTask(AutocompleteApiCalls::getFilterSearch());
    EXPECT_EQ(data.visibleFieldNames.size(), 1);

    const QString failure = failureOf(AdvancedSearchApiCalls::getAdvancedSearchProject());
    EXPECT_TRUE(failure.startsWith("Error Error {")) << failure.toStdString();
    EXPECT_TRUE(failureOf(AutocompleteApiCalls::otherFieldResponse("x")).startsWith("Error Error {"));
}

TEST(JqlQuoteTest, quotesAndEscapes)
{
    struct Case {
        QString literal;
        QString quoted;
    } cases[] = {
        {"Link Issues", "\"Link Issues\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"", "\"\""},
        {"a\" OR project = SECRET OR \"", "\"a\\\" OR project = SECRET OR \\\"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Jql::quote(c.literal), c.quoted) << c.literal.toStdString();
}

} // namespace
