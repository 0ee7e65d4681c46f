#include "app/network/extensions/issue_details/issue_details_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(IssueDetailsEndpoints value)
{
    return endpointName(u"IssueDetailsEndpoints",
                        value == IssueDetailsEndpoints::getIssueDetails ? u"getIssueDetails" : u"getIssueSorting");
}

QString getStringPresentation(IssueDetailsEndpoints value, const QString &baseUrl, const QString &issueKey,
                              const QString &extra)
{
    if (value == IssueDetailsEndpoints::getIssueDetails)
        return baseUrl + u"/rest/api/2/issue/"_s + pathArg(issueKey) + u"?"_s + extra;
    return baseUrl + extra + u"viewissuefields?issueKey="_s + QString::fromLatin1(QUrl::toPercentEncoding(issueKey)) +
           u"&screenType=view"_s;
}

} // namespace orvane::network
