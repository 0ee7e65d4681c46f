// The create and edit forms' requests against the fake site: paths, queries,
// bodies, the family choice, and how refusals read.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/create/create_api_calls.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

class CreateApiCallsTest : public ExtensionsTest
{
};

TEST_F(CreateApiCallsTest, requestsArePinned)
{
    const QByteArray issue = R"({"fields": {"summary": "Printer on fire", "project": {"key": "OPS"}}})";
    checkRequests({
        {"projects with issue types", false, [] { run(CreateApiCalls::getProjectsTypesMetaData()); }, "GET",
         "/rest/api/2/issue/createmeta", {{"expand", "projects.issuetypes"}}, {}, R"({"projects": []})"},
        {"classic create metadata", true, [] { run(CreateApiCalls::getCreateMetaData("OPS", "10001")); }, "GET",
         "/rest/api/2/issue/createmeta",
         {{"projectKeys", "OPS"}, {"issuetypeIds", "10001"}, {"expand", "projects.issuetypes.fields"}}},
        {"Data Center 9 create metadata", false, [] { run(CreateApiCalls::getCreateMetaDataV9("OPS", "10001")); },
         "GET", "/rest/api/2/issue/createmeta/OPS/issuetypes/10001", {}, {}, R"({"values": []})"},
        {"field order of a sub-task", false,
         [] { run(CreateApiCalls::getCreateIssueFieldsOrder("10200", "10003", true, "10777")); }, "GET",
         "/secure/QuickCreateIssue!default.jspa",
         {{"decorator", "none"}, {"pid", "10200"}, {"issuetype", "10003"}, {"parentIssueId", "10777"}}},
        {"field order without a parent id", false,
         [] { run(CreateApiCalls::getCreateIssueFieldsOrder("10200", "10003", true, "")); }, "GET",
         "/secure/QuickCreateIssue!default.jspa", {{"decorator", "none"}, {"pid", "10200"}, {"issuetype", "10003"}}},
        {"parent id without the sub-task flag", false,
         [] { run(CreateApiCalls::getCreateIssueFieldsOrder("10200", "10003", false, "10777")); }, "GET",
         "/secure/QuickCreateIssue!default.jspa", {{"decorator", "none"}, {"pid", "10200"}, {"issuetype", "10003"}}},
        {"edit metadata", true, [] { run(CreateApiCalls::getEditMeta("ABC-12")); }, "GET",
         "/rest/api/2/issue/ABC-12/editmeta", {}, {}, R"({"fields": {}})"},
        {"create", false,
         [issue] { run(CreateApiCalls::createIssue(json::JsonValue::parse(issue).rightValue())); }, "POST",
         "/rest/api/2/issue", {}, issue, R"({"id": "10000", "key": "OPS-1"})", 201},
    });
}

TEST_F(CreateApiCallsTest, createSendsJsonHeadersAndReturnsTheCreatedIssue)
{
    useSite(false);
    answer("POST", "/rest/api/2/issue", 201, R"({"id": "10000", "key": "OPS-1", "self": "x"})");
    const auto created = runTask(CreateApiCalls::createIssue(parsed(R"({"fields": {}})")));
    EXPECT_EQ(created, parsed(R"({"id": "10000", "key": "OPS-1", "self": "x"})"));
    const auto r = requests().first();
    EXPECT_EQ(r.header("accept"), QStringLiteral("application/json"));
    EXPECT_EQ(r.header("content-type"), QStringLiteral("application/json"));
}

TEST_F(CreateApiCallsTest, refusedCreateNamesTheFieldErrorsBeforeTheMessages)
{
    struct Case {
        const char *name;
        QByteArray body;
        QString expected;
    } cases[] = {
        {"messages, then the field texts",
         R"({"errorMessages": ["Check the form"], "errors": {"summary": "You must specify a summary.", "priority": "bad"}})",
         "Check the form\nsummary: You must specify a summary.\npriority: bad"},
        {"messages when no field errors", R"({"errorMessages": ["No project", "No type"], "errors": {}})",
         "No project\nNo type"},
        {"neither: the status in words", R"({"errorMessages": [], "errors": {}})",
         "The site refused the request (status 400)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(true);
        jira->setRoutes({fake::Route::json("POST", "/rest/api/2/issue", 400, c.body)});
        EXPECT_EQ(failureOf(CreateApiCalls::createIssue(parsed("{}"))), c.expected);
    }
}

TEST_F(CreateApiCallsTest, metadataReadsAndFailures)
{
    useSite(false);
    answer("GET", "/rest/api/2/issue/createmeta/OPS/issuetypes/10001", 200,
           R"({"maxResults": 50, "values": [{"fieldId": "summary", "name": "Summary", "required": true}]})");
    answer("GET", "/rest/api/2/issue/ABC-12/editmeta", 200, R"({"fields": {"summary": {"name": "Summary"}}})");
    answer("GET", "/rest/api/2/issue/createmeta", 200, R"({"expand": "projects"})");

    const auto v9 = runTask(CreateApiCalls::getCreateMetaDataV9("OPS", "10001"));
    ASSERT_TRUE(v9.projects && v9.projects->size() == 1);
    EXPECT_EQ(v9.projects->first().key, QStringLiteral("OPS"));
    const auto &type = v9.projects->first().issuetypes->first();
    EXPECT_EQ(type.id, QStringLiteral("10001"));
    const auto fields = type.fields->toListV9();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields.first().fieldId, QStringLiteral("summary"));

    const auto edit = runTask(CreateApiCalls::getEditMeta("ABC-12"));
    ASSERT_TRUE(edit && edit->projects);
    EXPECT_EQ(edit->projects->first().key, QStringLiteral("ABC"));
    EXPECT_EQ(edit->projects->first().issuetypes->first().fields->toList().first().name, QStringLiteral("Summary"));

    EXPECT_FALSE(runTask(CreateApiCalls::getProjectsTypesMetaData()).has_value()) << "no \"projects\" in the body";

    // Errors: the edit metadata resolves to nothing, the others fail with the response's text.
    EXPECT_FALSE(runTask(CreateApiCalls::getEditMeta("ABC-99")).has_value());
    jira->setRoutes({});
    EXPECT_TRUE(failureOf(CreateApiCalls::getCreateMetaData("NOPE", "1")).startsWith("Error Error {"));
}

TEST(CreateFamilyChoice, dataCenterNineAndLaterTakeThePerIssueTypeFamily)
{
    struct Case {
        bool cloud;
        QList<int> version;
        bool v9;
    } cases[] = {
        {false, {8, 20, 1}, false}, {false, {9, 0, 0}, true}, {false, {10, 3}, true},
        {true, {1001, 0}, false},   {false, {}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CreateApiCalls::usesDataCenter9CreateMeta(c.cloud, c.version), c.v9);
}

} // namespace
