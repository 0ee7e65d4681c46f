/*
 * Converts a project entry, with its avatars and category, between JSON and structs. Nested
 * objects go through their own readers and writers, and both directions name the same keys, so a
 * key added to one belongs in the other as well.
 */
#include "app/network/responses/advanced_search_project.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::advanced_search_project {

AvatarUrls AvatarUrls::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AvatarUrls a;
    // The keys are sizes and the members are all texts, so a swapped pair would compile and yield
    // a picture of the wrong size. toJson has to use the same pairing.
    a.avatar48 = node.optText("48x48");
    a.avatar24 = node.optText("24x24");
    a.avatar16 = node.optText("16x16");
    a.avatar32 = node.optText("32x32");
    return a;
}

json::JsonValue AvatarUrls::toJson() const
{
    json::ObjectWriter o;
    o.add("48x48", avatar48).add("24x24", avatar24).add("16x16", avatar16).add("32x32", avatar32);
    return std::move(o).build();
}

AdvancedSearchProject AdvancedSearchProject::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AdvancedSearchProject p;
    p.expand = node.optText("expand");
    p.self = node.optText("self");
    p.id = node.optText("id");
    p.key = node.optText("key");
    p.name = node.optText("name");
    p.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    p.projectCategory = node.optObject("projectCategory", ProjectCategory::fromJson);
    // Has three states: true, false and absent. Absence is kept here so that toJson can leave the
    // key out again.
    p.disabled = node.optFlag("disabled");
    return p;
}

json::JsonValue AdvancedSearchProject::toJson() const
{
    json::ObjectWriter o;
    o.add("expand", expand)
        .add("self", self)
        .add("id", id)
        .add("key", key)
        .add("name", name)
        .add("avatarUrls", detail::writeOptional(avatarUrls))
        .add("projectCategory", detail::writeOptional(projectCategory))
        // Left out when the site gave none: a null would read as disabled.
        .addIfPresent("disabled", disabled);
    return std::move(o).build();
}

} // namespace orvane::responses::advanced_search_project
