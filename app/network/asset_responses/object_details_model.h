#pragma once

// One Assets object as its details request returns it, with its attributes
// (each with the definition of its object-type attribute and its values), and
// the records the list side reads too: the kind of link a reference attribute
// makes, the type of a referenced object and the referenced object itself.
// The avatar, media configuration, object type, icon, self link and default
// type are the shared records of the other model files, named here as this
// file names them.
//
// Readers are strict (a member of the wrong JSON type fails the whole read);
// writers write every scalar (null when absent) and nested records and lists
// only when present. The raw `json` kept by an attribute and a value is never
// written.

#include "app/core/json/json.h"
#include "app/network/asset_responses/object_model.h"
#include "app/network/asset_responses/object_schema_attribute.h"

#include <QList>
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

// The definition of an attribute of the object type.
struct ObjectTypeAttribute {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> label; // the attribute that names the object
    // 0 a plain value whose kind defaultType names, 1 a reference to another
    // object, 2 user, 4 group, 6 Jira project, 7 status.
    std::optional<qint64> type;
    std::optional<DefaultType> defaultType;
    std::optional<ReferenceType> referenceType;
    std::optional<QString> referenceObjectTypeId;
    std::optional<ReferenceObjectType> referenceObjectType;
    std::optional<bool> editable;
    std::optional<bool> system;
    std::optional<bool> sortable;
    std::optional<bool> summable;
    std::optional<bool> indexed;
    std::optional<qint64> minimumCardinality;
    std::optional<qint64> maximumCardinality;
    std::optional<bool> removable;
    std::optional<bool> hidden;
    std::optional<bool> includeChildObjectTypes;
    std::optional<bool> uniqueAttribute;
    std::optional<QString> options;
    std::optional<qint64> position;
    std::optional<QString> description;

    static ObjectTypeAttribute fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectTypeAttribute &) const = default;
};

// One value of an attribute. The nested "user", "group", "project" and
// "status" objects are read from `json` by those who need them.
struct ObjectAttributeValues {
    std::optional<ReferencedObject> referencedObject;
    std::optional<QString> value;
    std::optional<QString> displayValue;
    std::optional<QString> searchValue;
    std::optional<bool> referencedType;
    json::JsonValue json; // the value's object as received

    static ObjectAttributeValues fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectAttributeValues &) const = default;
};

// One attribute of the object with its values.
struct Attributes {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<ObjectTypeAttribute> objectTypeAttribute;
    std::optional<QString> objectTypeAttributeId;
    std::optional<QList<ObjectAttributeValues>> objectAttributeValues; // in reply order
    std::optional<QString> objectId;
    json::JsonValue json; // the attribute's object as received

    static Attributes fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Attributes &) const = default;
};

struct ExtendedInfo {
    std::optional<bool> openIssuesExists;
    std::optional<bool> attachmentsExists;

    static ExtendedInfo fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ExtendedInfo &) const = default;
};

// One Assets object with its attributes.
struct ObjectDetails {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> label; // the object's label text
    std::optional<QString> objectKey;
    std::optional<Avatar> avatar;
    std::optional<ObjectType> objectType;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<bool> hasAvatar;
    std::optional<qint64> timestamp;
    // Absent when the reply has no "attributes" (written back without it).
    std::optional<QList<Attributes>> attributes;
    std::optional<ExtendedInfo> extendedInfo;
    std::optional<Links> links; // "_links"
    std::optional<QString> name;

    static ObjectDetails fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectDetails &) const = default;
};

} // namespace orvane::asset_management::object_details_model
