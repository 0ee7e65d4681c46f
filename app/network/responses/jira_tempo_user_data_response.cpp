#include "app/network/responses/jira_tempo_user_data_response.h"

namespace orvane::responses::jira_tempo_user_data_response {

JiraTempoUser JiraTempoUser::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    JiraTempoUser u;
    u.self = node.optText("self");
    u.key = node.optText("key");
    u.accountId = node.optText("accountId");
    u.name = node.optText("name");
    u.avatarUrl = node.optText("avatarUrl");
    u.displayName = node.optText("displayName");
    return u;
}

json::JsonValue JiraTempoUser::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("key", key)
        .add("displayName", displayName)
        .add("accountId", accountId)
        .add("name", name)
        .add("avatarUrl", avatarUrl);
    return std::move(o).build();
}

} // namespace orvane::responses::jira_tempo_user_data_response
