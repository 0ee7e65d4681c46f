#pragma once

// Paths of the signed-in user's profile and password.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class ProfileEndpoints { updateUserProfile, updateUserPassword };

// "ProfileEndpoints.updateUserProfile".
QString toString(ProfileEndpoints value);

// The base URL followed by the value's path. The Cloud password path carries
// the user name as a percent-encoded query value.
QString getStringPresentation(ProfileEndpoints value, const QString &baseUrl,
                              std::optional<EnvironmentType> environmentType = std::nullopt,
                              const std::optional<QString> &username = std::nullopt);

} // namespace orvane::network
