#include "app/network/extensions/filters/filters_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(FiltersEndpoints value)
{
    switch (value) {
    case FiltersEndpoints::getFilters: return endpointName(u"FiltersEndpoints", u"getFilters");
    case FiltersEndpoints::getFavoriteFilters: return endpointName(u"FiltersEndpoints", u"getFavoriteFilters");
    case FiltersEndpoints::getFilter: return endpointName(u"FiltersEndpoints", u"getFilter");
    case FiltersEndpoints::editFilter: return endpointName(u"FiltersEndpoints", u"editFilter");
    case FiltersEndpoints::deleteFilter: return endpointName(u"FiltersEndpoints", u"deleteFilter");
    case FiltersEndpoints::addFilterToFavorites: return endpointName(u"FiltersEndpoints", u"addFilterToFavorites");
    case FiltersEndpoints::removeFilterFromFavorites:
        return endpointName(u"FiltersEndpoints", u"removeFilterFromFavorites");
    }
    return {};
}

QString getStringPresentation(FiltersEndpoints value, const QString &baseUrl, std::optional<EnvironmentType> environment,
                              const std::optional<QString> &id)
{
    const bool cloud = isCloudEnvironment(environment);
    switch (value) {
    case FiltersEndpoints::getFilters:
        return baseUrl + u"/rest/gadget/1.0/pickers/filters"_s;
    case FiltersEndpoints::getFavoriteFilters:
        return baseUrl + u"/rest/api/2/filter/favourite"_s;
    case FiltersEndpoints::getFilter:
    case FiltersEndpoints::editFilter:
    case FiltersEndpoints::deleteFilter:
        return endpointUrl(baseUrl, u"/rest/api/2/filter/{0}"_s, {pathArg(id)});
    case FiltersEndpoints::addFilterToFavorites:
        if (cloud)
            return baseUrl + u"/rest/internal/2/favourites"_s;
        return endpointUrl(baseUrl, u"/rest/api/1.0/filters/{0}/favourite"_s, {pathArg(id)});
    case FiltersEndpoints::removeFilterFromFavorites:
        if (cloud)
            return endpointUrl(baseUrl, u"/rest/internal/2/favourites/filters/{0}"_s, {pathArg(id)});
        return endpointUrl(baseUrl, u"/rest/api/1.0/filters/{0}/favourite"_s, {pathArg(id)});
    }
    return baseUrl;
}

} // namespace orvane::network
