#include "app/network/responses/remote_link.h"

namespace orvane::responses::remote_link {

RemoteLink RemoteLink::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    RemoteLink link;
    link.id = node.optInt("id");
    link.self = node.optText("self");
    node.object("object", [&](const json::Node &object) {
        link.url = object.text("url");
        link.title = object.text("title");
        link.summary = object.optText("summary");
        return 0;
    });
    return link;
}

std::optional<RemoteLink> RemoteLink::entryFromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    try {
        return fromJson(node);
    } catch (const json::JsonError &) {
        return std::nullopt;
    }
}

} // namespace orvane::responses::remote_link
