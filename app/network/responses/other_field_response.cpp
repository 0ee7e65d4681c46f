#include "app/network/responses/other_field_response.h"

namespace orvane::responses::other_field_response {

ResultOtherField ResultOtherField::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ResultOtherField r;
    r.value = node.optText("value");
    r.displayName = node.optText("displayName");
    return r;
}

json::JsonValue ResultOtherField::toJson() const
{
    json::ObjectWriter o;
    o.add("value", value).add("displayName", displayName);
    return std::move(o).build();
}

OtherFieldResponse OtherFieldResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    OtherFieldResponse r;
    r.results = node.optList("results", ResultOtherField::fromJson);
    return r;
}

json::JsonValue OtherFieldResponse::toJson() const
{
    json::ObjectWriter o;
    if (results)
        o.add("results", json::writeList(*results, [](const ResultOtherField &r) { return r.toJson(); }));
    else
        o.addNull("results");
    return std::move(o).build();
}

} // namespace orvane::responses::other_field_response
