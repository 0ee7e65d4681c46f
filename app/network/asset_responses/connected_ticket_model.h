#pragma once

// A Jira issue connected to an Assets object, with its status, type and
// priority (this file's own small records; other models have records of the
// same names with other members).

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::asset_management::connected_ticket_model {

struct Status {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> colorName; // "yellow", "green", "blue-gray"

    static Status fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Status &) const = default;
};

struct Type {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> iconUrl;

    static Type fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Type &) const = default;
};

struct Priority {
    std::optional<QString> name;
    std::optional<QString> iconUrl;

    static Priority fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Priority &) const = default;
};

struct ConnectedTicket {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> key;
    std::optional<QString> id;
    std::optional<QString> reporter;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<QString> title; // the issue summary
    std::optional<Status> status;
    std::optional<Type> type;
    std::optional<Priority> priority;

    static ConnectedTicket fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ConnectedTicket &) const = default;
};

} // namespace orvane::asset_management::connected_ticket_model
