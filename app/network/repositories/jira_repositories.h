#pragma once

// The thin facade through which app-wide blocs (profile, notifications, board
// list, advanced search) reach the REST calls of their areas. It adds nothing
// to the requests and holds no state; its one own rule is that issue types
// are offered once per name.

#include "app/network/board_responses/board_list_response.h"
#include "app/network/extensions/advanced_search/advanced_search_api_calls.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/notification_responses/notification_list_response.h"
#include "app/network/responses/advanced_search_type.h"
#include "app/network/responses/jira_user.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

class JiraRepositories
{
public:
    // CommentsApiCalls, with the arguments in the order those calls take them.
    QCoro::Task<CommentsApiCalls::CommentPage> getAllComments(QString issueKey);
    QCoro::Task<CommentsApiCalls::CommentList> addAComment(QString issueKey, QString text, std::optional<bool> internal,
                                                           QString value);
    QCoro::Task<CommentsApiCalls::CommentList> editComment(QString issueKey, QString id, QString text,
                                                           std::optional<bool> internal, QString value);
    QCoro::Task<bool> deleteComment(QString issueKey, QString id);
    QCoro::Task<QList<CommentsApiCalls::RolesModel>> getAllVisibility(QString issueKey);

    // AdvancedSearchApiCalls; the issue types come once per name.
    QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchField>> getAdvancedSearchByOrder();
    QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchStatus>> getAdvancedSearchStatus();
    QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchType>> getAdvancedSearchType();
    QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchProject>> getAdvancedSearchProject();

    // ProfileApiCalls::updateUserProfile with the same three values in the same order.
    QCoro::Task<responses::jira_user::JiraUser> updateUserInfo(std::optional<QString> emailAddress,
                                                               std::optional<QString> displayName,
                                                               std::optional<QString> password);
    // NotificationsApiCalls::getNotificationList.
    QCoro::Task<QList<models::notifications::SingleJiraNotification>> getNotification(qint64 startAt);
    // BoardsApiCalls::getRecentBoards / getBoards.
    QCoro::Task<QList<models::board_list::Items>> getRecentBoards();
    QCoro::Task<QList<models::board_list::Views>> getBoards();
    QCoro::Task<models::board_list::ListOfBoardsResponse> getBoardsPage();

    // The issue types in their order, keeping only the first of each name
    // (projects of different kinds often carry types of the same name).
    static QList<responses::advanced_search_type::AdvancedSearchType>
    distinctIssueTypes(const QList<responses::advanced_search_type::AdvancedSearchType> &types);
};

} // namespace orvane::network
