#pragma once

// Dashboard lists and favourites. Every call resolves to the response
// whatever its status (the caller reads status and body), or to nothing when
// no response came.

#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane::network {

class DashboardsApiCalls
{
public:
    static QCoro::Task<std::optional<ApiResponse>> getDashboards();
    static QCoro::Task<std::optional<ApiResponse>> getFavDashboards();
    // A later page of either list: the same request with "startAt" (none for 0).
    static QCoro::Task<std::optional<ApiResponse>> getDashboardsPage(bool favourites, qint64 startAt);
    // Cloud: POST the favourite entity (the id as a JSON text); Data Center: PUT without a body.
    static QCoro::Task<std::optional<ApiResponse>> makeDashboardFavorite(qint64 id);
    static QCoro::Task<std::optional<ApiResponse>> removeDashboardFromFavorite(qint64 id);
};

} // namespace orvane::network
