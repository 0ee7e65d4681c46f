#include "app/network/extensions/remote_links/remote_links_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(RemoteLinksEndpoints value)
{
    switch (value) {
    case RemoteLinksEndpoints::addRemoteLink: return endpointName(u"RemoteLinksEndpoints", u"addRemoteLink");
    case RemoteLinksEndpoints::getRemoteLinks: return endpointName(u"RemoteLinksEndpoints", u"getRemoteLinks");
    }
    return {};
}

QString getStringPresentation(RemoteLinksEndpoints value, const QString &baseUrl, const QString &issueKey,
                              EnvironmentType environment)
{
    const QString version = environment == EnvironmentType::cloud ? u"3"_s : u"2"_s;
    switch (value) {
    case RemoteLinksEndpoints::addRemoteLink:
    case RemoteLinksEndpoints::getRemoteLinks:
        return endpointUrl(baseUrl, u"/rest/api/"_s + version + u"/issue/{0}/remotelink"_s, {pathArg(issueKey)});
    }
    return baseUrl;
}

} // namespace orvane::network
