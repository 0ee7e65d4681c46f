#include "app/network/extensions/status/status_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(StatusEndpoints) { return endpointName(u"StatusEndpoints", u"getStatusCategories"); }

QString getStringPresentation(StatusEndpoints, const QString &baseUrl, std::optional<EnvironmentType> environmentType)
{
    return baseUrl + u"/rest/api/"_s + (isCloudEnvironment(environmentType) ? u"3"_s : u"2"_s) + u"/statuscategory"_s;
}

} // namespace orvane::network
