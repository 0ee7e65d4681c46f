/*
 * Converts an issue type between JSON and one flat struct. Both directions name the same seven
 * keys, and a key added to only one of them would be lost on a round trip.
 */
#include "app/network/responses/advanced_search_type.h"

namespace orvane::responses::advanced_search_type {

AdvancedSearchType AdvancedSearchType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AdvancedSearchType t;
    t.self = node.optText("self");
    t.id = node.optText("id");
    t.description = node.optText("description");
    t.iconUrl = node.optText("iconUrl");
    t.name = node.optText("name");
    // An absent flag stays absent and does not become false.
    t.subtask = node.optFlag("subtask");
    t.avatarId = node.optInt("avatarId");
    return t;
}

json::JsonValue AdvancedSearchType::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("id", id)
        .add("description", description)
        .add("iconUrl", iconUrl)
        .add("name", name)
        .add("subtask", subtask)
        .add("avatarId", avatarId);
    return std::move(o).build();
}

} // namespace orvane::responses::advanced_search_type
