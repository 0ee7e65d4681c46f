#include "app/network/extensions/issue_picker/issue_picker_endpoints.h"

#include <QUrl>

#include "app/network/data_models/endpoint_url.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/jql/jql.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(IssuePickerEndpoints) { return endpointName(u"IssuePickerEndpoints", u"getIssuePicker"); }

QString issuePickerCloudJql()
{
    return u"project IN projectsWhereUserHasPermission("_s + Jql::quote(u"Link Issues"_s) +
           u") AND (resolution = Unresolved OR statusCategory != Done) ORDER BY priority DESC, updated DESC"_s;
}

QString getStringPresentation(IssuePickerEndpoints, const QString &baseUrl, const QString &currentIssueKey,
                              const QString &query)
{
    const QList<QPair<QString, QString>> items{{u"currentProjectId"_s, QString()},
                                               {u"showSubTaskParent"_s, u"true"_s},
                                               {u"showSubTasks"_s, u"true"_s},
                                               {u"currentIssueKey"_s, currentIssueKey}};
    QString url = withQuery(baseUrl + u"/rest/api/2/issue/picker"_s, items);
    // Cloud's filter goes out exactly as Jira's own picker writes it (the
    // comma left as it is); the typed text is encoded as a query value.
    if (currentEnvironmentType() == EnvironmentType::cloud)
        url += u"&currentJQL="_s + QString::fromLatin1(QUrl::toPercentEncoding(issuePickerCloudJql(), ","));
    return url + u"&query="_s + QString::fromLatin1(QUrl::toPercentEncoding(query));
}

} // namespace orvane::network
