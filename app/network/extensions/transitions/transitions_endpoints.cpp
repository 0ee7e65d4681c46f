#include "app/network/extensions/transitions/transitions_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(TransitionsEndpoints value)
{
    switch (value) {
    case TransitionsEndpoints::putTransitionsIssueDestinations:
        return endpointName(u"TransitionsEndpoints", u"putTransitionsIssueDestinations");
    case TransitionsEndpoints::getTransitionHasScreen:
        return endpointName(u"TransitionsEndpoints", u"getTransitionHasScreen");
    case TransitionsEndpoints::getTransitionsIssueDestinations:
        return endpointName(u"TransitionsEndpoints", u"getTransitionsIssueDestinations");
    case TransitionsEndpoints::getJSURequiredFields:
        return endpointName(u"TransitionsEndpoints", u"getJSURequiredFields");
    }
    return {};
}

QString getStringPresentation(TransitionsEndpoints value, const QString &baseUrl, const TransitionsArgs &a)
{
    switch (value) {
    case TransitionsEndpoints::putTransitionsIssueDestinations:
        return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/transitions?expand=transitions.fields"_s,
                           {pathArg(a.issueKey)});
    case TransitionsEndpoints::getTransitionHasScreen:
        return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/transitions?sortByOpsBarAndStatus=true"_s,
                           {pathArg(a.issueKey)});
    case TransitionsEndpoints::getTransitionsIssueDestinations:
        return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/transitions?expand=transitions.fields"_s,
                           {pathArg(a.issueId)});
    case TransitionsEndpoints::getJSURequiredFields:
        return endpointUrl(baseUrl, u"/rest/jsu/1/workflow/fieldsrequired/transition/{0}/{1}"_s,
                           {pathArg(a.issueId), pathArg(a.transitionId)});
    }
    return baseUrl;
}

} // namespace orvane::network
