/*
 * Reads one allowed value of a field. Some members are read and their result dropped: the call is
 * there for its type check, so removing it would accept more input.
 */
#include "app/network/responses/allowed_values.h"

namespace orvane::responses::allowed_values {

AllowedValues AllowedValues::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AllowedValues v;
    node.optText("self");
    v.id = node.optValue("id");
    node.optText("description");
    v.iconUrl = node.optText("iconUrl");
    v.name = node.optText("name");
    v.subtask = node.optFlag("subtask");
    node.optInt("avatarId");
    node.optInt("hierarchyLevel");
    return v;
}

} // namespace orvane::responses::allowed_values
