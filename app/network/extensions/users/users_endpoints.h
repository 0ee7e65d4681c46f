#pragma once

// The user paths: the signed-in user, a Cloud user by account id, the user
// lists of the pickers, the user's project permissions and an issue's
// assignee. Cloud and Data Center differ in API version ("3" / "2") and in the
// user parameter's name ("query" / "username").

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class UsersEndpoints {
    getUsers,
    mentionUser,
    mentionUserInCreate,
    getUser,
    searchUsers,
    getUserPermission,
    getCloudUser,
    getAssignees,
    setIssueAssignee,
};

// "UsersEndpoints.getUsers".
QString toString(UsersEndpoints value);

struct UsersArgs {
    std::optional<QString> accountId{};
    std::optional<QString> issueKey{};
    std::optional<qint64> maxResults{};
    std::optional<QString> projectId{};
    std::optional<QString> projectKey{};
    std::optional<QString> query{};
    std::optional<qint64> startAt{};
};

// The 30 permission keys the user's project permissions are asked for.
QString userPermissionKeys();

// The base URL followed by the value's path. Every outside value (keys, ids,
// typed text) is percent-encoded; an absent one is written as "null". An
// absent environment counts as Data Center.
QString getStringPresentation(UsersEndpoints value, const QString &baseUrl, std::optional<EnvironmentType> environment,
                              const UsersArgs &args = {});

} // namespace orvane::network
