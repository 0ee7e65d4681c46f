#include "app/network/responses/visibility_response.h"

namespace orvane::responses::visibility_response {

Users Users::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Users u;
    u.name = node.optText("name");
    u.emailAddress = node.optText("emailAddress");
    u.avatarUrl = node.optText("avatarUrl");
    u.lastSession = node.optText("lastSession");
    u.displayName = node.optText("displayName");
    u.active = node.optFlag("active");
    u.key = node.optText("key");
    u.applicationRoleNames = node.optList("applicationRoleNames", [](const json::Node &n) { return n.toText(); });
    return u;
}

json::JsonValue Users::toJson() const
{
    json::ObjectWriter o;
    o.add("name", name)
        .add("emailAddress", emailAddress)
        .add("avatarUrl", avatarUrl)
        .add("lastSession", lastSession)
        .add("displayName", displayName)
        .add("active", active)
        .add("key", key)
        .add("applicationRoleNames", applicationRoleNames ? json::writeList(*applicationRoleNames, [](const QString &s) {
            return json::JsonValue::fromText(s);
        })
                                                          : json::JsonValue());
    return std::move(o).build();
}

Groups Groups::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Groups g;
    g.id = node.optInt("id");
    g.name = node.optText("name");
    return g;
}

json::JsonValue Groups::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name);
    return std::move(o).build();
}

RolesModel RolesModel::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    RolesModel r;
    r.id = node.optInt("id");
    r.name = node.optText("name");
    r.total = node.optInt("total");
    r.users = node.optList("users", Users::fromJson);
    r.groups = node.optList("groups", Groups::fromJson);
    return r;
}

json::JsonValue RolesModel::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id)
        .add("name", name)
        .add("total", total)
        .add("users", users ? json::writeList(*users, [](const Users &u) { return u.toJson(); }) : json::JsonValue())
        .add("groups", groups ? json::writeList(*groups, [](const Groups &g) { return g.toJson(); }) : json::JsonValue());
    return std::move(o).build();
}

} // namespace orvane::responses::visibility_response
