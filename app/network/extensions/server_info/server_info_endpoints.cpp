#include "app/network/extensions/server_info/server_info_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(ServerInfoEndpoints) { return endpointName(u"ServerInfoEndpoints", u"getJiraVersion"); }

QString getStringPresentation(ServerInfoEndpoints, const QString &baseUrl)
{
    return baseUrl + u"/rest/api/2/serverInfo"_s;
}

} // namespace orvane::network
