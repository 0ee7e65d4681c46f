#include "app/network/extensions/users/user_permissions.h"

namespace orvane::network {

UserPermission UserPermission::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    UserPermission p;
    p.id = node.optText("id");
    p.key = node.optText("key");
    p.name = node.optText("name");
    p.type = node.optText("type");
    p.description = node.optText("description");
    p.havePermission = node.optFlag("havePermission");
    return p;
}

json::JsonValue UserPermission::toJson() const
{
    json::ObjectWriter out;
    out.add("id", id);
    out.add("key", key);
    out.add("name", name);
    out.add("type", type);
    out.add("description", description);
    out.add("havePermission", havePermission);
    return std::move(out).build();
}

json::JsonValue UserPermissions::toJson() const
{
    json::ObjectWriter out;
    if (!permissions) {
        out.addNull("permissions");
    } else {
        json::ObjectWriter map;
        for (const auto &[key, permission] : *permissions)
            map.add(key.toStdString(), permission.toJson());
        out.add("permissions", std::move(map));
    }
    return std::move(out).build();
}

UserPermissions UserPermissions::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    UserPermissions out;
    node.with("permissions", [&](const json::Node &permissions) {
        if (permissions.isNull())
            return;
        QList<std::pair<QString, UserPermission>> list;
        permissions.forEachMember([&](std::string_view key, const json::Node &value) {
            list.push_back({QString::fromUtf8(key.data(), qsizetype(key.size())), UserPermission::fromJson(value)});
        });
        out.permissions = std::move(list);
    });
    return out;
}

bool UserPermissions::has(const QString &key) const
{
    if (!permissions)
        return false;
    for (const auto &entry : *permissions) {
        if (entry.first == key)
            return entry.second.havePermission.value_or(false);
    }
    return false;
}

} // namespace orvane::network
