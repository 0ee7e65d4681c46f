/*
 * Forwards each repository call to the matching call of its area and returns the result through a
 * coroutine. Nothing is caught here, so an exception from a call reaches whoever awaits the task.
 * Where the two layers order their arguments differently, the change of order happens here. Issue
 * types are the one result altered on the way, by distinctIssueTypes.
 */
#include "app/network/repositories/jira_repositories.h"

#include "app/network/extensions/boards/boards_api_calls.h"
#include "app/network/extensions/notifications/notifications_api_calls.h"
#include "app/network/extensions/profile/profile_api_calls.h"


namespace orvane::network {

// Arguments are taken by value here and below because a coroutine can outlive the caller's own
// variables; a reference could dangle after the first suspension.
QCoro::Task<CommentsApiCalls::CommentPage> JiraRepositories::getAllComments(QString issueKey)
{
    co_return co_await CommentsApiCalls::getAllComments(issueKey);
}

QCoro::Task<CommentsApiCalls::CommentList> JiraRepositories::addAComment(QString issueKey, QString text,
                                                                         std::optional<bool> internal, QString value)
{
    // The call wants internal first, unlike this method. The issue key, text and value are all
    // QString, so the compiler would not notice two of them swapped.
    auto task = CommentsApiCalls::addAComment(internal, issueKey, text, value);
    co_return co_await task;
}

QCoro::Task<CommentsApiCalls::CommentList> JiraRepositories::editComment(QString issueKey, QString id, QString text,
                                                                         std::optional<bool> internal, QString value)
{
    // Here the comment's id leads and the issue key comes third. Both are texts, so a mix-up would
    // compile and name the wrong comment.
    auto task = CommentsApiCalls::editComment(id, internal, issueKey, text, value);
    co_return co_await task;
}

QCoro::Task<bool> JiraRepositories::deleteComment(QString issueKey, QString id)
{
    // The id goes first, the reverse of this method's own order.
    co_return co_await CommentsApiCalls::deleteComment(id, issueKey);
}

QCoro::Task<QList<CommentsApiCalls::RolesModel>> JiraRepositories::getAllVisibility(QString issueKey)
{
    co_return co_await CommentsApiCalls::getAllVisibility(issueKey);
}

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchField>> JiraRepositories::getAdvancedSearchByOrder()
{
    co_return co_await AdvancedSearchApiCalls::getAdvancedSearchByOrder();
}

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchStatus>> JiraRepositories::getAdvancedSearchStatus()
{
    co_return co_await AdvancedSearchApiCalls::getAdvancedSearchStatus();
}

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchType>> JiraRepositories::getAdvancedSearchType()
{
    // The whole list is awaited first, since a repeated name shows only against the names before
    // it. The ids of dropped types are lost to the caller.
    const auto types = co_await AdvancedSearchApiCalls::getAdvancedSearchType();
    co_return distinctIssueTypes(types);
}

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchProject>> JiraRepositories::getAdvancedSearchProject()
{
    co_return co_await AdvancedSearchApiCalls::getAdvancedSearchProject();
}

QCoro::Task<responses::jira_user::JiraUser> JiraRepositories::updateUserInfo(std::optional<QString> emailAddress,
                                                                            std::optional<QString> displayName,
                                                                            std::optional<QString> password)
{
    co_return co_await ProfileApiCalls::updateUserProfile(emailAddress, displayName, password);
}

QCoro::Task<QList<models::notifications::SingleJiraNotification>> JiraRepositories::getNotification(qint64 startAt)
{
    co_return co_await NotificationsApiCalls::getNotificationList(startAt);
}

QCoro::Task<QList<models::board_list::Items>> JiraRepositories::getRecentBoards()
{
    co_return co_await BoardsApiCalls::getRecentBoards();
}

QCoro::Task<QList<models::board_list::Views>> JiraRepositories::getBoards()
{
    co_return co_await BoardsApiCalls::getBoards();
}

QCoro::Task<models::board_list::ListOfBoardsResponse> JiraRepositories::getBoardsPage()
{
    co_return co_await BoardsApiCalls::getBoardsPage();
}

QList<responses::advanced_search_type::AdvancedSearchType>
JiraRepositories::distinctIssueTypes(const QList<responses::advanced_search_type::AdvancedSearchType> &types)
{
    QList<responses::advanced_search_type::AdvancedSearchType> out;
    // Holds optionals, so a missing name is remembered like any other and differs from an empty
    // one. The names Bug, Task, Bug, absent, absent come out as Bug, Task, absent.
    QList<std::optional<QString>> seen;
    for (const auto &type : types) {
        // The comparison is exact, so "Bug" and "bug" both stay. Each check walks the names seen
        // so far, which suits short lists.
        if (seen.contains(type.name))
            continue;
        seen.push_back(type.name);
        out.push_back(type);
    }
    return out;
}

} // namespace orvane::network
