#include "app/network/extensions/dashboards/dashboards_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/dashboards/dashboards_endpoints.h"
#include "app/network/extensions/filters/filters_api_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QString dashboardsUrl(DashboardsEndpoints value, std::optional<qint64> id = std::nullopt)
{
    return stringRepresentation(value, currentBaseUrl(), currentEnvironmentType(), id);
}

const QString kListTag = u"DashboardListBloc"_s;
const QString kScreenTag = u"DashboardListScreen"_s;

} // namespace

QCoro::Task<std::optional<ApiResponse>> DashboardsApiCalls::getDashboards()
{
    co_return co_await mapping::getResponse(dashboardsUrl(DashboardsEndpoints::getDashboards), kListTag);
}

QCoro::Task<std::optional<ApiResponse>> DashboardsApiCalls::getFavDashboards()
{
    co_return co_await mapping::getResponse(dashboardsUrl(DashboardsEndpoints::getFavDashboards), kListTag);
}

QCoro::Task<std::optional<ApiResponse>> DashboardsApiCalls::getDashboardsPage(bool favourites, qint64 startAt)
{
    QString url = dashboardsUrl(favourites ? DashboardsEndpoints::getFavDashboards : DashboardsEndpoints::getDashboards);
    if (startAt > 0)
        url += (url.contains(u'?') ? u"&startAt="_s : u"?startAt="_s) + QString::number(startAt);
    co_return co_await mapping::getResponse(url, kListTag);
}

QCoro::Task<std::optional<ApiResponse>> DashboardsApiCalls::makeDashboardFavorite(qint64 id)
{
    const QString url = dashboardsUrl(DashboardsEndpoints::addDashboardToFavorites, id);
    if (currentEnvironmentType() == EnvironmentType::cloud)
        co_return co_await mapping::postResponse(url, kScreenTag,
                                                 FiltersApiCalls::favouriteBody(QString::number(id), u"dashboards"_s));
    co_return co_await mapping::putResponse(url, kScreenTag);
}

QCoro::Task<std::optional<ApiResponse>> DashboardsApiCalls::removeDashboardFromFavorite(qint64 id)
{
    co_return co_await mapping::deleteResponse(dashboardsUrl(DashboardsEndpoints::removeDashboardFromFavorites, id),
                                               kScreenTag);
}

} // namespace orvane::network
