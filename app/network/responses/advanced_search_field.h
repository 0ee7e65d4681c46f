#pragma once

// One entry of the site's field list, as the order-by picker offers it.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::advanced_search_field {

struct Schema {
    std::optional<QString> type;
    std::optional<QString> system;

    static Schema fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Schema &) const = default;
};

struct AdvancedSearchField {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> custom;
    std::optional<bool> orderable;
    std::optional<bool> navigable;
    std::optional<bool> searchable;
    std::optional<QList<QString>> clauseNames;
    std::optional<Schema> schema;

    static AdvancedSearchField fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    // Picker rows ask every item for these; a field has neither.
    std::optional<QString> iconUrl() const { return std::nullopt; }
    std::optional<QString> avatarUrls() const { return std::nullopt; }
    bool operator==(const AdvancedSearchField &) const = default;
};

} // namespace orvane::responses::advanced_search_field
