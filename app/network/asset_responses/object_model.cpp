/*
 * Reads and writes the object record used for lists and searches, along with the icon, self link
 * and avatar records that other models reuse. AssetObject takes its common members from the
 * asset_record_io helpers and adds its own attribute list, whose entries and values are parsed by
 * the plainer Attributes and ObjectAttributeValues defined here. These keep no raw JSON, so
 * members without a field are dropped on reading.
 */
#include "app/network/asset_responses/object_model.h"

#include "app/network/asset_responses/asset_record_io.h"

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
    // Parsed by the reader of another model, so a malformed configuration fails the avatar and,
    // with it, the object that owns the avatar.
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

// The node goes straight to the helper without a check of its own here, unlike the readers that
// start with expect.
ObjectType ObjectType::fromJson(const json::Node &node) { return asset_record_io::readObjectType<ObjectType>(node); }

json::JsonValue ObjectType::toJson() const { return asset_record_io::writeObjectType(*this); }

ObjectAttributeValues ObjectAttributeValues::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectAttributeValues v;
    // The helper fills just the four scalar members, which the richer value record in
    // object_details_model shares; anything else in the node is ignored.
    asset_record_io::readValueMembers(v, node);
    return v;
}

json::JsonValue ObjectAttributeValues::toJson() const
{
    json::ObjectWriter o;
    asset_record_io::writeValueMembers(o, *this);
    return std::move(o).build();
}

Attributes Attributes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Attributes a;
    // The same helper also fills the details version of this record, which has an
    // objectTypeAttribute that this one lacks, so it has to handle both shapes.
    asset_record_io::readAttribute(a, node);
    return a;
}

json::JsonValue Attributes::toJson() const { return asset_record_io::writeAttribute(*this); }

AssetObject AssetObject::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AssetObject a;
    asset_record_io::readObjectHead(a, node);
    a.attributes = node.optList("attributes", &Attributes::fromJson);
    asset_record_io::readObjectTail(a, node);
    // Read outside the tail helper because ReferencedObject and ObjectDetails, which use that
    // helper too, have no such member. Since toJson leaves it out, an object read with
    // objectSchemaId "5" comes back without it after being written and read, and compares unequal
    // to the first.
    a.objectSchemaId = node.optText("objectSchemaId");
    return a;
}

json::JsonValue AssetObject::toJson() const
{
    json::ObjectWriter o;
    asset_record_io::writeObjectHead(o, *this);
    // Goes between head and tail, as in ObjectDetails::toJson.
    if (attributes)
        o.add("attributes", json::writeList(*attributes, [](const Attributes &a) { return a.toJson(); }));
    asset_record_io::writeObjectTail(o, *this);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_model
