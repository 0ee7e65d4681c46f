#pragma once

// One selectable value of an attribute filter, with the record it may carry: a
// referenced object, a Jira user, a Jira project or an Assets status.

#include "app/core/json/json.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_model.h"

#include <QString>

#include <optional>

namespace orvane::asset_management::attribute_entrie_model {

using ReferencedObject = object_details_model::ReferencedObject;
using Avatar = object_model::Avatar;
using MediaClientConfig = object_model::MediaClientConfig;
using ObjectType = object_details_model::ReferenceObjectType;
using ReferencedObjectTypeIcon = object_model::ObjecttypeIcon;
using Links = object_model::Links;

struct Project {
    std::optional<QString> avatarUrl;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> key;

    static Project fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Project &) const = default;
};

// A Jira user as an Assets value; also the author of an activity.
struct User {
    std::optional<QString> avatarUrl;
    std::optional<QString> displayName;
    std::optional<QString> name;
    std::optional<QString> key;
    std::optional<QString> emailAddress;
    std::optional<bool> isDeleted;

    static User fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const User &) const = default;
};

struct Status {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<qint64> category; // the status category as the server numbers it
    std::optional<QString> objectSchemaId;

    static Status fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Status &) const = default;
};

struct AttributeEntrie {
    std::optional<QString> value;
    std::optional<QString> displayValue;
    std::optional<QString> searchValue;
    std::optional<bool> referencedType;
    std::optional<Project> project;
    std::optional<User> user;
    std::optional<ReferencedObject> referencedObject;
    std::optional<Status> status;

    static AttributeEntrie fromJson(const json::Node &node);
    // The present records (project, user, status, referencedObject), then the four scalars.
    json::JsonValue toJson() const;

    bool operator==(const AttributeEntrie &) const = default;
};

} // namespace orvane::asset_management::attribute_entrie_model
