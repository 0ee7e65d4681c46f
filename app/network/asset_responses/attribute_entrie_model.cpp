#include "app/network/asset_responses/attribute_entrie_model.h"

namespace orvane::asset_management::attribute_entrie_model {

Project Project::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Project p;
    p.avatarUrl = node.optText("avatarUrl");
    p.id = node.optText("id");
    p.name = node.optText("name");
    p.key = node.optText("key");
    return p;
}

json::JsonValue Project::toJson() const
{
    json::ObjectWriter o;
    o.add("avatarUrl", avatarUrl).add("id", id).add("name", name).add("key", key);
    return std::move(o).build();
}

User User::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    User u;
    u.avatarUrl = node.optText("avatarUrl");
    u.displayName = node.optText("displayName");
    u.name = node.optText("name");
    u.key = node.optText("key");
    u.emailAddress = node.optText("emailAddress");
    u.isDeleted = node.optFlag("isDeleted");
    return u;
}

json::JsonValue User::toJson() const
{
    json::ObjectWriter o;
    o.add("avatarUrl", avatarUrl)
        .add("displayName", displayName)
        .add("name", name)
        .add("key", key)
        .add("emailAddress", emailAddress)
        .add("isDeleted", isDeleted);
    return std::move(o).build();
}

Status Status::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Status s;
    s.workspaceId = node.optText("workspaceId");
    s.globalId = node.optText("globalId");
    s.id = node.optText("id");
    s.name = node.optText("name");
    s.description = node.optText("description");
    s.category = node.optInt("category");
    s.objectSchemaId = node.optText("objectSchemaId");
    return s;
}

json::JsonValue Status::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("name", name)
        .add("description", description)
        .add("category", category)
        .add("objectSchemaId", objectSchemaId);
    return std::move(o).build();
}

AttributeEntrie AttributeEntrie::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AttributeEntrie e;
    e.referencedObject = node.optObject("referencedObject", &ReferencedObject::fromJson);
    e.user = node.optObject("user", &User::fromJson);
    e.project = node.optObject("project", &Project::fromJson);
    e.status = node.optObject("status", &Status::fromJson);
    e.value = node.optText("value");
    e.displayValue = node.optText("displayValue");
    e.searchValue = node.optText("searchValue");
    e.referencedType = node.optFlag("referencedType");
    return e;
}

json::JsonValue AttributeEntrie::toJson() const
{
    json::ObjectWriter o;
    if (project)
        o.add("project", project->toJson());
    if (user)
        o.add("user", user->toJson());
    if (status)
        o.add("status", status->toJson());
    if (referencedObject)
        o.add("referencedObject", referencedObject->toJson());
    o.add("value", value).add("displayValue", displayValue).add("searchValue", searchValue).add("referencedType",
                                                                                              referencedType);
    return std::move(o).build();
}

} // namespace orvane::asset_management::attribute_entrie_model
