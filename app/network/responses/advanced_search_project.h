#pragma once

// One entry of the site's project list, as the project picker offers it.

#include "app/core/json/json.h"
#include "app/network/responses/all_projects_response.h"

#include <QString>

#include <optional>

namespace orvane::responses::advanced_search_project {

// Four sizes, "16x16" included.
struct AvatarUrls {
    std::optional<QString> avatar48;
    std::optional<QString> avatar24;
    std::optional<QString> avatar16;
    std::optional<QString> avatar32;

    static AvatarUrls fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AvatarUrls &) const = default;
};

// The category of the project list's entries.
using all_projects_response::ProjectCategory;

struct AdvancedSearchProject {
    std::optional<QString> expand;
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<AvatarUrls> avatarUrls;
    std::optional<ProjectCategory> projectCategory;
    std::optional<bool> disabled;

    static AdvancedSearchProject fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AdvancedSearchProject &) const = default;
};

} // namespace orvane::responses::advanced_search_project
