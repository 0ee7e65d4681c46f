/*
 * Reads and writes one object in full, together with its attributes, their definitions and their
 * values. ObjectDetails reads its list of Attributes, and the parts that several records have in
 * common go through the asset_record_io helpers, which work on any record with the right member
 * names. A value may lead on to a ReferencedObject, but that record holds no attributes, so the
 * nesting ends there. Attributes and values also keep a copy of the JSON they came from.
 */
#include "app/network/asset_responses/object_details_model.h"

#include "app/network/asset_responses/asset_record_io.h"

namespace orvane::asset_management::object_details_model {

ReferenceType ReferenceType::fromJson(const json::Node &node)
{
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
    // The same helper serves object_model's ObjectType, which has a description that this record
    // lacks, so a change to the helper must still compile for both.
    return asset_record_io::readObjectType<ReferenceObjectType>(node);
}

json::JsonValue ReferenceObjectType::toJson() const { return asset_record_io::writeObjectType(*this); }

ReferencedObject ReferencedObject::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ReferencedObject r;
    // Head and tail are the helpers AssetObject and ObjectDetails use too; those two read their
    // attributes in between, and this record has none. Renaming a shared member in one struct
    // breaks its use of the helpers.
    asset_record_io::readObjectHead(r, node);
    asset_record_io::readObjectTail(r, node);
    return r;
}

json::JsonValue ReferencedObject::toJson() const
{
    json::ObjectWriter o;
    asset_record_io::writeObjectHead(o, *this);
    asset_record_io::writeObjectTail(o, *this);
    return std::move(o).build();
}

ObjectTypeAttribute ObjectTypeAttribute::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectTypeAttribute a;
    asset_record_io::readDefinitionHead(a, node);
    a.defaultType = node.optObject("defaultType", &DefaultType::fromJson);
    a.referenceType = node.optObject("referenceType", &ReferenceType::fromJson);
    a.referenceObjectTypeId = node.optText("referenceObjectTypeId");
    a.referenceObjectType = node.optObject("referenceObjectType", &ReferenceObjectType::fromJson);
    // The helpers cover the head and the rules of a definition; the type and reference members
    // between them, and the description after them, are read here by hand. A new member must be
    // added to toJson at the matching place.
    asset_record_io::readDefinitionRules(a, node);
    a.description = node.optText("description");
    return a;
}

json::JsonValue ObjectTypeAttribute::toJson() const
{
    json::ObjectWriter o;
    asset_record_io::writeDefinitionHead(o, *this);
    if (defaultType)
        o.add("defaultType", defaultType->toJson());
    if (referenceType)
        o.add("referenceType", referenceType->toJson());
    o.add("referenceObjectTypeId", referenceObjectTypeId);
    if (referenceObjectType)
        o.add("referenceObjectType", referenceObjectType->toJson());
    asset_record_io::writeDefinitionRules(o, *this);
    o.add("description", description);
    return std::move(o).build();
}

ObjectAttributeValues ObjectAttributeValues::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectAttributeValues v;
    // Keeps the whole received object, because members such as "user" or "group" have no field of
    // their own. As json takes part in the defaulted comparison, two values that differ only in
    // such a member are unequal.
    v.json = node.toValue();
    v.referencedObject = node.optObject("referencedObject", &ReferencedObject::fromJson);
    asset_record_io::readValueMembers(v, node);
    return v;
}

json::JsonValue ObjectAttributeValues::toJson() const
{
    json::ObjectWriter o;
    if (referencedObject)
        o.add("referencedObject", referencedObject->toJson());
    // Only the parsed members go out, so a "user" found in json is gone once the written form is
    // read back.
    asset_record_io::writeValueMembers(o, *this);
    return std::move(o).build();
}

Attributes Attributes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Attributes a;
    // This copy contains the JSON of the nested values as well, and each value then keeps its own,
    // so that text is held at both levels.
    a.json = node.toValue();
    asset_record_io::readAttribute(a, node);
    return a;
}

json::JsonValue Attributes::toJson() const { return asset_record_io::writeAttribute(*this); }

ExtendedInfo ExtendedInfo::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ExtendedInfo e;
    e.openIssuesExists = node.optFlag("openIssuesExists");
    e.attachmentsExists = node.optFlag("attachmentsExists");
    return e;
}

json::JsonValue ExtendedInfo::toJson() const
{
    json::ObjectWriter o;
    o.add("openIssuesExists", openIssuesExists).add("attachmentsExists", attachmentsExists);
    return std::move(o).build();
}

ObjectDetails ObjectDetails::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectDetails d;
    asset_record_io::readObjectHead(d, node);
    d.attributes = node.optList("attributes", &Attributes::fromJson);
    d.extendedInfo = node.optObject("extendedInfo", &ExtendedInfo::fromJson);
    asset_record_io::readObjectTail(d, node);
    return d;
}

json::JsonValue ObjectDetails::toJson() const
{
    json::ObjectWriter o;
    asset_record_io::writeObjectHead(o, *this);
    // A reply with an empty "attributes" array is written back with an empty array, which stays
    // distinct from a reply that had none.
    if (attributes)
        o.add("attributes", json::writeList(*attributes, [](const Attributes &a) { return a.toJson(); }));
    if (extendedInfo)
        o.add("extendedInfo", extendedInfo->toJson());
    asset_record_io::writeObjectTail(o, *this);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_details_model
