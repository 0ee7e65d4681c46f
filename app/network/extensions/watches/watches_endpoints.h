#pragma once

// An issue's watcher paths: version 3 on Cloud, 2 on Data Center.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class WatchesEndpoints { getWatchers, addWatcher, removeWatcher };

// "WatchesEndpoints.getWatchers".
QString toString(WatchesEndpoints value);

// The base URL followed by the value's path. The watcher to remove goes in
// "accountId" on Cloud and "username" on Data Center; outside values are
// percent-encoded, an absent one written as "null".
QString getStringPresentation(WatchesEndpoints value, const QString &baseUrl, std::optional<EnvironmentType> environment,
                              const std::optional<QString> &issueKey, const std::optional<QString> &accountId = std::nullopt);

} // namespace orvane::network
