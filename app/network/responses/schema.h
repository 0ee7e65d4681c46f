#pragma once

// The field schema in the GraphQL field list: checked, nothing kept.

#include "app/core/json/json.h"

namespace orvane::responses::schema {

struct Schema {
    // Checks "type", "custom", "system", "renderer" (texts) and "customId" (integer).
    static Schema fromJson(const json::Node &node);
    bool operator==(const Schema &) const = default;
};

} // namespace orvane::responses::schema
