#pragma once

// Dashboard lists and favourites (Cloud through Jira's internal favourites
// resource, Data Center through the version 1.0 favourite resource).

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class DashboardsEndpoints {
    getFavDashboards,
    getDashboards,
    addDashboardToFavorites,
    removeDashboardFromFavorites,
};

// "DashboardsEndpoints.getDashboards".
QString toString(DashboardsEndpoints value);

// The base URL followed by the value's path; an absent environment counts as
// Data Center, an absent id is written as "null".
QString stringRepresentation(DashboardsEndpoints value, const QString &baseUrl,
                             std::optional<EnvironmentType> environment = std::nullopt,
                             std::optional<qint64> id = std::nullopt);

} // namespace orvane::network
