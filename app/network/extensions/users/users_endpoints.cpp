#include "app/network/extensions/users/users_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

// A query value from outside, percent-encoded; absent → "null".
QString queryArg(const std::optional<QString> &value) { return pathArg(value); }

QString numberArg(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : u"null"_s;
}

} // namespace

QString toString(UsersEndpoints value)
{
    switch (value) {
    case UsersEndpoints::getUsers: return endpointName(u"UsersEndpoints", u"getUsers");
    case UsersEndpoints::mentionUser: return endpointName(u"UsersEndpoints", u"mentionUser");
    case UsersEndpoints::mentionUserInCreate: return endpointName(u"UsersEndpoints", u"mentionUserInCreate");
    case UsersEndpoints::getUser: return endpointName(u"UsersEndpoints", u"getUser");
    case UsersEndpoints::searchUsers: return endpointName(u"UsersEndpoints", u"searchUsers");
    case UsersEndpoints::getUserPermission: return endpointName(u"UsersEndpoints", u"getUserPermission");
    case UsersEndpoints::getCloudUser: return endpointName(u"UsersEndpoints", u"getCloudUser");
    case UsersEndpoints::getAssignees: return endpointName(u"UsersEndpoints", u"getAssignees");
    case UsersEndpoints::setIssueAssignee: return endpointName(u"UsersEndpoints", u"setIssueAssignee");
    }
    return {};
}

QString userPermissionKeys()
{
    return u"ADMINISTER_PROJECTS,ADD_COMMENTS,EDIT_OWN_COMMENTS,EDIT_ALL_COMMENTS,CREATE_ISSUES,EDIT_ISSUES,"
           "SCHEDULE_ISSUES,DELETE_ISSUES,CREATE_ATTACHMENTS,DELETE_OWN_ATTACHMENTS,DELETE_ALL_ATTACHMENTS,"
           "LINK_ISSUES,MOVE_ISSUES,CREATE_DISCOVERY_INSIGHTS,MANAGE_DISCOVERY_INSIGHTS,MANAGE_DISCOVERY_DELIVERY,"
           "MERGE_DISCOVERY_ISSUES,ARCHIVE_DISCOVERY_ISSUES,DISCOVERY_VOTE,MANAGE_DISCOVERY_IDEA_TEMPLATES,"
           "PIN_DISCOVERY_ISSUE_VIEW_FIELDS,MANAGE_DISCOVERY_VIEWS,SHARE_DISCOVERY_VIEWS,PUBLISH_DISCOVERY_VIEWS,"
           "CREATE_DISCOVERY_VIEW_COMMENTS,MANAGE_DISCOVERY_VIEW_COMMENTS,MANAGE_WATCHERS,"
           "VIEW_VOTERS_AND_WATCHERS,MODIFY_REPORTER,BULK_CHANGE"_s;
}

QString getStringPresentation(UsersEndpoints value, const QString &baseUrl, std::optional<EnvironmentType> environment,
                              const UsersArgs &a)
{
    const bool cloud = isCloudEnvironment(environment);
    const QString v = cloud ? u"3"_s : u"2"_s;
    const QString n = cloud ? u"query"_s : u"username"_s;
    switch (value) {
    case UsersEndpoints::getUsers:
        return baseUrl + (cloud ? u"/rest/api/3/users/search"_s : u"/rest/api/1.0/users/picker?showAvatar=true&query=''"_s);
    case UsersEndpoints::mentionUser:
        return baseUrl + u"/rest/internal/2/user/mention/search?issueKey="_s + queryArg(a.issueKey) +
               u"&maxResults=6&query="_s + queryArg(a.query);
    case UsersEndpoints::mentionUserInCreate:
        return baseUrl + u"/rest/api/2/user/viewissue/search?projectKey="_s + queryArg(a.projectKey) + u"&"_s + n +
               u"="_s + queryArg(a.query);
    case UsersEndpoints::getUser:
        return baseUrl + u"/rest/api/2/myself"_s;
    case UsersEndpoints::searchUsers: {
        // An empty search is sent as two apostrophes.
        const QString q = a.query && !a.query->isEmpty() ? queryArg(a.query) : u"''"_s;
        return baseUrl + u"/rest/api/"_s + v + u"/user/search?"_s + n + u"="_s + q + u"&startAt="_s +
               numberArg(a.startAt) + u"&maxResults="_s + numberArg(a.maxResults);
    }
    case UsersEndpoints::getUserPermission:
        return baseUrl + u"/rest/api/3/mypermissions?projectId="_s + queryArg(a.projectId) + u"&permissions="_s +
               userPermissionKeys();
    case UsersEndpoints::getCloudUser:
        return baseUrl + u"/rest/api/2/user?accountId="_s + queryArg(a.accountId);
    case UsersEndpoints::getAssignees:
        if (cloud) {
            // The searched text goes as the documented "query"; without one Jira lists everyone assignable.
            QString url = baseUrl + u"/rest/api/3/user/assignable/search?issueKey="_s + queryArg(a.issueKey);
            if (a.query && !a.query->trimmed().isEmpty())
                url += u"&query="_s + queryArg(a.query->trimmed());
            return url;
        }
        return baseUrl + u"/rest/api/latest/user/assignable/search?username="_s + queryArg(a.query) +
               u"&projectKeys="_s + queryArg(a.projectKey) + u"&issueKey="_s + queryArg(a.issueKey) +
               u"&maxResults=100"_s;
    case UsersEndpoints::setIssueAssignee:
        return endpointUrl(baseUrl, u"/rest/api/{0}/issue/{1}/assignee"_s, {v, pathArg(a.issueKey)});
    }
    return baseUrl;
}

} // namespace orvane::network
