#include "app/network/extensions/dashboards/dashboards_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(DashboardsEndpoints value)
{
    switch (value) {
    case DashboardsEndpoints::getFavDashboards: return endpointName(u"DashboardsEndpoints", u"getFavDashboards");
    case DashboardsEndpoints::getDashboards: return endpointName(u"DashboardsEndpoints", u"getDashboards");
    case DashboardsEndpoints::addDashboardToFavorites:
        return endpointName(u"DashboardsEndpoints", u"addDashboardToFavorites");
    case DashboardsEndpoints::removeDashboardFromFavorites:
        return endpointName(u"DashboardsEndpoints", u"removeDashboardFromFavorites");
    }
    return {};
}

QString stringRepresentation(DashboardsEndpoints value, const QString &baseUrl,
                             std::optional<EnvironmentType> environment, std::optional<qint64> id)
{
    const bool cloud = isCloudEnvironment(environment);
    const QString idText = id ? QString::number(*id) : u"null"_s;
    switch (value) {
    case DashboardsEndpoints::getFavDashboards:
        return baseUrl + u"/rest/api/2/dashboard?filter=favourite"_s;
    case DashboardsEndpoints::getDashboards:
        return baseUrl + u"/rest/api/2/dashboard"_s;
    case DashboardsEndpoints::addDashboardToFavorites:
        if (cloud)
            return baseUrl + u"/rest/internal/2/favourites"_s;
        return baseUrl + u"/rest/api/1.0/dashboards/"_s + idText + u"/favourite"_s;
    case DashboardsEndpoints::removeDashboardFromFavorites:
        if (cloud)
            return baseUrl + u"/rest/internal/2/favourites/dashboards/"_s + idText;
        return baseUrl + u"/rest/api/1.0/dashboards/"_s + idText + u"/favourite"_s;
    }
    return baseUrl;
}

} // namespace orvane::network
