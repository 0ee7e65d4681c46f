#include "app/network/responses/project_meta_data.h"

namespace orvane::responses::project_meta_data {

Issuetypes Issuetypes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Issuetypes t;
    t.self = node.optText("self");
    t.id = node.optText("id");
    t.description = node.optText("description");
    t.iconUrl = node.optText("iconUrl");
    t.name = node.optText("name");
    t.subtask = node.optFlag("subtask");
    t.expand = node.optText("expand");
    return t;
}

json::JsonValue Issuetypes::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("id", id)
        .add("description", description)
        .add("iconUrl", iconUrl)
        .add("name", name)
        .add("subtask", subtask)
        .add("expand", expand);
    return std::move(o).build();
}

ProjectMetaData ProjectMetaData::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ProjectMetaData p;
    p.id = node.optText("id");
    p.key = node.optText("key");
    p.name = node.optText("name");
    p.avatarUrls = node.optObject("avatarUrls", jira_user::AvatarUrls::fromJson);
    p.issuetypes = node.optList("issuetypes", Issuetypes::fromJson);
    return p;
}

ProjectMetaData ProjectMetaData::copyWith(std::optional<QString> newLabel) const
{
    ProjectMetaData p = *this;
    if (newLabel)
        p.label = std::move(newLabel);
    return p;
}

ProjectsMetaDataModel ProjectsMetaDataModel::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ProjectsMetaDataModel m;
    m.projects = node.optList("projects", ProjectMetaData::fromJson);
    return m;
}

} // namespace orvane::responses::project_meta_data
