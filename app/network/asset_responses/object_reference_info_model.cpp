#include "app/network/asset_responses/object_reference_info_model.h"

namespace orvane::asset_management::object_reference_info_model {

ObjectReferenceInfo ObjectReferenceInfo::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectReferenceInfo r;
    r.referenceTypes = node.optList("referenceTypes", &ReferenceTypes::fromJson);
    r.objectType = node.optObject("objectType", &ObjectType::fromJson);
    r.numberOfReferencedObjects = node.optInt("numberOfReferencedObjects");
    r.openIssuesExists = node.optFlag("openIssuesExists");
    return r;
}

json::JsonValue ObjectReferenceInfo::toJson() const
{
    json::ObjectWriter o;
    if (referenceTypes)
        o.add("referenceTypes", json::writeList(*referenceTypes, [](const ReferenceTypes &t) { return t.toJson(); }));
    if (objectType)
        o.add("objectType", objectType->toJson());
    o.add("numberOfReferencedObjects", numberOfReferencedObjects).add("openIssuesExists", openIssuesExists);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_reference_info_model
