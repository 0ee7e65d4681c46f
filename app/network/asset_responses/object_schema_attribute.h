#pragma once

// An object-type attribute definition, as the navigation-list searches return
// it beside the objects and as the object form loads it for one object type.

#include "app/core/json/json.h"
#include "app/network/asset_responses/object_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::asset_management::object_schema_attribute {

// The value kind of a default attribute ("Text", "Integer", "Date", ...).
struct DefaultType {
    std::optional<qint64> id;
    std::optional<QString> name;

    static DefaultType fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const DefaultType &) const = default;
};

struct ObjectSchemaAttribute {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> label; // the attribute that names the object
    // 0 default (kind in defaultType), 1 object reference, 2 user, 4 group,
    // 6 project, 7 status.
    std::optional<qint64> type;
    std::optional<QList<json::JsonValue>> typeValueMulti;
    std::optional<DefaultType> defaultType;
    std::optional<bool> editable;
    std::optional<bool> system;
    std::optional<bool> sortable;
    std::optional<bool> summable;
    std::optional<bool> indexed;
    std::optional<qint64> minimumCardinality;
    std::optional<qint64> maximumCardinality; // -1: unbounded
    std::optional<bool> removable;
    std::optional<bool> hidden;
    std::optional<bool> includeChildObjectTypes;
    std::optional<bool> uniqueAttribute;
    std::optional<QString> options;
    std::optional<qint64> position;
    std::optional<QString> description;
    std::optional<QString> referenceObjectTypeId;
    std::optional<object_model::ObjectType> objectType;

    // Also checks "referenceType" and "referenceObjectType" (maps when
    // present), which the record does not keep.
    static ObjectSchemaAttribute fromJson(const json::Node &node);
    // Leaves out typeValueMulti, description, referenceObjectTypeId and
    // objectType; defaultType only when present.
    json::JsonValue toJson() const;

    bool operator==(const ObjectSchemaAttribute &) const = default;
};

} // namespace orvane::asset_management::object_schema_attribute
