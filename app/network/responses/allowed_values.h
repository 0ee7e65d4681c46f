#pragma once

// One allowed value of a field in the GraphQL field list.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::responses::allowed_values {

struct AllowedValues {
    std::optional<json::JsonValue> id; // any value
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<bool> subtask;

    // Also checks "self", "description" (texts), "avatarId" and "hierarchyLevel" (integers).
    static AllowedValues fromJson(const json::Node &node);
    bool operator==(const AllowedValues &) const = default;
};

} // namespace orvane::responses::allowed_values
