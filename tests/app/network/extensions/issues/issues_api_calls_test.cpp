// Issue, issue-details, edit-form and field-list calls against the fake site:
// the requests they send on Cloud and Data Center, and how replies become
// results.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/network/extensions/edit/edit_api_calls.h"
#include "app/network/extensions/fields/fields_api_calls.h"
#include "app/network/extensions/issue_details/issue_details_api_calls.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/issues/issues_endpoints.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

const char *kDefaultFields =
    R"(["reporter","attachment","id","key","duedate","summary","assignee","status","created","comment","issuetype","priority","watches","resolution","votes","project"])";

QByteArray searchBody(const char *tail)
{
    return QByteArray(R"({"jql":"project = ORV","maxResults":20,"fields":)") + kDefaultFields + tail;
}

json::JsonValue fieldsBody()
{
    return json::JsonValue::parse(R"({"fields":{"summary":"New title"}})").rightValue();
}

struct RequestCase {
    const char *name = nullptr;
    bool cloud{};
    std::function<QCoro::Task<>()> call;
    const char *method = nullptr;
    const char *path = nullptr;
    QString query{};   // raw, as sent
    QByteArray body{}; // JSON compared by value; empty: no body
};

class IssuesRequestTest : public FakeSiteTest, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(IssuesRequestTest, sendsThePinnedRequest)
{
    const RequestCase &c = GetParam();
    useSite(c.cloud);
    const auto r = only([&] { return c.call(); });
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.query, c.query);
    if (c.body.isEmpty()) {
        EXPECT_TRUE(r.body.isEmpty()) << r.body.toStdString();
    } else {
        EXPECT_TRUE(sameJson(r.body, c.body)) << r.body.toStdString();
    }
    EXPECT_EQ(r.header("authorization").value_or(QString()), QStringLiteral("Basic dXNlcjpzM2NyZXQ="));
}

const QString kPickerDc = QStringLiteral(
    "currentJQL=project%20in%20projectsWhereUserHasPermission%28%22Work%20on%20issues%22%29&query=a%20b%26c&showSubTaskParent=true&showSubTasks=true");
const QString kPickerCloud = QStringLiteral(
    "currentJQL=project%20in%20projectsWhereUserHasPermission(%22Work%20on%20issues%22)%20order%20by%20lastViewed%20DESC&showSubTasks=true&showSubTaskParent=true&query=a%20b%26c");

INSTANTIATE_TEST_SUITE_P(
    Calls, IssuesRequestTest,
    ::testing::Values(
        RequestCase{"searchDataCenterFirstPage", false,
                    [] { return sendOnly(IssuesApiCalls::getTasksList("IssueList", "project = ORV")); }, "POST",
                    "/rest/api/2/search", "", searchBody(R"(,"startAt":0})")},
        RequestCase{"searchDataCenterLaterPageWithFields", false,
                    [] {
                        return sendOnly(IssuesApiCalls::getTasksList("IssueList", "project = ORV",
                                                                     QStringList{"summary"}, 40));
                    },
                    "POST", "/rest/api/2/search", "",
                    R"({"jql":"project = ORV","maxResults":20,"fields":["summary"],"startAt":40})"},
        RequestCase{"searchCloudFirstPageHasNoToken", true,
                    [] { return sendOnly(IssuesApiCalls::getTasksList("IssueList", "project = ORV", std::nullopt, 40)); },
                    "POST", "/rest/api/3/search/jql", "", searchBody(R"(,"fieldsByKeys":false})")},
        RequestCase{"searchCloudNextPageSendsToken", true,
                    [] {
                        return sendOnly(IssuesApiCalls::getTasksList("IssueList", "project = ORV", std::nullopt,
                                                                     std::nullopt, QStringLiteral("tok-2")));
                    },
                    "POST", "/rest/api/3/search/jql", "",
                    searchBody(R"(,"fieldsByKeys":false,"nextPageToken":"tok-2"})")},
        RequestCase{"updateIssue", false,
                    [] { return sendOnly(IssuesApiCalls::updateIssue("ORV-7", fieldsBody(), "EditScreen")); }, "PUT",
                    "/rest/api/2/issue/ORV-7", "", R"({"fields":{"summary":"New title"}})"},
        RequestCase{"deleteIssue", false, [] { return sendOnly(IssuesApiCalls::deleteIssue("ORV-7")); }, "DELETE",
                    "/rest/api/2/issue/ORV-7", "deleteSubtasks=true", ""},
        RequestCase{"issueTypeIcon", false, [] { return sendOnly(IssuesApiCalls::getIssueTypeIcon("ORV-7")); }, "GET",
                    "/rest/api/2/issue/ORV-7", "fields=issuetype", ""},
        RequestCase{"internalIssues", false, [] { return sendOnly(IssuesApiCalls::getInternalIssues()); }, "GET",
                    "/rest/tempo-rest/2.0/issues/picker/internal", "issueType=internal&actionType=logTime", ""},
        RequestCase{"initialIssuesCloudAssigned", true,
                    [] { return sendOnly(IssuesApiCalls::getCloudInitialIssues(true, true, true)); }, "POST",
                    "/rest/api/3/search/jql", "",
                    R"({"fields":["issuetype","summary"],"jql":"assignee = currentUser() order by lastViewed","maxResults":25})"},
        RequestCase{"initialIssuesInternal", false,
                    [] { return sendOnly(IssuesApiCalls::getCloudInitialIssues(false, false, true)); }, "POST",
                    "/rest/api/3/search", "",
                    R"({"fields":["issuetype","summary"],"jql":"project in projectsWhereUserHasPermission(\"Work on issues\") AND issue.internal = \"TRUE\" order by lastViewed DESC","maxResults":25})"},
        RequestCase{"history", false, [] { return sendOnly(IssuesApiCalls::getHistoryOfIssue("ORV-7")); }, "GET",
                    "/rest/api/2/issue/ORV-7", "expand=changelog&updateHistory=true", ""},
        RequestCase{"issueId", false, [] { return sendOnly(IssuesApiCalls::getIssueId("10001")); }, "GET",
                    "/rest/api/2/issue/10001", "", ""},
        RequestCase{"pickerDataCenter", false,
                    [] { return sendOnly(IssuesApiCalls::logTimePlanTimeIssuePickerSearch("a b&c")); }, "GET",
                    "/rest/api/2/issue/picker", kPickerDc, ""},
        RequestCase{"pickerCloud", true,
                    [] { return sendOnly(IssuesApiCalls::logTimePlanTimeIssuePickerSearch("a b&c")); }, "GET",
                    "/rest/api/3/issue/picker", kPickerCloud, ""},
        RequestCase{"editFieldsOrder", false,
                    [] { return sendOnly(EditApiCalls::getEditIssueFieldsOrder("10001", "EditScreen")); }, "GET",
                    "/secure/QuickEditIssue!default.jspa", "issueId=10001&decorator=none", ""},
        RequestCase{"detailsDefaultExpand", false,
                    [] { return sendOnly(IssueDetailsApiCalls::getIssueDetails("ORV-7")); }, "GET",
                    "/rest/api/2/issue/ORV-7",
                    "expand=renderedFields,names,schema,operations,changelog&fields=*all&updateHistory=true&properties=*all",
                    ""},
        RequestCase{"detailsSortingDataCenter", false,
                    [] { return sendOnly(IssueDetailsApiCalls::getIssueSorting("ORV-7")); }, "POST",
                    "/plugins/servlet/orn/viewissuefields", "issueKey=ORV-7&screenType=view", ""},
        RequestCase{"sorters", true, [] { return sendOnly(FieldsApiCalls::fetchSorters()); }, "GET",
                    "/rest/api/2/field", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeSiteTest, updateIssueFailsWithTheReasonInWordsTheStatusAndTheFieldTexts)
{
    using Fields = QList<QPair<QString, QString>>;
    struct Case {
        int status;
        QByteArray body;
        QString text;
        Fields fields;
    } cases[] = {
        {400, R"({"errorMessages":[],"errors":{"summary":"You must specify a summary.","priority":"Bad"}})",
         "summary: You must specify a summary.\npriority: Bad",
         Fields{{"summary", "You must specify a summary."}, {"priority", "Bad"}}},
        {403, R"({"errorMessages":["No permission","Locked"],"errors":{}})", "No permission\nLocked", {}},
        {400, R"({"message":"odd"})", "odd", {}},
        {503, "<html>down</html>", "The site is unavailable for now (status 503, service unavailable). Wait a moment and try again.", {}},
    };
    for (const auto &c : cases) {
        jira.setRoutes({fake::Route::json("PUT", "/rest/api/2/issue/ORV-7", c.status, c.body)});
        try {
            runTask(IssuesApiCalls::updateIssue("ORV-7", fieldsBody(), "EditScreen"));
            ADD_FAILURE() << "no failure for " << c.body.toStdString();
        } catch (const CallbackError &e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.fieldErrors(), c.fields);
        }
    }
    jira.setRoutes({fake::Route::json("PUT", "/rest/api/2/issue/ORV-7", 204, "")});
    EXPECT_EQ(runTask(IssuesApiCalls::updateIssue("ORV-7", fieldsBody(), "EditScreen")), std::optional<int>(200));
}

TEST_F(FakeSiteTest, searchResultsErrorsAndTheRemovedSearchResource)
{
    jira.setRoutes({fake::Route::json("POST", "/rest/api/2/search", 200,
                                      R"({"startAt":0,"maxResults":20,"total":1,"issues":[{"id":"1","key":"ORV-1"}]})")});
    auto page = runTask(IssuesApiCalls::getTasksList("IssueList", "project = ORV"));
    ASSERT_TRUE(page && std::holds_alternative<responses::issue::IssueList>(*page));
    const auto &list = std::get<responses::issue::IssueList>(*page);
    ASSERT_EQ(list.issues.size(), 1);
    EXPECT_EQ(list.issues.first().key, QStringLiteral("ORV-1"));

    // A refused JQL reaches the caller as Jira's first message.
    jira.setRoutes({fake::Route::json("POST", "/rest/api/2/search", 400,
                                      R"({"errorMessages":["Field 'x' does not exist."],"errors":{}})")});
    page = runTask(IssuesApiCalls::getTasksList("IssueList", "x = 1"));
    ASSERT_TRUE(page && std::holds_alternative<QString>(*page));
    EXPECT_EQ(std::get<QString>(*page), QStringLiteral("Field 'x' does not exist."));

    // 410 Gone: the site removed the resource; the caller shows "update required".
    useSite(true);
    jira.setRoutes({fake::Route::json("POST", "/rest/api/3/search/jql", 410, R"({"errorMessages":["Gone"]})")});
    page = runTask(IssuesApiCalls::getTasksList("IssueList", "x = 1"));
    ASSERT_TRUE(page && std::holds_alternative<QString>(*page));
    EXPECT_EQ(std::get<QString>(*page), IssuesApiCalls::updateRequiredText());
    try {
        runTask(IssuesApiCalls::getCloudInitialIssues());
        ADD_FAILURE() << "a 410 must not pass as a result";
    } catch (const CallbackError &e) {
        EXPECT_EQ(e.text(), IssuesApiCalls::updateRequiredText());
    }
}

TEST_F(FakeSiteTest, keysThatAreNotIssueKeysNeverReachAPath)
{
    for (const QString bad : {"../../rest/api/2/myself", "ORV-1/comment", "ORV-1?x=1", "ORV-1\n", "", "-1", "ORV 1"}) {
        EXPECT_FALSE(isIssueKeyOrId(bad)) << bad.toStdString();
        EXPECT_THROW(runTask(IssuesApiCalls::deleteIssue(bad)), CallbackError);
        EXPECT_THROW(runTask(IssuesApiCalls::updateIssue(bad, fieldsBody(), "x")), CallbackError);
        EXPECT_THROW(runTask(EditApiCalls::getEditIssueFieldsOrder(bad, "x")), CallbackError);
        EXPECT_TRUE(runTask(IssueDetailsApiCalls::getIssueDetails(bad)).isLeft());
    }
    EXPECT_TRUE(jira.requests().isEmpty());
    for (const QString good : {"ORV-1", "a_b2-10", "10001"})
        EXPECT_TRUE(isIssueKeyOrId(good)) << good.toStdString();
}

TEST_F(FakeSiteTest, sortingOnCloudAnswersWithoutARequestAndHistoryFallsBackToEmpty)
{
    useSite(true);
    const auto sorting = runTask(IssueDetailsApiCalls::getIssueSorting("ORV-7"));
    ASSERT_TRUE(sorting.isLeft());
    EXPECT_EQ(sorting.leftValue(), (ErrorDataModel{505, "no sorting api for cloud instances"}));
    EXPECT_TRUE(jira.requests().isEmpty());

    // History: a failed request gives an empty history; a reply its objects.
    EXPECT_EQ(runTask(IssuesApiCalls::getHistoryOfIssue("ORV-7")), HistoryResponse::empty());
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/issue/ORV-7", 200,
                                      R"({"fields":{"summary":"s"},"changelog":{"total":0}})")});
    const auto history = runTask(IssuesApiCalls::getHistoryOfIssue("ORV-7"));
    EXPECT_EQ(history.fields, json::JsonValue::parse(R"({"summary":"s"})").rightValue());
    EXPECT_EQ(history.changelog, json::JsonValue::parse(R"({"total":0})").rightValue());

    // The icon of the issue type, and a failure when the body has none.
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/issue/ORV-7", 200,
                                      R"({"fields":{"issuetype":{"iconUrl":"https://x/icon.png"}}})")});
    EXPECT_EQ(runTask(IssuesApiCalls::getIssueTypeIcon("ORV-7")), QStringLiteral("https://x/icon.png"));
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/issue/ORV-7", 200, R"({"fields":{}})")});
    EXPECT_THROW(runTask(IssuesApiCalls::getIssueTypeIcon("ORV-7")), CallbackError);
}

TEST_F(FakeSiteTest, deleteIssueResolvesToTheReplyWhateverItsStatus)
{
    jira.setRoutes({fake::Route::json("DELETE", "/rest/api/2/issue/ORV-7", 204, "")});
    EXPECT_EQ(responseOf(runTask(IssuesApiCalls::deleteIssue("ORV-7"))).statusCode, 204);
    jira.setRoutes({fake::Route::json("DELETE", "/rest/api/2/issue/ORV-7", 403, R"({"errorMessages":["No"]})")});
    EXPECT_EQ(responseOf(runTask(IssuesApiCalls::deleteIssue("ORV-7"))).statusCode, 403);
}

} // namespace
