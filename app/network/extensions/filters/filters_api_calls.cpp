#include "app/network/extensions/filters/filters_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/filters/filters_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QString filtersUrl(FiltersEndpoints value, std::optional<QString> id = std::nullopt)
{
    return getStringPresentation(value, currentBaseUrl(), currentEnvironmentType(), id);
}

} // namespace

json::JsonValue FiltersApiCalls::favouriteBody(const QString &id, const QString &kind)
{
    json::ObjectWriter entity;
    entity.add("id", id).add("type", kind);
    json::ObjectWriter out;
    out.add("entity", std::move(entity)).addNull("beforeEntityPosition");
    return std::move(out).build();
}

QCoro::Task<std::optional<ApiResponse>> FiltersApiCalls::getFilters()
{
    co_return co_await mapping::getResponse(filtersUrl(FiltersEndpoints::getFilters), u"FiltersScreen"_s);
}

QCoro::Task<std::optional<ApiResponse>> FiltersApiCalls::getFavFilters()
{
    co_return co_await mapping::getResponse(filtersUrl(FiltersEndpoints::getFavoriteFilters), u"FiltersScreen"_s);
}

QCoro::Task<std::optional<ApiResponse>> FiltersApiCalls::getFilterData(QString id, std::optional<QString> className)
{
    co_return co_await mapping::getResponse(filtersUrl(FiltersEndpoints::getFilter, id), std::move(className));
}

ApiService::Result<ApiService::NoValue> FiltersApiCalls::createFilter(QString name, QString jql)
{
    json::ObjectWriter body;
    body.add("name", name).add("jql", jql).add("favourite", true);
    co_return co_await ApiService::postRequest<ApiService::NoValue>(
        currentBaseUrl() + u"/rest/api/2/filter"_s, [](const json::JsonValue &) { return ApiService::NoValue{}; },
        std::move(body).build());
}

QCoro::Task<std::optional<ApiResponse>> FiltersApiCalls::editFilter(QString id, QVariantMap values)
{
    // A member the values lack is left out (Jira keeps it); null is no valid
    // value for any of the three.
    json::ObjectWriter body;
    for (const char *key : {"name", "description", "jql"}) {
        const QVariant value = values.value(QString::fromLatin1(key));
        if (value.isValid() && !value.isNull())
            body.add(key, json::JsonValue::fromVariant(value));
    }
    co_return co_await mapping::putResponse(filtersUrl(FiltersEndpoints::editFilter, id), u"FilterScreen"_s,
                                            std::move(body).build());
}

QCoro::Task<std::optional<ApiResponse>> FiltersApiCalls::deleteFilter(QString id)
{
    co_return co_await mapping::deleteResponse(filtersUrl(FiltersEndpoints::deleteFilter, id), u"FilterScreen"_s);
}

QCoro::Task<std::optional<ApiResponse>> FiltersApiCalls::addRemoveFilterToFavFilter(bool add, QString id)
{
    const QString tag = u"FiltersScreen"_s;
    if (!add)
        co_return co_await mapping::deleteResponse(filtersUrl(FiltersEndpoints::removeFilterFromFavorites, id), tag);
    const QString url = filtersUrl(FiltersEndpoints::addFilterToFavorites, id);
    if (currentEnvironmentType() == EnvironmentType::cloud)
        co_return co_await mapping::postResponse(url, tag, favouriteBody(id, u"filters"_s));
    co_return co_await mapping::putResponse(url, tag);
}

} // namespace orvane::network
