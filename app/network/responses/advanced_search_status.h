#pragma once

// One entry of the site's status list, as the status picker offers it.

#include "app/core/json/json.h"
#include "app/network/responses/issue_parts.h"

#include <QString>

#include <optional>

namespace orvane::responses::advanced_search_status {

// The category every status of the site belongs to, as an issue's status names it.
using issue_parts::StatusCategory;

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
