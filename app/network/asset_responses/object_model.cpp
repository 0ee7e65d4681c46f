#include "app/network/asset_responses/object_model.h"

namespace orvane::asset_management::object_model {

ObjecttypeIcon ObjecttypeIcon::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjecttypeIcon i;
    i.id = node.optText("id");
    i.name = node.optText("name");
    i.url16 = node.optText("url16");
    i.url48 = node.optText("url48");
    return i;
}

json::JsonValue ObjecttypeIcon::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name).add("url16", url16).add("url48", url48);
    return std::move(o).build();
}

Links Links::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Links l;
    l.self = node.optText("self");
    return l;
}

json::JsonValue Links::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self);
    return std::move(o).build();
}

Avatar Avatar::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Avatar a;
    a.workspaceId = node.optText("workspaceId");
    a.url16 = node.optText("url16");
    a.url48 = node.optText("url48");
    a.url72 = node.optText("url72");
    a.url144 = node.optText("url144");
    a.url288 = node.optText("url288");
    a.objectId = node.optText("objectId");
    a.mediaClientConfig = node.optObject("mediaClientConfig", &MediaClientConfig::fromJson);
    return a;
}

json::JsonValue Avatar::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("url16", url16)
        .add("url48", url48)
        .add("url72", url72)
        .add("url144", url144)
        .add("url288", url288)
        .add("objectId", objectId);
    if (mediaClientConfig)
        o.add("mediaClientConfig", mediaClientConfig->toJson());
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
    t.icon = node.optObject("icon", &ObjecttypeIcon::fromJson);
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

ObjectAttributeValues ObjectAttributeValues::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectAttributeValues v;
    v.value = node.optText("value");
    v.displayValue = node.optText("displayValue");
    v.searchValue = node.optText("searchValue");
    v.referencedType = node.optFlag("referencedType");
    return v;
}

json::JsonValue ObjectAttributeValues::toJson() const
{
    json::ObjectWriter o;
    o.add("value", value).add("displayValue", displayValue).add("searchValue", searchValue).add("referencedType",
                                                                                              referencedType);
    return std::move(o).build();
}

Attributes Attributes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Attributes a;
    a.workspaceId = node.optText("workspaceId");
    a.globalId = node.optText("globalId");
    a.id = node.optText("id");
    a.objectTypeAttributeId = node.optText("objectTypeAttributeId");
    a.objectAttributeValues = node.optList("objectAttributeValues", &ObjectAttributeValues::fromJson);
    a.objectId = node.optText("objectId");
    return a;
}

json::JsonValue Attributes::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("objectTypeAttributeId", objectTypeAttributeId);
    if (objectAttributeValues)
        o.add("objectAttributeValues",
              json::writeList(*objectAttributeValues, [](const ObjectAttributeValues &v) { return v.toJson(); }));
    o.add("objectId", objectId);
    return std::move(o).build();
}

AssetObject AssetObject::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AssetObject a;
    a.workspaceId = node.optText("workspaceId");
    a.globalId = node.optText("globalId");
    a.id = node.optText("id");
    a.label = node.optText("label");
    a.objectKey = node.optText("objectKey");
    a.avatar = node.optObject("avatar", &Avatar::fromJson);
    a.objectType = node.optObject("objectType", &ObjectType::fromJson);
    a.created = node.optText("created");
    a.updated = node.optText("updated");
    a.hasAvatar = node.optFlag("hasAvatar");
    a.timestamp = node.optInt("timestamp");
    a.attributes = node.optList("attributes", &Attributes::fromJson);
    a.links = node.optObject("_links", &Links::fromJson);
    a.name = node.optText("name");
    a.objectSchemaId = node.optText("objectSchemaId");
    return a;
}

json::JsonValue AssetObject::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("label", label)
        .add("objectKey", objectKey);
    if (avatar)
        o.add("avatar", avatar->toJson());
    if (objectType)
        o.add("objectType", objectType->toJson());
    o.add("created", created).add("updated", updated).add("hasAvatar", hasAvatar).add("timestamp", timestamp);
    if (attributes)
        o.add("attributes", json::writeList(*attributes, [](const Attributes &a) { return a.toJson(); }));
    if (links)
        o.add("_links", links->toJson());
    o.add("name", name);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_model
