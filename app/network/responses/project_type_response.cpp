#include "app/network/responses/project_type_response.h"

namespace orvane::responses::project_type_response {

AllTypes AllTypes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AllTypes t;
    t.key = node.optText("key");
    t.formattedKey = node.optText("formattedKey");
    t.descriptionI18nKey = node.optText("descriptionI18nKey");
    t.icon = node.optText("icon");
    t.color = node.optText("color");
    return t;
}

json::JsonValue AllTypes::toJson() const
{
    json::ObjectWriter o;
    o.add("key", key)
        .add("formattedKey", formattedKey)
        .add("descriptionI18nKey", descriptionI18nKey)
        .add("icon", icon)
        .add("color", color);
    return std::move(o).build();
}

ProjectTypeResponse ProjectTypeResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ProjectTypeResponse r;
    r.allTypes = node.optList("allTypes", AllTypes::fromJson);
    return r;
}

json::JsonValue ProjectTypeResponse::toJson() const
{
    json::ObjectWriter o;
    if (allTypes)
        o.add("allTypes", json::writeList(*allTypes, [](const AllTypes &t) { return t.toJson(); }));
    return std::move(o).build();
}

} // namespace orvane::responses::project_type_response
