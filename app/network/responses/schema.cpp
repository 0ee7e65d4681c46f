#include "app/network/responses/schema.h"

namespace orvane::responses::schema {

Schema Schema::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    node.optText("type");
    node.optText("custom");
    node.optText("system");
    node.optText("renderer");
    node.optInt("customId");
    return {};
}

} // namespace orvane::responses::schema
