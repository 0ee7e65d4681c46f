#pragma once

// The projects offered on the create form, with their issue types.

#include "app/core/json/json.h"
#include "app/network/responses/jira_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::project_meta_data {

// An issue type offered for a project.
struct Issuetypes {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<bool> subtask;
    std::optional<QString> expand;

    static Issuetypes fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Issuetypes &) const = default;
};

struct ProjectMetaData {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<jira_user::AvatarUrls> avatarUrls;
    std::optional<QList<Issuetypes>> issuetypes;
    // The group the create form lists the project in; not read from JSON.
    std::optional<QString> label;

    static ProjectMetaData fromJson(const json::Node &node);
    // Same project with the given label, or the old one when none is given.
    ProjectMetaData copyWith(std::optional<QString> newLabel = std::nullopt) const;
    // Projects stand where picker items are asked for an icon: they have none.
    std::optional<QString> iconUrl() const { return std::nullopt; }
    bool operator==(const ProjectMetaData &) const = default;
};

struct ProjectsMetaDataModel {
    std::optional<QList<ProjectMetaData>> projects;

    static ProjectsMetaDataModel fromJson(const json::Node &node);
    bool operator==(const ProjectsMetaDataModel &) const = default;
};

} // namespace orvane::responses::project_meta_data
