#pragma once

// An Assets object as the list, search and reference requests return it, with
// its small parts. The avatar, self-link, object-type icon and media
// configuration records are shared by every Assets model file (their keys are
// the same everywhere); the other files name them through aliases.
//
// Readers are strict: a member of the wrong JSON type fails the whole read,
// naming the member. Writers write every scalar (null when absent) and nested
// records or lists only when present.

#include "app/core/json/json.h"
#include "app/network/responses/media_client_config.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::asset_management::object_model {

using MediaClientConfig = responses::media_client_config::MediaClientConfig;

// The icon of an object type.
struct ObjecttypeIcon {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> url16;
    std::optional<QString> url48;

    static ObjecttypeIcon fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjecttypeIcon &) const = default;
};

// The self link, read from the "self" member of an owner's "_links" map.
struct Links {
    std::optional<QString> self;

    static Links fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Links &) const = default;
};

// The avatar images of an object.
struct Avatar {
    std::optional<QString> workspaceId;
    std::optional<QString> url16;
    std::optional<QString> url48;
    std::optional<QString> url72;
    std::optional<QString> url144;
    std::optional<QString> url288;
    std::optional<QString> objectId;
    std::optional<MediaClientConfig> mediaClientConfig;

    static Avatar fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Avatar &) const = default;
};

// The type of an object, with its description.
struct ObjectType {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<qint64> type;
    std::optional<QString> description;
    std::optional<ObjecttypeIcon> icon;
    std::optional<qint64> position;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<qint64> objectCount;
    std::optional<QString> parentObjectTypeId;
    std::optional<QString> objectSchemaId;
    std::optional<bool> inherited;
    std::optional<bool> abstractObjectType;
    std::optional<bool> parentObjectTypeInherited;

    static ObjectType fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectType &) const = default;
};

// One value of an object's attribute.
struct ObjectAttributeValues {
    std::optional<QString> value;
    std::optional<QString> displayValue;
    std::optional<QString> searchValue;
    std::optional<bool> referencedType;

    static ObjectAttributeValues fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectAttributeValues &) const = default;
};

// One attribute of an object with its values.
struct Attributes {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> objectTypeAttributeId;
    std::optional<QList<ObjectAttributeValues>> objectAttributeValues;
    std::optional<QString> objectId;

    static Attributes fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Attributes &) const = default;
};

struct AssetObject {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> label;
    std::optional<QString> objectKey;
    std::optional<Avatar> avatar;
    std::optional<ObjectType> objectType;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<bool> hasAvatar;
    std::optional<qint64> timestamp;
    std::optional<QList<Attributes>> attributes;
    std::optional<Links> links; // "_links"
    std::optional<QString> name;
    std::optional<QString> objectSchemaId;

    static AssetObject fromJson(const json::Node &node);
    // Every member but "objectSchemaId".
    json::JsonValue toJson() const;

    bool operator==(const AssetObject &) const = default;
};

} // namespace orvane::asset_management::object_model
