#pragma once

// The reference information of an Assets object: one entry per object type
// whose objects point at it, with the kinds of reference they use. The object
// type and icon here are this file's own records (other Assets files have
// records of the same names with other members).

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::asset_management::object_reference_info_model {

struct Icon {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> url16;
    std::optional<QString> url48;

    static Icon fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Icon &) const = default;
};

// The type of the referencing objects.
struct ObjectType {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<qint64> type;
    std::optional<QString> description;
    std::optional<Icon> icon;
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

// A kind of reference: its name and colour (six hexadecimal digits).
struct ReferenceTypes {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color;
    std::optional<QString> url16;
    std::optional<bool> removable;

    static ReferenceTypes fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ReferenceTypes &) const = default;
};

struct ObjectReferenceInfo {
    std::optional<QList<ReferenceTypes>> referenceTypes;
    std::optional<ObjectType> objectType;
    std::optional<qint64> numberOfReferencedObjects;
    std::optional<bool> openIssuesExists;

    static ObjectReferenceInfo fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectReferenceInfo &) const = default;
};

} // namespace orvane::asset_management::object_reference_info_model
