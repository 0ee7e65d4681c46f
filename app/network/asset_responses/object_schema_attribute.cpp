#include "app/network/asset_responses/object_schema_attribute.h"

#include "app/network/asset_responses/asset_record_io.h"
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
    asset_record_io::readDefinitionHead(a, node);
    a.typeValueMulti = node.optList("typeValueMulti", [](const json::Node &n) { return n.toValue(); });
    a.defaultType = node.optObject("defaultType", &DefaultType::fromJson);
    asset_record_io::readDefinitionRules(a, node);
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
    asset_record_io::writeDefinitionHead(o, *this);
    if (defaultType)
        o.add("defaultType", defaultType->toJson());
    asset_record_io::writeDefinitionRules(o, *this);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_schema_attribute
