#pragma once

// The project roles a comment can be restricted to.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::visibility_response {

struct Users {
    std::optional<QString> name;
    std::optional<QString> emailAddress;
    std::optional<QString> avatarUrl;
    std::optional<QString> lastSession;
    std::optional<QString> displayName;
    std::optional<bool> active;
    std::optional<QString> key;
    std::optional<QList<QString>> applicationRoleNames;

    static Users fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Users &) const = default;
};

struct Groups {
    std::optional<qint64> id;
    std::optional<QString> name;

    static Groups fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Groups &) const = default;
};

struct RolesModel {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> total;
    std::optional<QList<Users>> users;   // absent when missing
    std::optional<QList<Groups>> groups; // absent when missing

    static RolesModel fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const RolesModel &) const = default;
};

} // namespace orvane::responses::visibility_response
