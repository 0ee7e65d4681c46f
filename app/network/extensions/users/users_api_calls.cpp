#include "app/network/extensions/users/users_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/users/users_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QString usersUrl(UsersEndpoints value, UsersArgs args = {})
{
    return getStringPresentation(value, currentBaseUrl(), currentEnvironmentType(), args);
}

json::JsonValue wholeBody(const ApiResponse &r) { return mapping::bodyJson(r); }

} // namespace

QCoro::Task<std::optional<ApiResponse>> UsersApiCalls::getCurrentUserData(std::optional<QString> className)
{
    co_return co_await mapping::getResponse(usersUrl(UsersEndpoints::getUser), std::move(className));
}

QCoro::Task<std::optional<ApiResponse>> UsersApiCalls::getCloudUser(QString accountId)
{
    UsersArgs args;
    args.accountId = accountId;
    co_return co_await mapping::getResponse(usersUrl(UsersEndpoints::getCloudUser, args), u"Submit Timesheet Screen"_s);
}

QCoro::Task<std::optional<json::JsonValue>> UsersApiCalls::fetchAllUsers()
{
    const bool cloud = currentEnvironmentType() == EnvironmentType::cloud;
    auto users = co_await mapping::getParsed<std::optional<json::JsonValue>>(
        usersUrl(UsersEndpoints::getUsers), u"ParseIssueValues"_s,
        [cloud](const ApiResponse &r) {
            return mapping::readBody(r, [cloud](const json::Node &n) -> std::optional<json::JsonValue> {
                if (cloud)
                    return n.toValue();
                n.expect(json::Kind::Object);
                return n.optValue("users");
            });
        },
        &mapping::nothing);
    co_return users ? std::move(*users) : std::nullopt;
}

QCoro::Task<std::optional<json::JsonValue>> UsersApiCalls::mentionUser(QString issueKey, QString query)
{
    UsersArgs args;
    args.issueKey = issueKey;
    args.query = query;
    co_return co_await mapping::getParsed<json::JsonValue>(usersUrl(UsersEndpoints::mentionUser, args),
                                                           u"AssigneeBloc"_s, &wholeBody, &mapping::nothing);
}

QCoro::Task<std::optional<json::JsonValue>> UsersApiCalls::mentionUserInCreate(QString projectKey, QString query)
{
    UsersArgs args;
    args.projectKey = projectKey;
    args.query = query;
    co_return co_await mapping::getParsed<json::JsonValue>(usersUrl(UsersEndpoints::mentionUserInCreate, args),
                                                           u"AssigneeBloc"_s, &wholeBody, &mapping::nothing);
}

ApiService::Result<QList<UsersApiCalls::JiraUser>> UsersApiCalls::searchUsers(std::optional<QString> query,
                                                                             qint64 startAt)
{
    UsersArgs args;
    args.query = query;
    args.startAt = startAt;
    args.maxResults = searchPageSize;
    co_return co_await ApiService::getList<JiraUser>(usersUrl(UsersEndpoints::searchUsers, args),
                                                     [](const json::Node &n) { return JiraUser::fromJson(n); });
}

ApiService::Result<QList<UsersApiCalls::JiraUser>> UsersApiCalls::fetchAssignees(QString issueKey, QString projectKey,
                                                                                QString query)
{
    UsersArgs args;
    args.issueKey = issueKey;
    args.projectKey = projectKey;
    args.query = query;
    co_return co_await ApiService::getList<JiraUser>(usersUrl(UsersEndpoints::getAssignees, args),
                                                     [](const json::Node &n) { return JiraUser::fromJson(n); });
}

QCoro::Task<std::optional<UserPermissions>> UsersApiCalls::getUserPermission(QString projectId)
{
    UsersArgs args;
    args.projectId = projectId;
    co_return co_await mapping::getParsed<UserPermissions>(
        usersUrl(UsersEndpoints::getUserPermission, args), std::nullopt,
        [](const ApiResponse &r) {
            return mapping::readBody(r, [](const json::Node &n) { return UserPermissions::fromJson(n); });
        },
        &mapping::nothing);
}

ApiService::Result<ApiService::NoValue> UsersApiCalls::setIssueAssignee(JiraUser user, QString issueKey)
{
    UsersArgs args;
    args.issueKey = issueKey;
    json::ObjectWriter body;
    // "Unassigned" clears the assignee: null, not its "-1" (which names the
    // project's default assignee).
    const bool unassigned = user.accountId == u"-1"_s && user.name == u"-1"_s;
    const std::optional<QString> none;
    if (currentEnvironmentType() == EnvironmentType::cloud)
        body.add("accountId", unassigned ? none : user.accountId);
    else
        body.add("name", unassigned ? none : user.name);
    co_return co_await ApiService::putRequest(usersUrl(UsersEndpoints::setIssueAssignee, args),
                                              std::move(body).build(), nullptr);
}

} // namespace orvane::network
