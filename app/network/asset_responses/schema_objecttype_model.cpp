#include "app/network/asset_responses/schema_objecttype_model.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace orvane::asset_management::schema_objecttype_model {

// The schema's object-type tree keeps no description and writes
// "parentObjectTypeId" after the inheritance marks, so its reader and writer
// stay its own rather than the other object types' shared ones.
SchemaObjecttype SchemaObjecttype::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SchemaObjecttype t;
    t.workspaceId = node.optText("workspaceId");
    t.globalId = node.optText("globalId");
    t.id = node.optText("id");
    t.name = node.optText("name");
    t.type = node.optInt("type");
    t.icon = node.optObject("icon", &ObjecttypeIcon::fromJson);
    t.position = node.optInt("position");
    t.created = node.optText("created");
    t.updated = node.optText("updated");
    t.objectCount = node.optInt("objectCount");
    t.objectSchemaId = node.optText("objectSchemaId");
    t.inherited = node.optFlag("inherited");
    t.abstractObjectType = node.optFlag("abstractObjectType");
    t.parentObjectTypeInherited = node.optFlag("parentObjectTypeInherited");
    t.parentObjectTypeId = node.optText("parentObjectTypeId");
    return t;
}

json::JsonValue SchemaObjecttype::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId).add("globalId", globalId).add("id", id).add("name", name).add("type", type);
    if (icon)
        o.add("icon", icon->toJson());
    o.add("position", position)
        .add("created", created)
        .add("updated", updated)
        .add("objectCount", objectCount)
        .add("objectSchemaId", objectSchemaId)
        .add("inherited", inherited)
        .add("abstractObjectType", abstractObjectType)
        .add("parentObjectTypeInherited", parentObjectTypeInherited)
        .add("parentObjectTypeId", parentObjectTypeId);
    return std::move(o).build();
}

namespace {

auto members(const SchemaObjecttype &t)
{
    return std::tie(t.workspaceId, t.globalId, t.id, t.name, t.type, t.icon, t.position, t.created, t.updated,
                    t.objectCount, t.objectSchemaId, t.parentObjectTypeId, t.inherited, t.abstractObjectType,
                    t.parentObjectTypeInherited, t.hasChildren);
}

} // namespace

bool SchemaObjecttype::operator==(const SchemaObjecttype &other) const
{
    // The children element by element, each through this same comparison.
    return members(*this) == members(other)
           && std::equal(children.cbegin(), children.cend(), other.children.cbegin(), other.children.cend());
}

QString SchemaObjecttype::toString() const
{
    QString out = id.value_or(QStringLiteral("null")) + u'-' + name.value_or(QStringLiteral("null")) + u"\n\t--";
    if (hasChildren) {
        QStringList parts;
        for (const auto &child : children)
            parts << child.toString();
        out += u'[' + parts.join(u", ") + u']';
    }
    return out + u"\n\n";
}

} // namespace orvane::asset_management::schema_objecttype_model
