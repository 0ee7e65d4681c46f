#include "app/network/asset_responses/object_reference_info_model.h"

namespace orvane::asset_management::object_reference_info_model {

Icon Icon::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Icon i;
    i.id = node.optText("id");
    i.name = node.optText("name");
    i.url16 = node.optText("url16");
    i.url48 = node.optText("url48");
    return i;
}

json::JsonValue Icon::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name).add("url16", url16).add("url48", url48);
    return std::move(o).build();
}

ObjectType ObjectType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectType t;
    t.workspaceId = node.optText("workspaceId");
    t.globalId = node.optText("globalId");
    t.id = node.optText("id");
    t.name = node.optText("name");
    t.type = node.optInt("type");
    t.description = node.optText("description");
    t.icon = node.optObject("icon", &Icon::fromJson);
    t.position = node.optInt("position");
    t.created = node.optText("created");
    t.updated = node.optText("updated");
    t.objectCount = node.optInt("objectCount");
    t.parentObjectTypeId = node.optText("parentObjectTypeId");
    t.objectSchemaId = node.optText("objectSchemaId");
    t.inherited = node.optFlag("inherited");
    t.abstractObjectType = node.optFlag("abstractObjectType");
    t.parentObjectTypeInherited = node.optFlag("parentObjectTypeInherited");
    return t;
}

json::JsonValue ObjectType::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("name", name)
        .add("type", type)
        .add("description", description);
    if (icon)
        o.add("icon", icon->toJson());
    o.add("position", position)
        .add("created", created)
        .add("updated", updated)
        .add("objectCount", objectCount)
        .add("parentObjectTypeId", parentObjectTypeId)
        .add("objectSchemaId", objectSchemaId)
        .add("inherited", inherited)
        .add("abstractObjectType", abstractObjectType)
        .add("parentObjectTypeInherited", parentObjectTypeInherited);
    return std::move(o).build();
}

ReferenceTypes ReferenceTypes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ReferenceTypes r;
    r.workspaceId = node.optText("workspaceId");
    r.globalId = node.optText("globalId");
    r.id = node.optText("id");
    r.name = node.optText("name");
    r.description = node.optText("description");
    r.color = node.optText("color");
    r.url16 = node.optText("url16");
    r.removable = node.optFlag("removable");
    return r;
}

json::JsonValue ReferenceTypes::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("name", name)
        .add("description", description)
        .add("color", color)
        .add("url16", url16)
        .add("removable", removable);
    return std::move(o).build();
}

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
