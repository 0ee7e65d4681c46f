/*
 * Turns the project list from JSON into structs and writes it back. Reading starts at
 * AllProjectsResponse, which runs AllProjects::fromJson on the list entries; that in turn hands
 * the nested lead, category and avatar objects to the readers of their own types. Each reader
 * first demands a JSON object and then fills optional members by key. The toJson methods walk the
 * same tree, so a new member belongs on both sides under the same key.
 */
#include "app/network/responses/all_projects_response.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::all_projects_response {

using detail::writeOptional;

ProjectCategory ProjectCategory::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ProjectCategory c;
    c.self = node.optText("self");
    c.id = node.optText("id");
    c.name = node.optText("name");
    c.description = node.optText("description");
    return c;
}

json::JsonValue ProjectCategory::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self).add("id", id).add("name", name).add("description", description);
    return std::move(o).build();
}

Lead Lead::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Lead l;
    l.self = node.optText("self");
    l.key = node.optText("key");
    l.name = node.optText("name");
    l.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    l.displayName = node.optText("displayName");
    l.active = node.optFlag("active");
    return l;
}

json::JsonValue Lead::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("key", key)
        .add("name", name)
        .add("avatarUrls", writeOptional(avatarUrls))
        .add("displayName", displayName)
        .add("active", active);
    return std::move(o).build();
}

AllProjects AllProjects::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AllProjects p;
    p.expand = node.optText("expand");
    p.self = node.optText("self");
    p.id = node.optText("id");
    p.key = node.optText("key");
    p.name = node.optText("name");
    p.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    p.lead = node.optObject("lead", Lead::fromJson);
    p.projectCategory = node.optObject("projectCategory", ProjectCategory::fromJson);
    p.projectTypeKey = node.optText("projectTypeKey");
    return p;
}

json::JsonValue AllProjects::toJson() const
{
    json::ObjectWriter o;
    o.add("expand", expand)
        .add("self", self)
        .add("id", id)
        .add("key", key)
        .add("name", name)
        .add("avatarUrls", writeOptional(avatarUrls))
        .add("lead", writeOptional(lead))
        .add("projectCategory", writeOptional(projectCategory))
        .add("projectTypeKey", projectTypeKey);
    return std::move(o).build();
}

AllProjectsResponse AllProjectsResponse::fromJson(const json::Node &node)
{
    // This check stands outside the skipping below: a body that is not an object fails as a whole,
    // while a bad list entry is only left out.
    node.expect(json::Kind::Object);
    AllProjectsResponse r;
    // One call gives both results: the return value becomes the list and r.skipped takes the
    // entries left out. The last argument lists the members that can name such an entry, key
    // first.
    r.allProjects = json::optItemsSkipping(node, "allProjects", AllProjects::fromJson, r.skipped, {"key", "name", "id"});
    return r;
}

json::JsonValue AllProjectsResponse::toJson() const
{
    json::ObjectWriter o;
    // Absent and empty stay apart: no list gives null, an empty list gives []. `skipped` is not
    // written, so it does not survive a round trip.
    if (allProjects)
        o.add("allProjects", json::writeList(*allProjects, [](const AllProjects &p) { return p.toJson(); }));
    else
        o.addNull("allProjects");
    return std::move(o).build();
}

} // namespace orvane::responses::all_projects_response
