#include "app/network/asset_responses/object_schema_attribute.h"

#include "app/network/asset_responses/object_details_model.h"

namespace orvane::asset_management::object_schema_attribute {

DefaultType DefaultType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    DefaultType d;
    d.id = node.optInt("id");
    d.name = node.optText("name");
    return d;
}

json::JsonValue DefaultType::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name);
    return std::move(o).build();
}

ObjectSchemaAttribute ObjectSchemaAttribute::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectSchemaAttribute a;
    a.workspaceId = node.optText("workspaceId");
    a.globalId = node.optText("globalId");
    a.id = node.optText("id");
    a.name = node.optText("name");
    a.label = node.optFlag("label");
    a.type = node.optInt("type");
    a.typeValueMulti = node.optList("typeValueMulti", [](const json::Node &n) { return n.toValue(); });
    a.defaultType = node.optObject("defaultType", &DefaultType::fromJson);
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
    a.referenceObjectTypeId = node.optText("referenceObjectTypeId");
    a.objectType = node.optObject("objectType", &object_model::ObjectType::fromJson);
    node.optObject("referenceType", &object_details_model::ReferenceType::fromJson);
    node.optObject("referenceObjectType", &object_details_model::ReferenceObjectType::fromJson);
    return a;
}

json::JsonValue ObjectSchemaAttribute::toJson() const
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
        .add("position", position);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_schema_attribute
