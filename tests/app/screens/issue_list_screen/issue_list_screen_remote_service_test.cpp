// The issue search service against the fake site: the search body on Cloud
// and Data Center, Jira's refusals, the delete rule, and the project key a
// JQL names.

#include "app/screens/issue_list_screen/data/issue_list_screen_remote_service.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/issue_list_screen/issue_pages.h"

#include <gtest/gtest.h>

namespace issue_list_screen_remote_service_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_list;
using namespace Qt::Literals::StringLiterals;

namespace {

class IssueSearchService : public FakeSiteTest
{
protected:
    IssueListScreenRemoteService::SearchResult search(QString jql, std::optional<QString> token, qint64 startAt)
    {
        jira.clearRequests();
        return runTask(IssueListScreenRemoteService::getIssues(jql, std::nullopt, token, startAt),
                       std::chrono::seconds(20));
    }
    QJsonObject sentBody() { return QJsonDocument::fromJson(jira.onlyRequest().body).object(); }
};

} // namespace

TEST_F(IssueSearchService, cloudPagesByTokenAndLeavesTheTokenOutOfTheFirstPage)
{
    useSite(true);
    jira.setRoutes(cloudSearch(45, u"project = DEMO"_s));

    const auto first = search(u"project = DEMO"_s, std::nullopt, 0);
    ASSERT_TRUE(first.isRight()) << first.leftValue().message.toStdString();
    const QJsonObject body = sentBody();
    EXPECT_EQ(jira.onlyRequest().path, u"/rest/api/3/search/jql"_s);
    EXPECT_FALSE(body.contains("nextPageToken"));
    EXPECT_FALSE(body.contains("startAt"));
    EXPECT_EQ(body.value("fieldsByKeys"), QJsonValue(false));
    EXPECT_EQ(body.value("maxResults").toInt(), 20);
    EXPECT_EQ(body.value("fields").toArray().size(), 16);
    EXPECT_EQ(first.rightValue().nextPageToken, u"t1"_s);
    EXPECT_FALSE(first.rightValue().total);

    const auto second = search(u"project = DEMO"_s, u"t1"_s, 20);
    ASSERT_TRUE(second.isRight());
    EXPECT_EQ(sentBody().value("nextPageToken").toString(), u"t1"_s);
    EXPECT_FALSE(sentBody().contains("startAt"));
    EXPECT_EQ(second.rightValue().issues.first().key, u"DEMO-21"_s);
}

TEST_F(IssueSearchService, dataCenterPagesByStartAtOnly)
{
    jira.setRoutes(dcSearch(45, u"project = DEMO"_s));
    const auto third = search(u"project = DEMO"_s, u"ignored"_s, 40);
    ASSERT_TRUE(third.isRight());
    const QJsonObject body = sentBody();
    EXPECT_EQ(jira.onlyRequest().path, u"/rest/api/2/search"_s);
    EXPECT_EQ(body.value("startAt").toInt(), 40);
    EXPECT_FALSE(body.contains("nextPageToken"));
    EXPECT_FALSE(body.contains("fieldsByKeys"));
    EXPECT_FALSE(body.contains("expand"));
    EXPECT_EQ(third.rightValue().issues.size(), 5);
    EXPECT_EQ(third.rightValue().total, 45);
}

TEST_F(IssueSearchService, refusalsCarryJiraMessageOrStatus500)
{
    struct Case {
        int status;
        QByteArray body;
        int expectedStatus;
        QString expectedMessage;
    };
    const QList<Case> cases{
        {400, R"({"errorMessages":["Error in the JQL Query: Expecting ')' but got the end of the query."],"errors":{}})",
         500, u"Error in the JQL Query: Expecting ')' but got the end of the query."_s},
        {401, R"({"errorMessages":["You are not logged in"],"statusCode":401})", 401, u"You are not logged in"_s},
        {503, R"({"errorMessages":["down"]})", 500, QString()},
    };
    for (const auto &c : cases) {
        jira.setRoutes({fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, c.status, c.body)});
        const auto result = search(u"project = DEMO AND ("_s, std::nullopt, 0);
        ASSERT_TRUE(result.isLeft()) << c.status;
        EXPECT_EQ(result.leftValue().statusCode, c.expectedStatus) << c.status;
        if (!c.expectedMessage.isEmpty())
            EXPECT_EQ(result.leftValue().message, c.expectedMessage) << c.status;
        else
            EXPECT_FALSE(result.leftValue().message.isEmpty()) << c.status;
    }
}

TEST_F(IssueSearchService, deleteSucceedsOnlyOn204)
{
    const QString path = u"/rest/api/2/issue/DEMO-7"_s;
    jira.setRoutes({fake::Route::json(u"DELETE"_s, path, 200, "{}")});
    auto refused = runTask(IssueListScreenRemoteService::deleteIssue(u"DEMO-7"_s), std::chrono::seconds(20));
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.leftValue().statusCode, 500);
    EXPECT_EQ(jira.onlyRequest().queryValue(u"deleteSubtasks"_s), u"true"_s);

    jira.setRoutes({fake::Route::json(u"DELETE"_s, path, 204, "")});
    EXPECT_TRUE(runTask(IssueListScreenRemoteService::deleteIssue(u"DEMO-7"_s), std::chrono::seconds(20)).isRight());

    jira.setRoutes({fake::Route::json(u"DELETE"_s, path, 403, R"({"errorMessages":["No permission"]})")});
    auto forbidden = runTask(IssueListScreenRemoteService::deleteIssue(u"DEMO-7"_s), std::chrono::seconds(20));
    ASSERT_TRUE(forbidden.isLeft());
    EXPECT_EQ(forbidden.leftValue().message, u"No permission"_s);
}

TEST(ExtractProject, firstBareKeyWinsOverAnEarlierQuotedName)
{
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {u"project = ABC AND status = Done"_s, u"ABC"_s},
        {u"PROJECT=abc-1"_s, u"abc-1"_s},
        {u"project = 'Service Desk'"_s, u"Service Desk"_s},
        {u"project in (A, B)"_s, std::nullopt},
        {u"project = \"ABC\""_s, u"ABC"_s},
        {u"project = \"A\\\"B\" OR project = 'Q'"_s, u"Q"_s},
        {u"project = \"A\\\"B\""_s, u"A\"B"_s},
        {u"project = 'My Team' OR project = OPS"_s, u"OPS"_s},
        {u"assignee = currentUser()"_s, std::nullopt},
    };
    for (const auto &[jql, key] : cases)
        EXPECT_EQ(extractProject(jql), key) << jql.toStdString();
}

} // namespace issue_list_screen_remote_service_test
