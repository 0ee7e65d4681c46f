#pragma once

// One entry of the site's issue-type list, as the type picker offers it.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::responses::advanced_search_type {

struct AdvancedSearchType {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<bool> subtask;
    std::optional<qint64> avatarId;

    static AdvancedSearchType fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AdvancedSearchType &) const = default;
};

} // namespace orvane::responses::advanced_search_type
