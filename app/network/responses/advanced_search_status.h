#pragma once

// One entry of the site's status list, as the status picker offers it.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::responses::advanced_search_status {

struct StatusCategory {
    std::optional<QString> self;
    std::optional<qint64> id;
    std::optional<QString> key;
    std::optional<QString> colorName;
    std::optional<QString> name;

    static StatusCategory fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const StatusCategory &) const = default;
};

struct AdvancedSearchStatus {
    std::optional<QString> self;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<QString> id;
    std::optional<StatusCategory> statusCategory;

    static AdvancedSearchStatus fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AdvancedSearchStatus &) const = default;
};

} // namespace orvane::responses::advanced_search_status
