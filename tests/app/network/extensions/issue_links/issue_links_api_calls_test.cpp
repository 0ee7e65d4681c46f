// Issue links and the issue picker against the fake site.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/issue_links/issue_links_api_calls.h"
#include "app/network/extensions/issue_picker/issue_picker_api_calls.h"
#include "app/network/extensions/issue_picker/issue_picker_endpoints.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

class IssueLinksApiCallsTest : public ExtensionsTest
{
};

responses::issue_link_types::IssueLinkType blocks(bool withInward)
{
    responses::issue_link_types::IssueLinkType t;
    t.id = QStringLiteral("10000");
    t.name = QStringLiteral("Blocks");
    t.outward = QStringLiteral("blocks");
    if (withInward)
        t.inward = QStringLiteral("is blocked by");
    return t;
}

responses::issue_link_types::IssueLinkTypeResponse direction(bool inward)
{
    return {QStringLiteral("10000"), QStringLiteral("blocks"), inward};
}

const QString kCloudJql = QStringLiteral(
    "project IN projectsWhereUserHasPermission(\"Link Issues\") AND (resolution = Unresolved OR statusCategory != "
    "Done) ORDER BY priority DESC, updated DESC");

TEST_F(IssueLinksApiCallsTest, requestsArePinned)
{
    const QByteArray link = R"({"type": {"id": "10000"}, "inwardIssue": {"key": "OPS-1"}, "outwardIssue": {"key": "OPS-2"}})";
    const QByteArray reversed =
        R"({"type": {"id": "10000"}, "inwardIssue": {"key": "OPS-2"}, "outwardIssue": {"key": "OPS-1"}})";
    checkRequests({
        {"link types", true, [] { run(IssueLinksApiCalls::getIssueLinkTypes()); }, "GET", "/rest/api/2/issueLinkType",
         {}, {}, R"({"issueLinkTypes": []})"},
        {"link types for the field", false, [] { run(IssueLinksApiCalls::fetchIssueLinkTypes()); }, "GET",
         "/rest/api/2/issueLinkType", {}, {}, R"({"issueLinkTypes": []})"},
        // picked OPS-1, current OPS-2
        {"link with an inward phrase: picked issue inward", true,
         [] { run(IssueLinksApiCalls::linkIssue(blocks(true), "OPS-1", "OPS-2")); }, "POST", "/rest/api/2/issueLink",
         {}, link, "", 201},
        {"link without an inward phrase: current issue inward", false,
         [] { run(IssueLinksApiCalls::linkIssue(blocks(false), "OPS-1", "OPS-2")); }, "POST", "/rest/api/2/issueLink",
         {}, reversed, "", 201},
        // other OPS-1, issue OPS-2
        {"field link, inward", false,
         [] { run(IssueLinksApiCalls::linkIssues(direction(true), "OPS-1", "OPS-2", QStringLiteral("Edit"))); }, "POST",
         "/rest/api/2/issueLink", {}, link, "", 201},
        {"field link, outward", true,
         [] { run(IssueLinksApiCalls::linkIssues(direction(false), "OPS-1", "OPS-2", std::nullopt)); }, "POST",
         "/rest/api/2/issueLink", {}, reversed, "", 201},
        {"delete link", true, [] { run(IssueLinksApiCalls::deleteIssueLink("10321")); }, "DELETE",
         "/rest/api/2/issueLink/10321", {}, {}, "", 204},
        {"picker, Cloud", true, [] { run(IssuePickerApiCalls::getIssuePicker("OPS-2", "printer & fire")); }, "GET",
         "/rest/api/2/issue/picker",
         {{"currentProjectId", ""},
          {"showSubTaskParent", "true"},
          {"showSubTasks", "true"},
          {"currentIssueKey", "OPS-2"},
          {"currentJQL", kCloudJql},
          {"query", "printer & fire"}},
         {}, R"({"sections": []})"},
        {"picker, Data Center: no JQL", false, [] { run(IssuePickerApiCalls::getIssuePicker("OPS-2", "print")); },
         "GET", "/rest/api/2/issue/picker",
         {{"currentProjectId", ""},
          {"showSubTaskParent", "true"},
          {"showSubTasks", "true"},
          {"currentIssueKey", "OPS-2"},
          {"query", "print"}},
         {}, R"({"sections": []})"},
    });
}

TEST_F(IssueLinksApiCallsTest, fieldDirectionsListOutwardFirstAndOneForSymmetricTypes)
{
    useSite(false);
    answer("GET", "/rest/api/2/issueLinkType", 200,
           R"({"issueLinkTypes": [{"id": "1", "name": "Blocks", "inward": "is blocked by", "outward": "blocks"},
                                  {"id": "2", "name": "Relates", "inward": "relates to", "outward": "relates to"}]})");
    const auto list = runTask(IssueLinksApiCalls::fetchIssueLinkTypes());
    const QList<responses::issue_link_types::IssueLinkTypeResponse> expected{
        {QStringLiteral("1"), QStringLiteral("blocks"), false},
        {QStringLiteral("1"), QStringLiteral("is blocked by"), true},
        {QStringLiteral("2"), QStringLiteral("relates to"), true}};
    EXPECT_EQ(list, expected);

    jira->setRoutes({});
    EXPECT_TRUE(runTask(IssueLinksApiCalls::fetchIssueLinkTypes()).isEmpty()) << "an error gives an empty list";
}

TEST_F(IssueLinksApiCallsTest, fieldLinkReportsAStatusOrTheRefusalsFirstMessage)
{
    useSite(true);
    answer("POST", "/rest/api/2/issueLink", 404,
           R"({"errorMessages": ["No issue OPS-9", "second"], "errors": {}})");
    const auto refused = runTask(IssueLinksApiCalls::linkIssues(direction(true), "OPS-9", "OPS-2", std::nullopt));
    ASSERT_TRUE(std::holds_alternative<QString>(refused));
    EXPECT_EQ(std::get<QString>(refused), QStringLiteral("No issue OPS-9"));

    jira->setRoutes({fake::Route::json("POST", "/rest/api/2/issueLink", 201, "")});
    const auto linked = runTask(IssueLinksApiCalls::linkIssues(direction(true), "OPS-1", "OPS-2", std::nullopt));
    ASSERT_TRUE(std::holds_alternative<int>(linked));
    EXPECT_EQ(std::get<int>(linked), 201);
}

TEST_F(IssueLinksApiCallsTest, pickerReadsSections)
{
    useSite(false);
    answer("GET", "/rest/api/2/issue/picker", 200,
           R"({"sections": [{"label": "History Search", "id": "hs", "issues": [{"key": "OPS-1", "summary": "Fire"}]}]})");
    const auto picker = runTask(IssuePickerApiCalls::getIssuePicker("OPS-2", "fire"));
    ASSERT_TRUE(picker.isRight()) << picker.leftValue().message.toStdString();
    EXPECT_EQ(picker.rightValue(), responses::issue_picker::IssuePicker::fromJson(
                                       parsed(R"({"sections": [{"label": "History Search", "id": "hs",
                                                  "issues": [{"key": "OPS-1", "summary": "Fire"}]}]})")
                                           .node()));
}

} // namespace
