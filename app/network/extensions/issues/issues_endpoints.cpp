#include "app/network/extensions/issues/issues_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {
QString queryValue(const std::optional<QString> &value)
{
    return value ? QString::fromLatin1(QUrl::toPercentEncoding(*value)) : u"null"_s;
}
} // namespace

QString toString(IssuesEndpoints value)
{
    static const char16_t *const names[] = {u"getIssuesUsingJQL", u"getIssueHistory",       u"deleteIssue",
                                            u"getIssueId",        u"updateIssue",           u"getInternalIssues",
                                            u"getCloudInitialIssues", u"getIssuePickerSearch", u"getIssueTypeIcon"};
    return endpointName(u"IssuesEndpoints", QStringView(names[int(value)]));
}

QString getStringPresentation(IssuesEndpoints value, const QString &baseUrl, const std::optional<QString> &issueKey,
                              const std::optional<QString> &query, std::optional<EnvironmentType> environmentType)
{
    const bool cloud = isCloudEnvironment(environmentType);
    const QString key = pathArg(issueKey);
    switch (value) {
    case IssuesEndpoints::getIssuesUsingJQL:
        return baseUrl + u"/rest/api/"_s + (cloud ? u"3"_s : u"2"_s) + u"/search"_s + (cloud ? u"/jql"_s : QString());
    case IssuesEndpoints::getIssueHistory:
        return baseUrl + u"/rest/api/2/issue/"_s + key + u"?expand=changelog&updateHistory=true"_s;
    case IssuesEndpoints::deleteIssue:
        return baseUrl + u"/rest/api/2/issue/"_s + key + u"?deleteSubtasks=true"_s;
    case IssuesEndpoints::getIssueId:
    case IssuesEndpoints::updateIssue:
        return baseUrl + u"/rest/api/2/issue/"_s + key;
    case IssuesEndpoints::getInternalIssues:
        return baseUrl + u"/rest/tempo-rest/2.0/issues/picker/internal?issueType=internal&actionType=logTime"_s;
    case IssuesEndpoints::getCloudInitialIssues:
        return baseUrl + u"/rest/api/3/search"_s;
    case IssuesEndpoints::getIssuePickerSearch:
        if (cloud)
            return baseUrl +
                   u"/rest/api/3/issue/picker?currentJQL=project%20in%20projectsWhereUserHasPermission(%22Work%20on%20issues%22)%20order%20by%20lastViewed%20DESC&showSubTasks=true&showSubTaskParent=true&query="_s +
                   queryValue(query);
        return baseUrl +
               u"/rest/api/2/issue/picker?currentJQL=project%20in%20projectsWhereUserHasPermission%28%22Work%20on%20issues%22%29&query="_s +
               queryValue(query) + u"&showSubTaskParent=true&showSubTasks=true"_s;
    case IssuesEndpoints::getIssueTypeIcon:
        return baseUrl + u"/rest/api/2/issue/"_s + key + u"?fields=issuetype"_s;
    }
    return baseUrl;
}

bool isIssueKeyOrId(const QString &text)
{
    static const QRegularExpression pattern(u"^(?:[A-Za-z][A-Za-z0-9_]*-[0-9]+|[0-9]+)\\z"_s);
    return pattern.match(text).hasMatch();
}

} // namespace orvane::network
