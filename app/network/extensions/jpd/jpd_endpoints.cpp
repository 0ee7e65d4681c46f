#include "app/network/extensions/jpd/jpd_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(JpdEndpoints value)
{
    QStringView name;
    switch (value) {
    case JpdEndpoints::createView: name = u"createView"; break;
    case JpdEndpoints::createViewSet: name = u"createViewSet"; break;
    case JpdEndpoints::deleteViewSet: name = u"deleteViewSet"; break;
    case JpdEndpoints::deleteView: name = u"deleteView"; break;
    case JpdEndpoints::getPolarisProjectConfiguration: name = u"getPolarisProjectConfiguration"; break;
    case JpdEndpoints::getInsightData: name = u"getInsightData"; break;
    case JpdEndpoints::getComments: name = u"getComments"; break;
    case JpdEndpoints::getPolarisPlays: name = u"getPolarisPlays"; break;
    case JpdEndpoints::updateView: name = u"updateView"; break;
    case JpdEndpoints::updateViewSet: name = u"updateViewSet"; break;
    case JpdEndpoints::archiveIdea: name = u"archiveIdea"; break;
    case JpdEndpoints::unArchiveIdea: name = u"unArchiveIdea"; break;
    case JpdEndpoints::getIssueInsights: name = u"getIssueInsights"; break;
    case JpdEndpoints::createInsight: name = u"createInsight"; break;
    case JpdEndpoints::deleteInsight: name = u"deleteInsight"; break;
    case JpdEndpoints::editInsight: name = u"editInsight"; break;
    case JpdEndpoints::getIssues: name = u"getIssues"; break;
    case JpdEndpoints::getBulkUsers: name = u"getBulkUsers"; break;
    case JpdEndpoints::getDeliveryData: name = u"getDeliveryData"; break;
    case JpdEndpoints::getTenantInfo: name = u"getTenantInfo"; break;
    case JpdEndpoints::getIssueDetails: name = u"getIssueDetails"; break;
    case JpdEndpoints::getJPDIssueDetails: name = u"getJPDIssueDetails"; break;
    case JpdEndpoints::getIssue: name = u"getIssue"; break;
    case JpdEndpoints::getIssueHistory: name = u"getIssueHistory"; break;
    case JpdEndpoints::createIdea: name = u"createIdea"; break;
    case JpdEndpoints::getProjectFields: name = u"getProjectFields"; break;
    }
    return endpointName(u"JpdEndpoints", name);
}

QString getStringPresentation(JpdEndpoints value, const QString &baseUrl, const std::optional<QString> &issueKey,
                              std::optional<qint64> projectId)
{
    const QString project = projectId ? QString::number(*projectId) : u"null"_s;
    switch (value) {
    case JpdEndpoints::createView:
    case JpdEndpoints::createViewSet:
    case JpdEndpoints::deleteViewSet:
    case JpdEndpoints::deleteView:
    case JpdEndpoints::getPolarisProjectConfiguration:
    case JpdEndpoints::getInsightData:
    case JpdEndpoints::getComments:
    case JpdEndpoints::getPolarisPlays:
    case JpdEndpoints::updateView:
    case JpdEndpoints::updateViewSet:
    case JpdEndpoints::archiveIdea:
    case JpdEndpoints::unArchiveIdea:
    case JpdEndpoints::getIssueInsights:
    case JpdEndpoints::createInsight:
    case JpdEndpoints::deleteInsight:
    case JpdEndpoints::editInsight:
        return baseUrl + u"/gateway/api/graphql"_s;
    case JpdEndpoints::getIssues: return baseUrl + u"/rest/polaris/issues/search"_s;
    case JpdEndpoints::getBulkUsers: return baseUrl + u"/rest/api/3/user/bulk?maxResults=200"_s;
    case JpdEndpoints::getDeliveryData: return baseUrl + u"/rest/polaris/delivery-data/data"_s;
    case JpdEndpoints::getTenantInfo: return baseUrl + u"/_edge/tenant_info"_s;
    case JpdEndpoints::getIssueDetails: return baseUrl + u"/rest/polaris/issues/get"_s;
    case JpdEndpoints::getJPDIssueDetails:
        return endpointUrl(baseUrl,
                           u"/rest/api/2/issue/{0}?expand=renderedFields,names,schema,operations,changelog"
                           u"&fields=*all&updateHistory=true&properties=*all"_s,
                           {pathArg(issueKey)});
    case JpdEndpoints::getIssue: return endpointUrl(baseUrl, u"/rest/api/3/issue/{0}"_s, {pathArg(issueKey)});
    case JpdEndpoints::getIssueHistory: return baseUrl + u"/rest/gira/1/"_s;
    case JpdEndpoints::createIdea: return baseUrl + u"/rest/api/3/issue"_s;
    case JpdEndpoints::getProjectFields:
        return endpointUrl(baseUrl, u"/rest/polaris/v2/projects/{0}/fields"_s, {project});
    }
    return baseUrl;
}

} // namespace orvane::network
