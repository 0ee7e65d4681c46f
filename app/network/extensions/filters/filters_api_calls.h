#pragma once

// Saved JQL filters: list, read, create, change, delete and (un)favourite.
// All calls but createFilter resolve to the response whatever its status (the
// caller reads status and body), or to nothing when no response came.

#include "app/core/json/json.h"
#include "app/network/app_service/api_service.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::network {

class FiltersApiCalls
{
public:
    static QCoro::Task<std::optional<ApiResponse>> getFilters();
    static QCoro::Task<std::optional<ApiResponse>> getFavFilters();
    static QCoro::Task<std::optional<ApiResponse>> getFilterData(QString id, std::optional<QString> className);
    // A new filter, always a favourite of its owner (two-sided).
    static ApiService::Result<ApiService::NoValue> createFilter(QString name, QString jql);
    // Sends "name", "description" and "jql" from the values, in this order;
    // one the values lack (or hold as null) is left out.
    static QCoro::Task<std::optional<ApiResponse>> editFilter(QString id, QVariantMap values);
    static QCoro::Task<std::optional<ApiResponse>> deleteFilter(QString id);
    // add on Cloud: POST the favourite entity; add on Data Center: PUT without
    // a body; remove: DELETE.
    static QCoro::Task<std::optional<ApiResponse>> addRemoveFilterToFavFilter(bool add, QString id);

    // The Cloud favourite body: {"entity": {"id": id, "type": kind}, "beforeEntityPosition": null}.
    static json::JsonValue favouriteBody(const QString &id, const QString &kind);
};

} // namespace orvane::network
