#pragma once

// The project list with leads and categories, wrapped as {"allProjects": list}.

#include "app/core/json/json.h"
#include "app/core/json/json_skipped.h"
#include "app/network/responses/jira_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::all_projects_response {

using jira_user::AvatarUrls;

struct ProjectCategory {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> description;

    static ProjectCategory fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const ProjectCategory &) const = default;
};

// The project lead.
struct Lead {
    std::optional<QString> self;
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<AvatarUrls> avatarUrls;
    std::optional<QString> displayName;
    std::optional<bool> active;

    static Lead fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Lead &) const = default;
};

struct AllProjects {
    std::optional<QString> expand;
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<AvatarUrls> avatarUrls;
    std::optional<Lead> lead;
    std::optional<ProjectCategory> projectCategory;
    std::optional<QString> projectTypeKey;

    static AllProjects fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AllProjects &) const = default;
};

// A project that cannot be read is left out of `allProjects` and named in
// `skipped` (by its key), so the others still show.
struct AllProjectsResponse {
    std::optional<QList<AllProjects>> allProjects;
    QList<json::SkippedItem> skipped;

    static AllProjectsResponse fromJson(const json::Node &node);
    // "allProjects" (null when absent).
    json::JsonValue toJson() const;
    bool operator==(const AllProjectsResponse &) const = default;
};

} // namespace orvane::responses::all_projects_response
