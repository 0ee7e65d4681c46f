#include "app/network/asset_responses/object_schema_model.h"

#include <QStringList>

#include <type_traits>

namespace orvane::asset_management::object_schema_model {

ObjectSchema ObjectSchema::fromMap(const json::Node &node)
{
    ObjectSchema s;
    if (node.isNull())
        return s;
    node.expect(json::Kind::Object);
    s.workspaceId = node.optText("workspaceId");
    s.globalId = node.optText("globalId");
    s.id = node.optText("id");
    s.name = node.optText("name");
    s.objectSchemaKey = node.optText("objectSchemaKey");
    s.status = node.optText("status");
    s.description = node.optText("description");
    s.atlassianTemplateId = node.optText("atlassianTemplateId");
    s.created = node.optText("created");
    s.updated = node.optText("updated");
    s.objectCount = node.optInt("objectCount");
    s.objectTypeCount = node.optInt("objectTypeCount");
    s.canManage = node.optFlag("canManage");
    s.idAsInt = node.optInt("idAsInt");
    return s;
}

json::JsonValue ObjectSchema::toMap() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("id", id)
        .add("name", name)
        .add("objectSchemaKey", objectSchemaKey)
        .add("status", status)
        .add("description", description)
        .add("atlassianTemplateId", atlassianTemplateId)
        .add("created", created)
        .add("updated", updated)
        .add("objectCount", objectCount)
        .add("objectTypeCount", objectTypeCount)
        .add("canManage", canManage)
        .add("idAsInt", idAsInt);
    return std::move(o).build();
}

QString ObjectSchema::toJson() const { return QString::fromUtf8(toMap().serialize()); }

ObjectSchema ObjectSchema::fromJson(const QString &text)
{
    auto parsed = json::JsonValue::parse(text.toUtf8());
    if (parsed.isLeft())
        throw parsed.leftValue();
    return fromMap(parsed.rightValue().node());
}

QString ObjectSchema::toString() const
{
    const auto text = [](const auto &value) -> QString {
        using T = std::decay_t<decltype(*value)>;
        if (!value)
            return QStringLiteral("null");
        if constexpr (std::is_same_v<T, QString>)
            return *value;
        else if constexpr (std::is_same_v<T, bool>)
            return *value ? QStringLiteral("true") : QStringLiteral("false");
        else
            return QString::number(*value);
    };
    const QStringList parts{
        u"workspaceId: " + text(workspaceId),   u"globalId: " + text(globalId),
        u"id: " + text(id),                     u"name: " + text(name),
        u"objectSchemaKey: " + text(objectSchemaKey), u"status: " + text(status),
        u"description: " + text(description),   u"atlassianTemplateId: " + text(atlassianTemplateId),
        u"created: " + text(created),           u"updated: " + text(updated),
        u"objectCount: " + text(objectCount),   u"objectTypeCount: " + text(objectTypeCount),
        u"canManage: " + text(canManage),       u"idAsInt: " + text(idAsInt),
    };
    return u"ObjectSchema(" + parts.join(u", ") + u')';
}

} // namespace orvane::asset_management::object_schema_model
