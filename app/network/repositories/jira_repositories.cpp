#include "app/network/repositories/jira_repositories.h"

#include "app/network/extensions/boards/boards_api_calls.h"
#include "app/network/extensions/notifications/notifications_api_calls.h"
#include "app/network/extensions/profile/profile_api_calls.h"


namespace orvane::network {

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

QList<responses::advanced_search_type::AdvancedSearchType>
JiraRepositories::distinctIssueTypes(const QList<responses::advanced_search_type::AdvancedSearchType> &types)
{
    QList<responses::advanced_search_type::AdvancedSearchType> out;
    QList<std::optional<QString>> seen;
    for (const auto &type : types) {
        if (seen.contains(type.name))
            continue;
        seen.push_back(type.name);
        out.push_back(type);
    }
    return out;
}

} // namespace orvane::network
