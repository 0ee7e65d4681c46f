#include "app/network/extensions/watches/watches_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/watches/watches_endpoints.h"

namespace orvane::network {

ApiService::Result<WatchesApiCalls::WatchersResponse> WatchesApiCalls::fetchWatchers(QString issueKey)
{
    co_return co_await ApiService::getRequest<WatchersResponse>(
        getStringPresentation(WatchesEndpoints::getWatchers, currentBaseUrl(), currentEnvironmentType(), issueKey),
        [](const json::Node &n) { return WatchersResponse::fromJson(n); });
}

ApiService::Result<ApiService::NoValue> WatchesApiCalls::addWatcher(QString issueKey, QString userId)
{
    co_return co_await ApiService::postRequest<ApiService::NoValue>(
        getStringPresentation(WatchesEndpoints::addWatcher, currentBaseUrl(), currentEnvironmentType(), issueKey),
        [](const json::JsonValue &) { return ApiService::NoValue{}; }, json::JsonValue::fromText(userId));
}

ApiService::Result<ApiService::NoValue> WatchesApiCalls::removeWatcher(QString issueKey, QString userId)
{
    co_return co_await ApiService::deleteRequest(getStringPresentation(WatchesEndpoints::removeWatcher, currentBaseUrl(),
                                                                       currentEnvironmentType(), issueKey, userId),
                                                 nullptr);
}

} // namespace orvane::network
