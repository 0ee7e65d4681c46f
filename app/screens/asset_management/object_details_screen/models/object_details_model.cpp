/*
 * Turns three nested records of an object reference into JSON and back. Each reader insists on a
 * JSON object, then fills optional members key by key; each writer puts the same keys out in the
 * same order. A referenced object hands its type to the type record, which in turn hands its icon
 * on, so one call at the top walks the whole tree. A key has to be changed in the reader and the
 * writer together, or a record no longer survives the round trip.
 */
#include "app/screens/asset_management/object_details_screen/models/object_details_model.h"

namespace orvane::asset_management::object_details_model {

ReferenceType ReferenceType::fromJson(const json::Node &node)
{
    // The kind is checked before any member is looked up, so the lookups below can count on an
    // object.
    node.expect(json::Kind::Object);
    ReferenceType r;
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

json::JsonValue ReferenceType::toJson() const
{
    json::ObjectWriter o;
    // The optionals are handed over as they are, without a test here; only nested records need
    // one, as in the writers below.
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

ReferenceObjectType ReferenceObjectType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ReferenceObjectType t;
    t.workspaceId = node.optText("workspaceId");
    t.globalId = node.optText("globalId");
    t.id = node.optText("id");
    t.name = node.optText("name");
    t.type = node.optInt("type");
    // The nested reader is passed as a function and gets the icon's own node, so the icon's keys
    // stay the business of its record.
    t.icon = node.optObject("icon", &ObjectTypeIcon::fromJson);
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

json::JsonValue ReferenceObjectType::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId).add("globalId", globalId).add("id", id).add("name", name).add("type", type);
    // An absent icon has no record to call toJson on, so the key is left out altogether. The chain
    // is split around this test to keep the icon between type and position.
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
    // The writer is given up to build its value; nothing may be added to it afterwards.
    return std::move(o).build();
}

ReferencedObject ReferencedObject::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ReferencedObject r;
    r.workspaceId = node.optText("workspaceId");
    r.globalId = node.optText("globalId");
    r.id = node.optText("id");
    r.label = node.optText("label");
    r.objectKey = node.optText("objectKey");
    r.avatar = node.optObject("avatar", &Avatar::fromJson);
    r.objectType = node.optObject("objectType", &ReferenceObjectType::fromJson);
    r.created = node.optText("created");
    r.updated = node.optText("updated");
    r.hasAvatar = node.optFlag("hasAvatar");
    r.timestamp = node.optInt("timestamp");
    // The key has a leading underscore that the member name lacks; the writer below must use the
    // same spelling.
    r.links = node.optObject("_links", &Links::fromJson);
    r.name = node.optText("name");
    return r;
}

json::JsonValue ReferencedObject::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("label", label)
        .add("objectKey", objectKey);
    // The avatar, the type and the links each need this test, since an empty optional must not be
    // dereferenced.
    if (avatar)
        o.add("avatar", avatar->toJson());
    if (objectType)
        o.add("objectType", objectType->toJson());
    o.add("created", created).add("updated", updated).add("hasAvatar", hasAvatar).add("timestamp", timestamp);
    if (links)
        o.add("_links", links->toJson());
    o.add("name", name);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_details_model
