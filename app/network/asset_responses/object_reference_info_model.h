#pragma once

// The reference information of an Assets object: one entry per object type
// whose objects point at it, with the kinds of reference they use. The object
// type, its icon and the kind of reference have the members and rules of the
// object list's and the object details' records of those kinds, so they are
// those records under this file's names.

#include "app/core/json/json.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::asset_management::object_reference_info_model {

using Icon = object_model::ObjecttypeIcon;
// The type of the referencing objects.
using ObjectType = object_model::ObjectType;
// A kind of reference: its name and colour (six hexadecimal digits).
using ReferenceTypes = object_details_model::ReferenceType;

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
