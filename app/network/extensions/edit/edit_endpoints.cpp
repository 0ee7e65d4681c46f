#include "app/network/extensions/edit/edit_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(EditEndpoints) { return endpointName(u"EditEndpoints", u"getEditIssueFieldsOrder"); }

QString getStringPresentation(EditEndpoints, const QString &baseUrl, const QString &issueId)
{
    return baseUrl + u"/secure/QuickEditIssue!default.jspa?issueId="_s +
           QString::fromLatin1(QUrl::toPercentEncoding(issueId)) + u"&decorator=none"_s;
}

} // namespace orvane::network
