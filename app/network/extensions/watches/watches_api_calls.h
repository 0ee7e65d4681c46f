#pragma once

// An issue's watchers: read, add and remove a watcher (two-sided results).
// The user id is the account id on Cloud and the user name on Data Center.

#include "app/network/app_service/api_service.h"
#include "app/network/responses/watchers.h"

#include <QString>

namespace orvane::network {

class WatchesApiCalls
{
public:
    using WatchersResponse = responses::watchers::WatchersResponse;

    static ApiService::Result<WatchersResponse> fetchWatchers(QString issueKey);
    // The body is the user id as a JSON string.
    static ApiService::Result<ApiService::NoValue> addWatcher(QString issueKey, QString userId);
    static ApiService::Result<ApiService::NoValue> removeWatcher(QString issueKey, QString userId);
};

} // namespace orvane::network
