// The OpenAPI contract of the create, transition, comment, people, link,
// picker, search and filter calls on Jira Cloud: each request is sent through
// its area call to a Prism mock of the platform API, which reports every
// request that breaks the published description.
//
// Jira Cloud serves version 2 of the REST API with the same parameters and
// bodies as version 3 (only rich-text fields differ, and the description
// leaves them untyped), and the document describes version 3 alone; the mock
// therefore serves a copy of the document in which each version 3 path is
// also listed under version 2.

#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/contract/prism_harness.h"

#include "app/network/extensions/advanced_search/advanced_search_api_calls.h"
#include "app/network/extensions/autocomplete/autocomplete_api_calls.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/create/create_api_calls.h"
#include "app/network/extensions/dashboards/dashboards_api_calls.h"
#include "app/network/extensions/filters/filters_api_calls.h"
#include "app/network/extensions/issue_links/issue_links_api_calls.h"
#include "app/network/extensions/issue_picker/issue_picker_api_calls.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/remote_links/remote_links_api_calls.h"
#include "app/network/extensions/transitions/transitions_api_calls.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/extensions/votes/votes_api_calls.h"
#include "app/network/extensions/watches/watches_api_calls.h"
#include "app/screens/log_work_screen/data/log_work_data_repo.h"

#include <QDateTime>

#include <functional>

namespace issue_work_contract_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

class IssueWorkContractTest : public PrismContractTest
{
protected:
    void SetUp() override
    {
        PrismContractTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto account = mockAccount();
        account.isCloud = true;
        account.accountId = QStringLiteral("5b10a2844c20165700ede21g");
        activate(account);
    }
};

template <class T>
void send(QCoro::Task<T> task)
{
    try {
        (void)runTask(std::move(task), std::chrono::seconds(30));
    } catch (const std::exception &) {
        // Prism's made-up answers need not satisfy our readers; the request is what is checked
    }
}

struct IssueWorkContractContractCase {
    const char *name;
    std::function<void()> call;
};

TEST_F(IssueWorkContractTest, everyDescribedCloudRequestKeepsTheContract)
{
    orvane::responses::jira_user::JiraUser user;
    user.accountId = QStringLiteral("5b10a2844c20165700ede21g");
    orvane::responses::issue_link_types::IssueLinkType blocks;
    blocks.id = QStringLiteral("10000");
    blocks.inward = QStringLiteral("is blocked by");

    const QList<IssueWorkContractContractCase> cases{
        {"create: projects", [] { send(CreateApiCalls::getProjectsTypesMetaData()); }},
        {"create: metadata", [] { send(CreateApiCalls::getCreateMetaData("OPS", "10001")); }},
        {"create: metadata page", [] { send(CreateApiCalls::getCreateMetaDataV9("OPS", "10001")); }},
        {"create: edit metadata", [] { send(CreateApiCalls::getEditMeta("OPS-7")); }},
        {"create: issue",
         [] {
             send(CreateApiCalls::createIssue(
                 json::JsonValue::parse(R"({"fields": {"summary": "Fire", "project": {"key": "OPS"},
                                           "issuetype": {"id": "10001"}}})")
                     .rightValue()));
         }},
        {"transitions: list", [] { send(TransitionsApiCalls::getTransitionsIssueDestinations(10042)); }},
        {"transitions: has screen", [] { send(TransitionsApiCalls::transitionHasScreen("OPS-7", 21)); }},
        {"transitions: perform",
         [] {
             send(TransitionsApiCalls::putTransitionsIssueDestinations(
                 "OPS-7", 21, std::nullopt,
                 json::JsonValue::parse(R"({"fields": {"resolution": {"name": "Done"}}})").rightValue()));
         }},
        {"comments: list", [] { send(CommentsApiCalls::getAllComments("OPS-7")); }},
        {"comments: add", [] { send(CommentsApiCalls::addAComment(false, "OPS-7", "Looks good")); }},
        {"comments: add restricted", [] { send(CommentsApiCalls::addAComment(true, "OPS-7", "Hush", "Developers")); }},
        {"comments: edit", [] { send(CommentsApiCalls::editComment("10100", std::nullopt, "OPS-7", "Edited", "")); }},
        {"comments: delete", [] { send(CommentsApiCalls::deleteComment("10100", "OPS-7")); }},
        {"users: myself", [] { send(UsersApiCalls::getCurrentUserData(std::nullopt)); }},
        {"users: by account id", [] { send(UsersApiCalls::getCloudUser("5b10a2844c20165700ede21g")); }},
        {"users: all", [] { send(UsersApiCalls::fetchAllUsers()); }},
        {"users: in create", [] { send(UsersApiCalls::mentionUserInCreate("OPS", "mi a")); }},
        {"users: search", [] { send(UsersApiCalls::searchUsers(QStringLiteral("mia"), 50)); }},
        {"users: empty search", [] { send(UsersApiCalls::searchUsers(std::nullopt, 0)); }},
        {"users: permissions", [] { send(UsersApiCalls::getUserPermission("10200")); }},
        {"users: assignable", [] { send(UsersApiCalls::fetchAssignees("OPS-7", "OPS", "mia")); }},
        {"users: assign", [user] { send(UsersApiCalls::setIssueAssignee(user, "OPS-7")); }},
        {"watchers: list", [] { send(WatchesApiCalls::fetchWatchers("OPS-7")); }},
        {"watchers: add", [] { send(WatchesApiCalls::addWatcher("OPS-7", "5b10a2844c20165700ede21g")); }},
        {"watchers: remove", [] { send(WatchesApiCalls::removeWatcher("OPS-7", "5b10a2844c20165700ede21g")); }},
        {"votes: list", [] { send(VotesApiCalls::getIssueVoters("OPS-7")); }},
        {"votes: vote", [] { send(VotesApiCalls::voteUnvoteForAnIssue(false, "OPS-7")); }},
        {"votes: unvote", [] { send(VotesApiCalls::voteUnvoteForAnIssue(true, "OPS-7")); }},
        {"links: types", [] { send(IssueLinksApiCalls::getIssueLinkTypes()); }},
        {"links: link", [blocks] { send(IssueLinksApiCalls::linkIssue(blocks, "OPS-1", "OPS-2")); }},
        {"links: field link",
         [] {
             send(IssueLinksApiCalls::linkIssues({QStringLiteral("10000"), QStringLiteral("blocks"), false}, "OPS-1",
                                                 "OPS-2", std::nullopt));
         }},
        {"links: delete", [] { send(IssueLinksApiCalls::deleteIssueLink("10321")); }},
        {"remote links: add",
         [] { send(RemoteLinksApiCalls::addRemoteLink("OPS-7", "https://docs.example.test/plan", "The plan", "Q3")); }},
        {"history", [] { send(IssuesApiCalls::getHistoryOfIssueResult("OPS-7")); }},
        {"picker", [] { send(IssuePickerApiCalls::getIssuePicker("OPS-2", "printer fire")); }},
        {"autocomplete: data", [] { send(AutocompleteApiCalls::getFilterSearch()); }},
        {"autocomplete: suggestions", [] { send(AutocompleteApiCalls::otherFieldResponse("Story Points")); }},
        {"search: fields", [] { send(AdvancedSearchApiCalls::getAdvancedSearchByOrder()); }},
        {"search: issue types", [] { send(AdvancedSearchApiCalls::getAdvancedSearchType()); }},
        {"search: statuses", [] { send(AdvancedSearchApiCalls::getAdvancedSearchStatus()); }},
        {"search: projects", [] { send(AdvancedSearchApiCalls::getAdvancedSearchProject()); }},
        {"filters: favourites", [] { send(FiltersApiCalls::getFavFilters()); }},
        {"filters: one", [] { send(FiltersApiCalls::getFilterData("10042", std::nullopt)); }},
        {"filters: create", [] { send(FiltersApiCalls::createFilter("Mine", "project = OPS")); }},
        {"filters: edit",
         [] {
             send(FiltersApiCalls::editFilter("10042", {{QStringLiteral("name"), QStringLiteral("Renamed")},
                                                        {QStringLiteral("description"), QStringLiteral("Mine")},
                                                        {QStringLiteral("jql"), QStringLiteral("project = OPS")}}));
         }},
        {"filters: delete", [] { send(FiltersApiCalls::deleteFilter("10042")); }},
        {"dashboards: all", [] { send(DashboardsApiCalls::getDashboards()); }},
        {"dashboards: favourites", [] { send(DashboardsApiCalls::getFavDashboards()); }},
        {"log work: time tracking", [] { send(LogWorkDataRepo().getTimeTrackingData("OPS-7")); }},
        {"log work: post",
         [] {
             send(LogWorkDataRepo().logWork(QStringLiteral("Fixed the printer"), true, "OPS-7", QStringLiteral("1d 2h"),
                                            QDateTime::currentDateTime(), 5400));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        const auto answered = takeExchanges();
        QStringList problems;
        for (const auto &exchange : answered) {
            problems << exchange.violations;
            if (exchange.unrouted)
                problems << QStringLiteral("Route not resolved: %1 %2 (%3)").arg(exchange.method, exchange.url).arg(exchange.status);
        }
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        EXPECT_FALSE(answered.isEmpty()) << "Prism saw no request";
    }
}

} // namespace

} // namespace issue_work_contract_test
