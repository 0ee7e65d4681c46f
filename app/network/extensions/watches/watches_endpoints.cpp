#include "app/network/extensions/watches/watches_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(WatchesEndpoints value)
{
    switch (value) {
    case WatchesEndpoints::getWatchers: return endpointName(u"WatchesEndpoints", u"getWatchers");
    case WatchesEndpoints::addWatcher: return endpointName(u"WatchesEndpoints", u"addWatcher");
    case WatchesEndpoints::removeWatcher: return endpointName(u"WatchesEndpoints", u"removeWatcher");
    }
    return {};
}

QString getStringPresentation(WatchesEndpoints value, const QString &baseUrl, std::optional<EnvironmentType> environment,
                              const std::optional<QString> &issueKey, const std::optional<QString> &accountId)
{
    const bool cloud = isCloudEnvironment(environment);
    const QString path = endpointUrl(baseUrl, u"/rest/api/{0}/issue/{1}/watchers"_s,
                                     {cloud ? u"3"_s : u"2"_s, pathArg(issueKey)});
    if (value == WatchesEndpoints::removeWatcher)
        return path + (cloud ? u"?accountId="_s : u"?username="_s) + pathArg(accountId);
    return path;
}

} // namespace orvane::network
