#include "app/network/asset_responses/bitbucket_repo_model.h"

namespace orvane::asset_management::bitbucket_repo_model {

BitbucketRepo BitbucketRepo::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    BitbucketRepo r;
    r.uuid = node.optText("uuid");
    r.avatarUrl = node.optText("avatarUrl");
    r.name = node.optText("name");
    r.url = node.optText("url");
    r.bitbucketWorkspaceId = node.optText("bitbucketWorkspaceId");
    return r;
}

json::JsonValue BitbucketRepo::toJson() const
{
    json::ObjectWriter o;
    o.add("uuid", uuid).add("avatarUrl", avatarUrl).add("name", name).add("url", url).add("bitbucketWorkspaceId",
                                                                                          bitbucketWorkspaceId);
    return std::move(o).build();
}

} // namespace orvane::asset_management::bitbucket_repo_model
