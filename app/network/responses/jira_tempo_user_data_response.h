#pragma once

// A user found by the user search of the Tempo forms.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::responses::jira_tempo_user_data_response {

struct JiraTempoUser {
    std::optional<QString> self;
    std::optional<QString> key;
    std::optional<QString> accountId;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    std::optional<QString> displayName;

    static JiraTempoUser fromJson(const json::Node &node);
    // "self", "key", "displayName", "accountId", "name", "avatarUrl".
    json::JsonValue toJson() const;
    bool operator==(const JiraTempoUser &) const = default;
};

} // namespace orvane::responses::jira_tempo_user_data_response
