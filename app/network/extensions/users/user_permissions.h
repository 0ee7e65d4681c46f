#pragma once

// The signed-in user's permissions in a project (the "permissions" object of
// Jira's my-permissions reply, one entry per permission key).

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

struct UserPermission {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> description;
    std::optional<bool> havePermission;

    static UserPermission fromJson(const json::Node &node);
    // The six members in this order, absent ones as null.
    json::JsonValue toJson() const;
    bool operator==(const UserPermission &) const = default;
};

struct UserPermissions {
    // In the reply's order, each with the key it was listed under.
    std::optional<QList<std::pair<QString, UserPermission>>> permissions;

    static UserPermissions fromJson(const json::Node &node);
    // {"permissions": {key: permission, ...}}, or {"permissions": null}.
    json::JsonValue toJson() const;
    // True when the permission is listed and granted.
    bool has(const QString &key) const;
    bool operator==(const UserPermissions &) const = default;
};

} // namespace orvane::network
