#include "app/network/extensions/issue_picker/issue_picker_endpoints.h"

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
    QList<QPair<QString, QString>> items{{u"currentProjectId"_s, QString()},
                                         {u"showSubTaskParent"_s, u"true"_s},
                                         {u"showSubTasks"_s, u"true"_s},
                                         {u"currentIssueKey"_s, currentIssueKey}};
    if (currentEnvironmentType() == EnvironmentType::cloud)
        items.push_back({u"currentJQL"_s, issuePickerCloudJql()});
    items.push_back({u"query"_s, query});
    return withQuery(baseUrl + u"/rest/api/2/issue/picker"_s, items);
}

} // namespace orvane::network
