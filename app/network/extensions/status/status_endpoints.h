#pragma once

// Path of the status categories.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class StatusEndpoints { getStatusCategories };

// "StatusEndpoints.getStatusCategories".
QString toString(StatusEndpoints value);

// base URL + "/rest/api/" + ("3" on Cloud, "2" otherwise) + "/statuscategory".
QString getStringPresentation(StatusEndpoints value, const QString &baseUrl,
                              std::optional<EnvironmentType> environmentType = std::nullopt);

} // namespace orvane::network
