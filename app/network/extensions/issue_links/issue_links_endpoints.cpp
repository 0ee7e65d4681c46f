#include "app/network/extensions/issue_links/issue_links_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(IssueLinksEndpoints value)
{
    switch (value) {
    case IssueLinksEndpoints::getIssueLinkTypes: return endpointName(u"IssueLinksEndpoints", u"getIssueLinkTypes");
    case IssueLinksEndpoints::addIssueLink: return endpointName(u"IssueLinksEndpoints", u"addIssueLink");
    case IssueLinksEndpoints::deleteIssueLink: return endpointName(u"IssueLinksEndpoints", u"deleteIssueLink");
    }
    return {};
}

QString getStringPresentation(IssueLinksEndpoints value, const QString &baseUrl, const std::optional<QString> &id)
{
    switch (value) {
    case IssueLinksEndpoints::getIssueLinkTypes:
        return baseUrl + u"/rest/api/2/issueLinkType"_s;
    case IssueLinksEndpoints::addIssueLink:
        return baseUrl + u"/rest/api/2/issueLink"_s;
    case IssueLinksEndpoints::deleteIssueLink:
        return endpointUrl(baseUrl, u"/rest/api/2/issueLink/{0}"_s, {pathArg(id)});
    }
    return baseUrl;
}

} // namespace orvane::network
