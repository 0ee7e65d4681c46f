#pragma once

// An object type of a schema, as the type list and the quick search return it.
// The type list arranges these as a tree through `children`, which is never
// part of the JSON form.

#include "app/core/json/json.h"
#include "app/network/asset_responses/object_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::asset_management::schema_objecttype_model {

using ObjecttypeIcon = object_model::ObjecttypeIcon;

struct SchemaObjecttype {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<qint64> type;
    std::optional<ObjecttypeIcon> icon;
    std::optional<qint64> position;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<qint64> objectCount;
    std::optional<QString> objectSchemaId;
    std::optional<QString> parentObjectTypeId; // absent for a top-level type
    std::optional<bool> inherited;
    std::optional<bool> abstractObjectType;
    std::optional<bool> parentObjectTypeInherited;
    bool hasChildren = false;
    QList<SchemaObjecttype> children;

    // Starts without children, whatever the reply holds.
    static SchemaObjecttype fromJson(const json::Node &node);
    // The fifteen JSON members; never the children.
    json::JsonValue toJson() const;
    // "<id>-<name>\n\t--" then, with children, "[child, child]", then "\n\n";
    // for debugging only.
    QString toString() const;

    // Member by member, children and their subtrees included. Written out
    // rather than defaulted: a defaulted comparison asks Qt's list equality of
    // `children` whether this type compares while the type is still being
    // checked, and Qt's traits then reject every list or variant holding one.
    bool operator==(const SchemaObjecttype &other) const;
};

} // namespace orvane::asset_management::schema_objecttype_model
