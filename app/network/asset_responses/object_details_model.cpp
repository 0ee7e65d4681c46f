#include "app/network/asset_responses/object_details_model.h"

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
    node.expect(json::Kind::Object);
    ReferenceObjectType t;
    t.workspaceId = node.optText("workspaceId");
    t.globalId = node.optText("globalId");
    t.id = node.optText("id");
    t.name = node.optText("name");
    t.type = node.optInt("type");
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

ObjectTypeAttribute ObjectTypeAttribute::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectTypeAttribute a;
    a.workspaceId = node.optText("workspaceId");
    a.globalId = node.optText("globalId");
    a.id = node.optText("id");
    a.name = node.optText("name");
    a.label = node.optFlag("label");
    a.type = node.optInt("type");
    a.defaultType = node.optObject("defaultType", &DefaultType::fromJson);
    a.referenceType = node.optObject("referenceType", &ReferenceType::fromJson);
    a.referenceObjectTypeId = node.optText("referenceObjectTypeId");
    a.referenceObjectType = node.optObject("referenceObjectType", &ReferenceObjectType::fromJson);
    a.editable = node.optFlag("editable");
    a.system = node.optFlag("system");
    a.sortable = node.optFlag("sortable");
    a.summable = node.optFlag("summable");
    a.indexed = node.optFlag("indexed");
    a.minimumCardinality = node.optInt("minimumCardinality");
    a.maximumCardinality = node.optInt("maximumCardinality");
    a.removable = node.optFlag("removable");
    a.hidden = node.optFlag("hidden");
    a.includeChildObjectTypes = node.optFlag("includeChildObjectTypes");
    a.uniqueAttribute = node.optFlag("uniqueAttribute");
    a.options = node.optText("options");
    a.position = node.optInt("position");
    a.description = node.optText("description");
    return a;
}

json::JsonValue ObjectTypeAttribute::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("name", name)
        .add("label", label)
        .add("type", type);
    if (defaultType)
        o.add("defaultType", defaultType->toJson());
    if (referenceType)
        o.add("referenceType", referenceType->toJson());
    o.add("referenceObjectTypeId", referenceObjectTypeId);
    if (referenceObjectType)
        o.add("referenceObjectType", referenceObjectType->toJson());
    o.add("editable", editable)
        .add("system", system)
        .add("sortable", sortable)
        .add("summable", summable)
        .add("indexed", indexed)
        .add("minimumCardinality", minimumCardinality)
        .add("maximumCardinality", maximumCardinality)
        .add("removable", removable)
        .add("hidden", hidden)
        .add("includeChildObjectTypes", includeChildObjectTypes)
        .add("uniqueAttribute", uniqueAttribute)
        .add("options", options)
        .add("position", position)
        .add("description", description);
    return std::move(o).build();
}

ObjectAttributeValues ObjectAttributeValues::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectAttributeValues v;
    v.json = node.toValue();
    v.referencedObject = node.optObject("referencedObject", &ReferencedObject::fromJson);
    v.value = node.optText("value");
    v.displayValue = node.optText("displayValue");
    v.searchValue = node.optText("searchValue");
    v.referencedType = node.optFlag("referencedType");
    return v;
}

json::JsonValue ObjectAttributeValues::toJson() const
{
    json::ObjectWriter o;
    if (referencedObject)
        o.add("referencedObject", referencedObject->toJson());
    o.add("value", value)
        .add("displayValue", displayValue)
        .add("searchValue", searchValue)
        .add("referencedType", referencedType);
    return std::move(o).build();
}

Attributes Attributes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Attributes a;
    a.json = node.toValue();
    a.workspaceId = node.optText("workspaceId");
    a.globalId = node.optText("globalId");
    a.id = node.optText("id");
    a.objectTypeAttribute = node.optObject("objectTypeAttribute", &ObjectTypeAttribute::fromJson);
    a.objectTypeAttributeId = node.optText("objectTypeAttributeId");
    a.objectAttributeValues = node.optList("objectAttributeValues", &ObjectAttributeValues::fromJson);
    a.objectId = node.optText("objectId");
    return a;
}

json::JsonValue Attributes::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId).add("globalId", globalId).add("id", id);
    if (objectTypeAttribute)
        o.add("objectTypeAttribute", objectTypeAttribute->toJson());
    o.add("objectTypeAttributeId", objectTypeAttributeId);
    if (objectAttributeValues)
        o.add("objectAttributeValues",
              json::writeList(*objectAttributeValues, [](const ObjectAttributeValues &v) { return v.toJson(); }));
    o.add("objectId", objectId);
    return std::move(o).build();
}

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
    d.workspaceId = node.optText("workspaceId");
    d.globalId = node.optText("globalId");
    d.id = node.optText("id");
    d.label = node.optText("label");
    d.objectKey = node.optText("objectKey");
    d.avatar = node.optObject("avatar", &Avatar::fromJson);
    d.objectType = node.optObject("objectType", &ObjectType::fromJson);
    d.created = node.optText("created");
    d.updated = node.optText("updated");
    d.hasAvatar = node.optFlag("hasAvatar");
    d.timestamp = node.optInt("timestamp");
    d.attributes = node.optList("attributes", &Attributes::fromJson);
    d.extendedInfo = node.optObject("extendedInfo", &ExtendedInfo::fromJson);
    d.links = node.optObject("_links", &Links::fromJson);
    d.name = node.optText("name");
    return d;
}

json::JsonValue ObjectDetails::toJson() const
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
    if (extendedInfo)
        o.add("extendedInfo", extendedInfo->toJson());
    if (links)
        o.add("_links", links->toJson());
    o.add("name", name);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_details_model
