#pragma once

// The value suggestions of one JQL field.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::other_field_response {

struct ResultOtherField {
    std::optional<QString> value;
    std::optional<QString> displayName;

    static ResultOtherField fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    // Picker rows ask every item for these; a suggestion has none.
    std::optional<QString> id() const { return std::nullopt; }
    std::optional<QString> iconUrl() const { return std::nullopt; }
    std::optional<QString> avatarUrls() const { return std::nullopt; }
    bool operator==(const ResultOtherField &) const = default;
};

struct OtherFieldResponse {
    std::optional<QList<ResultOtherField>> results;

    static OtherFieldResponse fromJson(const json::Node &node);
    // "results" (null when absent).
    json::JsonValue toJson() const;
    bool operator==(const OtherFieldResponse &) const = default;
};

} // namespace orvane::responses::other_field_response
