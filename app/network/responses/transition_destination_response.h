#pragma once

// The workflow transitions of an issue, with their target statuses and, when
// expanded, their screen fields.

#include "app/core/json/json.h"
#include "app/network/responses/create_meta_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::transition_destination_response {

struct TransitionToStatusCategory {
    std::optional<qint64> id;
    std::optional<QString> key;
    std::optional<QString> colorName;
    std::optional<QString> name;

    static TransitionToStatusCategory fromJson(const json::Node &node);
    bool operator==(const TransitionToStatusCategory &) const = default;
};

// The target status.
struct TransitionTo {
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<QString> id;
    std::optional<TransitionToStatusCategory> statusCategory;

    static TransitionTo fromJson(const json::Node &node);
    bool operator==(const TransitionTo &) const = default;
};

struct Transitions {
    // Jira sends the id as a text of a decimal integer; -1 when missing or null.
    qint64 id = -1;
    std::optional<QString> name;
    std::optional<TransitionTo> to;
    std::optional<create_meta_response::IssueTypesFields> fields;

    static Transitions fromJson(const json::Node &node);
    // {"id": id as an integer, "name": name}.
    json::JsonValue toJson() const;
    bool operator==(const Transitions &) const = default;
};

struct TransitionDestinationResponse {
    std::optional<QList<Transitions>> transitions;

    static TransitionDestinationResponse fromJson(const json::Node &node);
    // {"transitions": [...]} when present, else {}.
    json::JsonValue toJson() const;
    bool operator==(const TransitionDestinationResponse &) const = default;
};

} // namespace orvane::responses::transition_destination_response
