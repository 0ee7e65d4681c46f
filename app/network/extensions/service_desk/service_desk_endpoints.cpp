#include "app/network/extensions/service_desk/service_desk_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(QueuesEndpoints value)
{
    static const char16_t *const names[] = {u"getQueues", u"getDCQueuesCount", u"getCloudQueuesCount"};
    return endpointName(u"QueuesEndpoints", names[static_cast<int>(value)]);
}

QString toString(RequestTypesEndpoints value)
{
    static const char16_t *const names[] = {u"getRequestTypes", u"addRequestType", u"getCloudRequestTypes",
                                            u"getRequestTypeFields", u"createRequestType", u"getServiceDesks"};
    return endpointName(u"RequestTypesEndpoints", names[static_cast<int>(value)]);
}

QString toString(SlasEndpoints) { return endpointName(u"SlasEndpoints", u"getSlas"); }
QString toString(RelatedArticlesEndpoints) { return endpointName(u"RelatedArticlesEndpoints", u"getRelatedArticles"); }

QString getStringPresentation(QueuesEndpoints value, const QString &baseUrl,
                              std::optional<EnvironmentType> environmentType, const QString &projectKey)
{
    const QString key = pathArg(projectKey);
    switch (value) {
    case QueuesEndpoints::getQueues:
        return endpointUrl(baseUrl, u"/rest/servicedesk/1/servicedesk/{0}/queues/{1}"_s,
                           {key, isCloudEnvironment(environmentType) ? u"categories"_s : u"page"_s});
    case QueuesEndpoints::getDCQueuesCount:
        return endpointUrl(baseUrl,
                           u"/rest/servicedesk/1/{0}/webfragments/sections/"
                           u"sd-queues-nav,servicedesk.agent.queues,servicedesk.agent.queues.ungrouped"_s,
                           {key});
    case QueuesEndpoints::getCloudQueuesCount:
        return endpointUrl(baseUrl, u"/rest/servicedesk/1/servicedesk/{0}/queues/issue-counts/refresh"_s, {key});
    }
    return baseUrl;
}

QString getStringPresentation(RequestTypesEndpoints value, const QString &baseUrl, const RequestTypesArgs &args)
{
    switch (value) {
    case RequestTypesEndpoints::getRequestTypes:
        if (isCloudEnvironment(args.environmentType))
            return endpointUrl(baseUrl, u"/rest/servicedeskapi/requesttype"_s);
        return endpointUrl(baseUrl, u"/rest/servicedesk/1/servicedesk/request/edit/{0}/request-types"_s,
                           {pathArg(args.issueId)});
    case RequestTypesEndpoints::addRequestType:
        return endpointUrl(baseUrl, u"/rest/servicedesk/1/servicedesk/request/{0}/request-types"_s,
                           {pathArg(args.issueId)});
    case RequestTypesEndpoints::getCloudRequestTypes:
        return endpointUrl(baseUrl, u"/rest/servicedeskapi/requesttype"_s);
    case RequestTypesEndpoints::getRequestTypeFields:
        return endpointUrl(baseUrl, u"/rest/servicedeskapi/servicedesk/{0}/requesttype/{1}/field"_s,
                           {pathArg(args.serviceDeskId), pathArg(args.requestTypeId)});
    case RequestTypesEndpoints::createRequestType:
        return endpointUrl(baseUrl, u"/rest/servicedeskapi/request"_s);
    case RequestTypesEndpoints::getServiceDesks:
        return endpointUrl(baseUrl, u"/rest/servicedeskapi/servicedesk"_s);
    }
    return baseUrl;
}

QString getStringPresentation(SlasEndpoints, const QString &baseUrl, const QString &issueKey)
{
    return endpointUrl(baseUrl, u"/rest/servicedeskapi/request/{0}/sla"_s, {pathArg(issueKey)});
}

QString getStringPresentation(RelatedArticlesEndpoints, const QString &baseUrl, const QString &issueKey)
{
    return endpointUrl(baseUrl, u"/rest/servicedesk/knowledgebase/latest/articles/{0}"_s, {pathArg(issueKey)});
}

} // namespace orvane::network
