#include "app/network/extensions/advanced_search/advanced_search_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(AdvancedSearchEndpoints value)
{
    switch (value) {
    case AdvancedSearchEndpoints::getFields: return endpointName(u"AdvancedSearchEndpoints", u"getFields");
    case AdvancedSearchEndpoints::getIssueTypes: return endpointName(u"AdvancedSearchEndpoints", u"getIssueTypes");
    case AdvancedSearchEndpoints::getStatuses: return endpointName(u"AdvancedSearchEndpoints", u"getStatuses");
    case AdvancedSearchEndpoints::getProjects: return endpointName(u"AdvancedSearchEndpoints", u"getProjects");
    }
    return {};
}

QString getStringPresentation(AdvancedSearchEndpoints value, const QString &baseUrl)
{
    QString word;
    switch (value) {
    case AdvancedSearchEndpoints::getFields: word = u"field"_s; break;
    case AdvancedSearchEndpoints::getIssueTypes: word = u"issuetype"_s; break;
    case AdvancedSearchEndpoints::getStatuses: word = u"status"_s; break;
    case AdvancedSearchEndpoints::getProjects: word = u"project"_s; break;
    }
    return baseUrl + u"/rest/api/2/"_s + word;
}

} // namespace orvane::network
