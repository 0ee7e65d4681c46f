#pragma once

// Jira Cloud or Data Center: the endpoints that differ between the two pick
// their path by this.

#include <QString>

#include <optional>

namespace orvane::network {

enum class EnvironmentType { cloud, dataCenter };

// "EnvironmentType.cloud" / "EnvironmentType.dataCenter".
QString toString(EnvironmentType type);

// cloud when the flag is set, dataCenter otherwise.
EnvironmentType environmentTypeFor(bool isCloud);
// From the current account's Cloud flag; dataCenter without an account.
EnvironmentType currentEnvironmentType();
// Path functions treat every value but cloud, an absent one included, as Data Center.
inline bool isCloudEnvironment(std::optional<EnvironmentType> type)
{
    return type && *type == EnvironmentType::cloud;
}

} // namespace orvane::network
