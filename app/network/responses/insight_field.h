#pragma once

// One field of an issue as the GraphQL issue view returns it, for the prefill
// of Assets fields on Cloud sites.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::responses::insight_field {

struct InsightField {
    std::optional<json::JsonValue> content; // the field's value as received
    std::optional<QString> key;             // the field id

    // Also checks "allowedValues", "operations", "autocompleteUrl", "editable",
    // "isRequired", "title" and the required "schema".
    static InsightField fromJson(const json::Node &node);
    bool operator==(const InsightField &) const = default;
};

} // namespace orvane::responses::insight_field
