#pragma once

// A Bitbucket repository offered as the value of a repository attribute (the
// "values" of a repository lookup).

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::asset_management::bitbucket_repo_model {

struct BitbucketRepo {
    std::optional<QString> uuid;
    std::optional<QString> avatarUrl;
    std::optional<QString> name;
    std::optional<QString> url;
    std::optional<QString> bitbucketWorkspaceId;

    static BitbucketRepo fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const BitbucketRepo &) const = default;
};

} // namespace orvane::asset_management::bitbucket_repo_model
