#include "app/network/extensions/autocomplete/autocomplete_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(AutocompleteEndpoints value)
{
    return value == AutocompleteEndpoints::getFilterSearch
               ? endpointName(u"AutocompleteEndpoints", u"getFilterSearch")
               : endpointName(u"AutocompleteEndpoints", u"getOtherFields");
}

QString getStringPresentation(AutocompleteEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &fieldName)
{
    if (value == AutocompleteEndpoints::getFilterSearch)
        return baseUrl + u"/rest/api/2/jql/autocompletedata"_s;
    return baseUrl + u"/rest/api/2/jql/autocompletedata/suggestions?fieldName="_s + pathArg(fieldName) +
           u"&fieldValue="_s;
}

} // namespace orvane::network
