#pragma once

// The people of the REST client: the signed-in user, a Cloud user, the
// pickers' user lists (all users, mention candidates, paged search,
// assignable users), the user's project permissions and assigning an issue.

#include "app/core/json/json.h"
#include "app/network/app_service/api_service.h"
#include "app/network/extensions/users/user_permissions.h"
#include "app/network/responses/jira_user.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

class UsersApiCalls
{
public:
    using JiraUser = responses::jira_user::JiraUser;

    // The page size of the paged user search.
    static constexpr qint64 searchPageSize = 50;

    // "/rest/api/2/myself": the response, whatever its status; nothing when none came.
    static QCoro::Task<std::optional<ApiResponse>> getCurrentUserData(std::optional<QString> className);
    // A Cloud user by account id: the response, whatever its status.
    static QCoro::Task<std::optional<ApiResponse>> getCloudUser(QString accountId);
    // All users: Cloud's body (a list), Data Center's "users"; nothing on error
    // or when Data Center sends no "users".
    static QCoro::Task<std::optional<json::JsonValue>> fetchAllUsers();
    // Up to 6 users to mention on an issue, matching the typed text; nothing on error.
    static QCoro::Task<std::optional<json::JsonValue>> mentionUser(QString issueKey, QString query);
    // Users who may see a project's issues, matching the typed text; nothing on error.
    static QCoro::Task<std::optional<json::JsonValue>> mentionUserInCreate(QString projectKey, QString query);
    // One page of 50 users from startAt matching the query (all users for an empty one).
    static ApiService::Result<QList<JiraUser>> searchUsers(std::optional<QString> query, qint64 startAt);
    // Users the issue can be assigned to (Data Center: up to 100 matching the query).
    static ApiService::Result<QList<JiraUser>> fetchAssignees(QString issueKey, QString projectKey, QString query);
    // The user's permissions in a project; nothing on error.
    static QCoro::Task<std::optional<UserPermissions>> getUserPermission(QString projectId);
    // Assigns the issue: {"accountId"} on Cloud, {"name"} on Data Center.
    static ApiService::Result<ApiService::NoValue> setIssueAssignee(JiraUser user, QString issueKey);
};

} // namespace orvane::network
