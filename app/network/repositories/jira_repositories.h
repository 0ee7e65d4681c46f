#pragma once

// The thin facade through which app-wide blocs (profile, notifications, board
// list, advanced search) reach the REST calls of their areas. It adds nothing
// to the requests and holds no state; its one own rule is that issue types
// are offered once per name.

#include "app/network/board_responses/board_list_response.h"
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
    // ProfileApiCalls::updateUserProfile with the same three values in the same order.
    QCoro::Task<responses::jira_user::JiraUser> updateUserInfo(std::optional<QString> emailAddress,
                                                               std::optional<QString> displayName,
                                                               std::optional<QString> password);
    // NotificationsApiCalls::getNotificationList.
    QCoro::Task<QList<models::notifications::SingleJiraNotification>> getNotification(qint64 startAt);
    // BoardsApiCalls::getRecentBoards / getBoards.
    QCoro::Task<QList<models::board_list::Items>> getRecentBoards();
    QCoro::Task<QList<models::board_list::Views>> getBoards();

    // The issue types in their order, keeping only the first of each name
    // (projects of different kinds often carry types of the same name).
    static QList<responses::advanced_search_type::AdvancedSearchType>
    distinctIssueTypes(const QList<responses::advanced_search_type::AdvancedSearchType> &types);
};

} // namespace orvane::network
