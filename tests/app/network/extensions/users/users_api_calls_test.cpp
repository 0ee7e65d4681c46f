// Users, watchers and votes against the fake site, on Cloud and Data Center.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/extensions/users/users_endpoints.h"
#include "app/network/extensions/votes/votes_api_calls.h"
#include "app/network/extensions/watches/watches_api_calls.h"

namespace users_api_calls_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

// These tests cover the user, watcher and vote calls, whose paths and parameter names often depend
// on whether the site is Cloud or Data Center. Two tables pin the requests, usually with a pair of
// rows per call so that both site kinds are seen. The later tests register answers and check how
// they are read: some calls return an optional that is empty on failure, others a two-sided result
// whose left side holds the site's message. The site kind has to be chosen with useSite before the
// answers are set and the task is run.
class UsersApiCallsTest : public ExtensionsTest
{
};

// The user carries both an account id and a login name, so the two assign rows can show which one
// is sent: Cloud takes {"accountId": ...} and Data Center takes {"name": "mia"}.
orvane::responses::jira_user::JiraUser mia()
{
    orvane::responses::jira_user::JiraUser u;
    u.accountId = QStringLiteral("5b10a2844c20165700ede21g");
    u.name = QStringLiteral("mia");
    return u;
}

TEST_F(UsersApiCallsTest, userRequestsArePinned)
{
    // The text holds characters that have a meaning in a query. Left unencoded, the ampersand
    // would end the value after "o'brien " and turn the rest into a separate parameter, so each
    // row expects the whole text back as one value.
    const QString typed = QStringLiteral("o'brien & co=1");
    // The search rows show that an empty and an absent text are both sent as two single quotes,
    // not as an empty parameter. The parameter name follows the site, "query" on Cloud and
    // "username" on Data Center. Not everything follows it: the permissions row is a Data Center
    // one and still expects the version 3 path. For assignable users only Data Center also sends
    // the project key and a limit of 100.
    checkRequests({
        {"myself", true, [] { run(UsersApiCalls::getCurrentUserData(QStringLiteral("Home"))); }, "GET",
         "/rest/api/2/myself", {}},
        {"cloud user", true, [] { run(UsersApiCalls::getCloudUser("5b10a2844c20165700ede21g")); }, "GET",
         "/rest/api/2/user", {{"accountId", "5b10a2844c20165700ede21g"}}},
        {"all users, Cloud", true, [] { run(UsersApiCalls::fetchAllUsers()); }, "GET", "/rest/api/3/users/search", {},
         {}, "[]"},
        {"all users, Data Center", false, [] { run(UsersApiCalls::fetchAllUsers()); }, "GET",
         "/rest/api/1.0/users/picker", {{"showAvatar", "true"}, {"query", "''"}}, {}, R"({"users": []})"},
        {"mention", true, [typed] { run(UsersApiCalls::mentionUser("OPS-7", typed)); }, "GET",
         "/rest/internal/2/user/mention/search", {{"issueKey", "OPS-7"}, {"maxResults", "6"}, {"query", typed}}, {},
         "[]"},
        {"mention in create, Cloud", true, [typed] { run(UsersApiCalls::mentionUserInCreate("OPS", typed)); }, "GET",
         "/rest/api/2/user/viewissue/search", {{"projectKey", "OPS"}, {"query", typed}}, {}, "[]"},
        {"mention in create, Data Center", false, [typed] { run(UsersApiCalls::mentionUserInCreate("OPS", typed)); },
         "GET", "/rest/api/2/user/viewissue/search", {{"projectKey", "OPS"}, {"username", typed}}, {}, "[]"},
        {"search, Cloud", true, [typed] { run(UsersApiCalls::searchUsers(typed, 50)); }, "GET",
         "/rest/api/3/user/search", {{"query", typed}, {"startAt", "50"}, {"maxResults", "50"}}, {}, "[]"},
        {"empty search, Cloud", true, [] { run(UsersApiCalls::searchUsers(QString(), 0)); }, "GET",
         "/rest/api/3/user/search", {{"query", "''"}, {"startAt", "0"}, {"maxResults", "50"}}, {}, "[]"},
        {"empty search, Data Center", false, [] { run(UsersApiCalls::searchUsers(std::nullopt, 0)); }, "GET",
         "/rest/api/2/user/search", {{"username", "''"}, {"startAt", "0"}, {"maxResults", "50"}}, {}, "[]"},
        {"permissions", false, [] { run(UsersApiCalls::getUserPermission("10200")); }, "GET",
         "/rest/api/3/mypermissions", {{"projectId", "10200"}, {"permissions", userPermissionKeys()}}, {},
         R"({"permissions": {}})"},
        {"assignable, Cloud", true, [typed] { run(UsersApiCalls::fetchAssignees("OPS-7", "OPS", typed)); }, "GET",
         "/rest/api/3/user/assignable/search", {{"issueKey", "OPS-7"}, {"query", typed}}, {}, "[]"},
        {"assignable, Data Center", false, [typed] { run(UsersApiCalls::fetchAssignees("OPS-7", "OPS", typed)); },
         "GET", "/rest/api/latest/user/assignable/search",
         {{"username", typed}, {"projectKeys", "OPS"}, {"issueKey", "OPS-7"}, {"maxResults", "100"}}, {}, "[]"},
        {"assign, Cloud", true, [] { run(UsersApiCalls::setIssueAssignee(mia(), "OPS-7")); }, "PUT",
         "/rest/api/3/issue/OPS-7/assignee", {}, R"({"accountId": "5b10a2844c20165700ede21g"})", "", 204},
        {"assign, Data Center", false, [] { run(UsersApiCalls::setIssueAssignee(mia(), "OPS-7")); }, "PUT",
         "/rest/api/2/issue/OPS-7/assignee", {}, R"({"name": "mia"})", "", 204},
    });
}

TEST_F(UsersApiCallsTest, watcherAndVoteRequestsArePinned)
{
    // The body for adding a watcher is a bare JSON string and not an object, which is why the name
    // o"neil must arrive with its quote escaped. Removing a watcher puts the user in the query
    // instead, as accountId or username. For votes the flag says which way to go: false sends POST
    // and true sends DELETE, on the version 2 path in both rows, while reading voters uses version
    // 3 on Cloud.
    checkRequests({
        {"watchers, Cloud", true, [] { run(WatchesApiCalls::fetchWatchers("OPS-7")); }, "GET",
         "/rest/api/3/issue/OPS-7/watchers", {}, {}, R"({"watchCount": 0, "watchers": []})"},
        {"watchers, Data Center", false, [] { run(WatchesApiCalls::fetchWatchers("OPS-7")); }, "GET",
         "/rest/api/2/issue/OPS-7/watchers", {}, {}, R"({"watchCount": 0, "watchers": []})"},
        {"add watcher", true, [] { run(WatchesApiCalls::addWatcher("OPS-7", "5b10a2844c20165700ede21g")); }, "POST",
         "/rest/api/3/issue/OPS-7/watchers", {}, R"("5b10a2844c20165700ede21g")", "", 204},
        {"add watcher with a quote in the name", false, [] { run(WatchesApiCalls::addWatcher("OPS-7", "o\"neil")); },
         "POST", "/rest/api/2/issue/OPS-7/watchers", {}, R"("o\"neil")", "", 204},
        {"remove watcher, Cloud", true, [] { run(WatchesApiCalls::removeWatcher("OPS-7", "5b10a28")); }, "DELETE",
         "/rest/api/3/issue/OPS-7/watchers", {{"accountId", "5b10a28"}}, {}, "", 204},
        {"remove watcher, Data Center", false, [] { run(WatchesApiCalls::removeWatcher("OPS-7", "mia&x=1")); },
         "DELETE", "/rest/api/2/issue/OPS-7/watchers", {{"username", "mia&x=1"}}, {}, "", 204},
        {"voters, Cloud", true, [] { run(VotesApiCalls::getIssueVoters("OPS-7")); }, "GET",
         "/rest/api/3/issue/OPS-7/votes", {}, {}, R"({"votes": 0, "voters": []})"},
        {"voters, Data Center", false, [] { run(VotesApiCalls::getIssueVoters("OPS-7")); }, "GET",
         "/rest/api/2/issue/OPS-7/votes", {}, {}, R"({"votes": 0, "voters": []})"},
        {"vote", true, [] { run(VotesApiCalls::voteUnvoteForAnIssue(false, "OPS-7")); }, "POST",
         "/rest/api/2/issue/OPS-7/votes", {}, {}, "", 204},
        {"unvote", false, [] { run(VotesApiCalls::voteUnvoteForAnIssue(true, "OPS-7")); }, "DELETE",
         "/rest/api/2/issue/OPS-7/votes", {}, {}, "", 204},
    });
}

TEST_F(UsersApiCallsTest, listsAndTheirAbsentForms)
{
    useSite(false);
    // A successful reply without the "users" member gives an empty optional. Callers can thus tell
    // it apart from a site that really lists nobody.
    answer("GET", "/rest/api/1.0/users/picker", 200, R"({"total": 0})");
    answer("GET", "/rest/api/3/mypermissions", 200,
           R"({"permissions": {"ADD_COMMENTS": {"id": "15", "key": "ADD_COMMENTS", "havePermission": true},
                               "DELETE_ISSUES": {"id": "16", "key": "DELETE_ISSUES", "havePermission": false}}})");
    answer("GET", "/rest/api/2/user/search", 200, R"([{"accountId": "a1", "displayName": "Ann"}])");
    EXPECT_FALSE(runTask(UsersApiCalls::fetchAllUsers()).has_value()) << "Data Center body without \"users\"";
    const auto permissions = runTask(UsersApiCalls::getUserPermission("10200"));
    ASSERT_TRUE(permissions.has_value());
    // Being listed is not enough to hold a permission. DELETE_ISSUES is in the reply with
    // havePermission false and counts as not held, just like BULK_CHANGE, which the reply does not
    // mention.
    EXPECT_TRUE(permissions->has("ADD_COMMENTS"));
    EXPECT_FALSE(permissions->has("DELETE_ISSUES"));
    EXPECT_FALSE(permissions->has("BULK_CHANGE"));
    const auto users = runTask(UsersApiCalls::searchUsers("ann", 0));
    // The side is asserted before rightValue is read, so a failed search stops the test here and
    // the list is not touched.
    ASSERT_TRUE(users.isRight());
    EXPECT_EQ(users.rightValue().first().displayName, QStringLiteral("Ann"));
    EXPECT_FALSE(runTask(UsersApiCalls::mentionUser("OPS-7", "x")).has_value()) << "404: nothing";

    // The same call asks another path on Cloud, and there the reply is a bare array with no
    // "users" wrapper. The site is therefore switched and given its own route, and the array must
    // come back unchanged.
    useSite(true);
    jira->setRoutes({fake::Route::json("GET", "/rest/api/3/users/search", 200, R"([{"accountId": "a1"}])")});
    const auto all = runTask(UsersApiCalls::fetchAllUsers());
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, parsed(R"([{"accountId": "a1"}])"));
}

TEST_F(UsersApiCallsTest, twoSidedRefusalsCarryJirasMessage)
{
    // Both statuses, 404 and 403, end up on the left side, and the message is the text from
    // errorMessages and not a general one built from the status.
    useSite(true);
    answer("POST", "/rest/api/3/issue/OPS-7/watchers", 404, R"({"errorMessages": ["Issue does not exist"]})");
    answer("DELETE", "/rest/api/2/issue/OPS-7/votes", 403, R"({"errorMessages": ["Voting is off"]})");
    const auto watcher = runTask(WatchesApiCalls::addWatcher("OPS-7", "a1"));
    ASSERT_TRUE(watcher.isLeft());
    EXPECT_EQ(watcher.leftValue().message, QStringLiteral("Issue does not exist"));
    // The true flag makes this a DELETE, which is the method the 403 answer above is registered
    // for.
    const auto vote = runTask(VotesApiCalls::voteUnvoteForAnIssue(true, "OPS-7"));
    ASSERT_TRUE(vote.isLeft());
    EXPECT_EQ(vote.leftValue().message, QStringLiteral("Voting is off"));
}

TEST(UsersEndpointsTest, withoutAnEnvironmentThePathsAreDataCenters)
{
    // With no environment given, the builder has to pick a version itself. It uses 2, the Data
    // Center one, where a Cloud site would get 3 for the same endpoint.
    UsersArgs args;
    args.issueKey = QStringLiteral("OPS-7");
    EXPECT_EQ(getStringPresentation(UsersEndpoints::setIssueAssignee, QString(), std::nullopt, args),
              QStringLiteral("/rest/api/2/issue/OPS-7/assignee"));
    // The keys are one comma-separated text that goes into the query as it is. Adding or removing
    // a permission changes the count of 30 and must be matched here.
    EXPECT_EQ(userPermissionKeys().split(',').size(), 30);
}

} // namespace

} // namespace users_api_calls_test
