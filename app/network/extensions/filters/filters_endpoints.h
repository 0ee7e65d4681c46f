#pragma once

// Saved JQL filters: the lists, one filter, and favourites (Cloud through
// Jira's internal favourites resource, Data Center through the version 1.0
// favourite resource).

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class FiltersEndpoints {
    getFilters,
    getFavoriteFilters,
    getFilter,
    editFilter,
    deleteFilter,
    addFilterToFavorites,
    removeFilterFromFavorites,
};

// "FiltersEndpoints.getFilters".
QString toString(FiltersEndpoints value);

// The base URL followed by the value's path; the id is percent-encoded (absent:
// "null"); an absent environment counts as Data Center.
QString getStringPresentation(FiltersEndpoints value, const QString &baseUrl,
                              std::optional<EnvironmentType> environment = std::nullopt,
                              const std::optional<QString> &id = std::nullopt);

} // namespace orvane::network
