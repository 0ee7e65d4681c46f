/*
 * Converts a ticket record between JSON and structs of optional members, with a reader and a
 * writer for each record. ConnectedTicket::fromJson checks that its node is an object, reads the
 * text members and hands the nested objects to the readers of Status, Type and Priority. toJson
 * walks the same tree the other way. No state is kept between calls, so each read yields a fresh
 * record.
 */
#include "app/network/asset_responses/connected_ticket_model.h"

namespace orvane::asset_management::connected_ticket_model {

Status Status::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Status s;
    s.name = node.optText("name");
    s.description = node.optText("description");
    s.colorName = node.optText("colorName");
    return s;
}

json::JsonValue Status::toJson() const
{
    json::ObjectWriter o;
    // Passes the optionals themselves, so an absent text is written as null, not left out: a
    // status with only a name still gets the "description" and "colorName" keys.
    o.add("name", name).add("description", description).add("colorName", colorName);
    return std::move(o).build();
}

Type Type::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Type t;
    t.name = node.optText("name");
    t.description = node.optText("description");
    t.iconUrl = node.optText("iconUrl");
    return t;
}

json::JsonValue Type::toJson() const
{
    json::ObjectWriter o;
    o.add("name", name).add("description", description).add("iconUrl", iconUrl);
    return std::move(o).build();
}

Priority Priority::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Priority p;
    p.name = node.optText("name");
    p.iconUrl = node.optText("iconUrl");
    return p;
}

json::JsonValue Priority::toJson() const
{
    json::ObjectWriter o;
    o.add("name", name).add("iconUrl", iconUrl);
    return std::move(o).build();
}

ConnectedTicket ConnectedTicket::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ConnectedTicket t;
    t.workspaceId = node.optText("workspaceId");
    t.globalId = node.optText("globalId");
    t.key = node.optText("key");
    t.id = node.optText("id");
    t.reporter = node.optText("reporter");
    // Both dates stay the received text; nothing parses them here, so an odd format passes through
    // unchanged.
    t.created = node.optText("created");
    t.updated = node.optText("updated");
    t.title = node.optText("title");
    // The nested reader makes its own object check, so a "status" that is a plain string fails the
    // whole ticket instead of leaving status empty.
    t.status = node.optObject("status", &Status::fromJson);
    t.type = node.optObject("type", &Type::fromJson);
    t.priority = node.optObject("priority", &Priority::fromJson);
    return t;
}

json::JsonValue ConnectedTicket::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("key", key)
        .add("id", id)
        .add("reporter", reporter)
        .add("created", created)
        .add("updated", updated)
        .add("title", title);
    // Presence decides, not content: a status whose members are all absent is written as an object
    // of nulls, while a missing one leaves no key.
    if (status)
        o.add("status", status->toJson());
    if (type)
        o.add("type", type->toJson());
    if (priority)
        o.add("priority", priority->toJson());
    return std::move(o).build();
}

} // namespace orvane::asset_management::connected_ticket_model
