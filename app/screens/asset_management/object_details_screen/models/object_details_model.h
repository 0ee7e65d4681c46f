#pragma once

// The records of the object-details model file that the list side reads too:
// the kind of link a reference attribute makes, the type of a referenced
// object and the referenced object itself. The avatar, media configuration,
// object type, icon, self link and default type are the shared records of the
// other model files, named here as this file names them.

#include "app/core/json/json.h"
#include "app/screens/asset_management/objects_list_screen/models/object_model.h"
#include "app/screens/asset_management/objects_list_screen/models/object_schema_attribute.h"

#include <QString>

#include <optional>

namespace orvane::asset_management::object_details_model {

using Avatar = object_model::Avatar;
using MediaClientConfig = object_model::MediaClientConfig;
using ObjectType = object_model::ObjectType;
using ObjectTypeIcon = object_model::ObjecttypeIcon;
using Links = object_model::Links;
using DefaultType = object_schema_attribute::DefaultType;

// The kind of link a reference attribute makes.
struct ReferenceType {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color; // as the server gives it
    std::optional<QString> url16;
    std::optional<bool> removable;

    static ReferenceType fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ReferenceType &) const = default;
};

// The type of a referenced object: the object-type members without a description.
struct ReferenceObjectType {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<qint64> type;
    std::optional<ObjectTypeIcon> icon;
    std::optional<qint64> position;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<qint64> objectCount;
    std::optional<QString> parentObjectTypeId;
    std::optional<QString> objectSchemaId;
    std::optional<bool> inherited;
    std::optional<bool> abstractObjectType;
    std::optional<bool> parentObjectTypeInherited;

    static ReferenceObjectType fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ReferenceObjectType &) const = default;
};

// An object that an attribute value refers to. Its written form reads back as
// an AssetObject (the referenced object opens from it).
struct ReferencedObject {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> label;
    std::optional<QString> objectKey;
    std::optional<Avatar> avatar;
    std::optional<ReferenceObjectType> objectType;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<bool> hasAvatar;
    std::optional<qint64> timestamp;
    std::optional<Links> links; // "_links"
    std::optional<QString> name;

    static ReferencedObject fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ReferencedObject &) const = default;
};

} // namespace orvane::asset_management::object_details_model
