/*
 * Converts a status entry between JSON and its struct. The nested category uses the type that
 * issues use too, so a change to that type also changes what is read and written here.
 */
#include "app/network/responses/advanced_search_status.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::advanced_search_status {

AdvancedSearchStatus AdvancedSearchStatus::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AdvancedSearchStatus s;
    s.self = node.optText("self");
    s.description = node.optText("description");
    s.iconUrl = node.optText("iconUrl");
    s.name = node.optText("name");
    s.id = node.optText("id");
    // An entry without a category still decodes, so code that groups statuses by category has to
    // handle an absent one.
    s.statusCategory = node.optObject("statusCategory", StatusCategory::fromJson);
    return s;
}

json::JsonValue AdvancedSearchStatus::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("description", description)
        .add("iconUrl", iconUrl)
        .add("name", name)
        .add("id", id)
        .add("statusCategory", detail::writeOptional(statusCategory));
    return std::move(o).build();
}

} // namespace orvane::responses::advanced_search_status
