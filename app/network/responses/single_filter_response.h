#pragma once

// A saved filter. Reading never fails: a body of another shape keeps what could
// be read and leaves the rest absent (the failure goes to the debug log).

#include "app/core/json/json.h"
#include "app/network/responses/jira_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::single_filter_response {

struct Owner {
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<jira_user::AvatarUrls> avatarUrls;
    std::optional<QString> displayName;

    // Also checks "self" (text) and "active" (flag); throws on a wrong type.
    static Owner fromJson(const json::Node &node);
    bool operator==(const Owner &) const = default;
};

// The users a filter is shared with or subscribed by: only the count is kept.
struct SharedUsersSubscriptions {
    std::optional<qint64> size;

    // Throws on a wrong type of its own members; a broken user in "items" stops
    // the reading of the items only.
    static SharedUsersSubscriptions fromJson(const json::Node &node);
    bool operator==(const SharedUsersSubscriptions &) const = default;
};

// One share permission: only the id is kept. Never throws; keeps what it read.
struct SharePermissions {
    std::optional<qint64> id;

    static SharePermissions fromJson(const json::Node &node);
    bool operator==(const SharePermissions &) const = default;
};

// Equal when the ids are equal.
struct SingleFilter {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<Owner> owner;
    std::optional<QString> jql;
    std::optional<bool> editable;
    std::optional<SharedUsersSubscriptions> subscriptions;
    // Empty by default; absent when the permissions could not be read.
    std::optional<QList<SharePermissions>> sharePermissions = QList<SharePermissions>();

    static SingleFilter fromJson(const json::Node &node);
    bool operator==(const SingleFilter &other) const { return id == other.id; }
};

} // namespace orvane::responses::single_filter_response
