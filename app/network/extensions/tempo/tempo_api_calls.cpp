#include "app/network/extensions/tempo/tempo_api_calls.h"

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/current_user_key.h"
#include "app/network/app_service/response_router.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

enum class Method { Get, Post, Put, Delete };

// Where and how one Tempo request goes.
struct Target {
    QString url;
    bool cloud = false;         // Tempo Cloud: Bearer token, no Jira credential
    bool tempoFlag = false;     // a 401 opens the Tempo token screen
    std::optional<QString> token; // the Bearer token (Cloud)
    HeaderMap headers;
};

ActiveAccount account() { return CurrentAccount::get().value_or(ActiveAccount{}); }

bool isCloud() { return account().isCloud; }

// The Jira user key of the account; until the timesheets have fetched it, the
// user name, which is the key on Server sites unless the user was renamed.
QString userKey() { return CurrentUserKey::orUserName(account().username); }

Target cloudTarget(const QString &path)
{
    Target t;
    t.url = TempoHosts::cloudApiHost() + path;
    t.cloud = true;
    t.tempoFlag = true;
    t.token = account().tempoToken;
    return t;
}

Target siteTarget(const QString &path)
{
    Target t;
    t.url = currentBaseUrl() + path;
    return t;
}

Target choose(const QString &cloudPath, const QString &serverPath)
{
    return isCloud() ? cloudTarget(cloudPath) : siteTarget(serverPath);
}

// withQuery over name, value, name, value, ... (kept out of the coroutines:
// braced pair lists inside a coroutine trip the compiler).
template <class... Texts>
QString withItems(const QString &url, const Texts &...texts)
{
    const QList<QString> flat{QString(texts)...};
    QList<QPair<QString, QString>> items;
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        items.append(qMakePair(flat.at(i), flat.at(i + 1)));
    return withQuery(url, items);
}

QVariant tempoPassOn(const QVariant &value) { return value; }

HeaderMap headersOf(const Target &t)
{
    HeaderMap headers = t.headers;
    if (t.cloud)
        headers.insert(u"Authorization"_s, u"Bearer "_s + t.token.value_or(QString()));
    return headers;
}

TempoApiCalls::Reply replyOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        return std::nullopt;
    return value.value<ApiResponse>();
}

QCoro::Task<QVariant> sendTempo(Method method, Target t, QString className, RequestBody body = {},
                                ApiService::Callback onSuccess = tempoPassOn, ApiService::Callback onError = tempoPassOn)
{
    std::optional<QString> name;
    if (!className.isEmpty())
        name = className;
    switch (method) {
    case Method::Get: {
        GetOptions o;
        o.className = name;
        o.headers = headersOf(t);
        o.sendAuthHeader = !t.cloud;
        o.isTempo = t.tempoFlag;
        o.onErrorCallbackFunction = onError;
        co_return co_await ApiService::get(t.url, onSuccess, o);
    }
    case Method::Post: {
        PostOptions o;
        o.className = name;
        o.headers = headersOf(t);
        o.sendAuthHeader = !t.cloud;
        o.isTempo = t.tempoFlag;
        co_return co_await ApiService::post(body, t.url, onError, onSuccess, o);
    }
    case Method::Put: {
        PutOptions o;
        o.className = name;
        o.data = body;
        o.isPostDataRequired = !std::holds_alternative<std::monostate>(body);
        o.headers = headersOf(t);
        o.sendAuthHeader = !t.cloud;
        o.isTempo = t.tempoFlag;
        o.onSuccessCallbackFunction = onSuccess;
        o.onErrorCallbackFunction = onError;
        co_return co_await ApiService::put(t.url, o);
    }
    case Method::Delete: {
        if (!t.cloud) {
            DeleteOptions o;
            o.className = name;
            o.onSuccessCallbackFunction = onSuccess;
            o.onErrorCallbackFunction = onError;
            co_return co_await ApiService::del(t.url, o);
        }
        // Tempo Cloud: its Bearer token alone, and a 401 opens the token screen.
        RequestOptions request;
        request.method = u"DELETE"_s;
        request.url = t.url;
        request.headers = headersOf(t);
        request.sendAuthHeader = false;
        const SendResult result = co_await ApiService::send(ApiService::sharedClient(), std::move(request));
        auto &router = ResponseRouter::instance();
        if (const auto *response = std::get_if<ApiResponse>(&result))
            co_return router.route(onSuccess, name, false, t.tempoFlag, QVariant::fromValue(*response), t.url);
        const auto &failure = std::get<ApiFailure>(result);
        QVariant input;
        if (failure.response && !failure.certificateFailure)
            input = QVariant::fromValue(*failure.response);
        const QVariant fromError = router.route(onError, name, false, t.tempoFlag, input, t.url);
        co_return router.route(onSuccess, name, false, t.tempoFlag, fromError, t.url);
    }
    }
    co_return QVariant();
}

QCoro::Task<TempoApiCalls::Reply> reply(Method method, Target t, QString className, RequestBody body = {})
{
    co_return replyOf(co_await sendTempo(method, std::move(t), std::move(className), std::move(body)));
}

json::JsonValue textList(const QList<QString> &items)
{
    return json::writeList(items, [](const QString &s) { return json::JsonValue::fromText(s); });
}

std::optional<json::JsonValue> member(const json::JsonValue &body, std::string_view key)
{
    if (!body.node().isObject())
        throw CallbackError(u"Error the reply is not a JSON object"_s);
    return body.node().optValue(key);
}

} // namespace

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoTimeSheets(QString from, QString to)
{
    const auto a = account();
    co_return co_await reply(
        Method::Get,
        choose(withItems(u"/4/worklogs/user/"_s + pathArg(a.accountId), u"from"_s, from, u"to"_s, to),
               withItems(u"/rest/tempo-timesheets/3/worklogs"_s, u"username"_s, a.username, u"dateFrom"_s, from, u"dateTo"_s, to)),
        u"Tempo"_s);
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoTimeSheetsDays(QString from, QString to,
                                                                        QList<QString> userIds)
{
    if (isCloud()) {
        const QString first = userIds.isEmpty() ? u"null"_s : userIds.first();
        co_return co_await reply(
            Method::Get, cloudTarget(withItems(u"/4/user-schedule/"_s + pathArg(first), u"from"_s, from, u"to"_s, to)),
            u"Tempo Time Sheets"_s);
    }
    json::ObjectWriter body;
    body.add("from", from).add("to", to).add("userKeys", textList(userIds));
    co_return co_await reply(Method::Post, siteTarget(u"/rest/tempo-timesheets/4/private/days/search"_s),
                             u"Tempo Time Sheets"_s, std::move(body).build());
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoPlansTimeSheets(QString from, QString to,
                                                                         QList<QString> userIds)
{
    if (isCloud()) {
        co_return co_await reply(Method::Get,
                                 cloudTarget(withItems(u"/4/plans/user/"_s + pathArg(account().accountId), u"from"_s, from, u"to"_s, to)),
                                 u"Tempo Time Sheets"_s);
    }
    json::ObjectWriter body;
    body.add("from", from).add("to", to).add("worker", textList(userIds));
    co_return co_await reply(Method::Post, siteTarget(u"/rest/tempo-planning/1/plan/search"_s), u"Tempo Time Sheets"_s,
                             std::move(body).build());
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoGlobalConfiguration(std::optional<QString> token)
{
    Target t = choose(u"/4/globalconfiguration"_s, u"/rest/tempo-core/1/globalconfiguration/"_s);
    if (t.cloud && token) {
        t.token = token;
        t.tempoFlag = false; // the token screen must see a 401 itself
    }
    co_return co_await reply(Method::Get, t, u"Submit Timesheets Screen"_s);
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoTimesheetReviewersForUser(QString from, QString to)
{
    Target t = choose(u"/4/timesheet-approvals/user/"_s + pathArg(account().accountId) + u"/reviewers"_s,
                      withItems(u"/rest/tempo-rest/2.0/planning/supervisors"_s, u"userKey"_s, userKey(), u"dateFrom"_s, from, u"dateTo"_s, to));
    if (!t.cloud)
        t.headers.insert(u"Accept"_s, u"application/json"_s);
    co_return co_await reply(Method::Get, t, u"Submit Timesheets Screen"_s);
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoTimeSheetsWorkAttribute()
{
    co_return co_await reply(Method::Get, choose(u"/4/work-attributes"_s, u"/rest/tempo-core/1/work-attribute"_s),
                             u"Tempo Log Time"_s);
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoLogTime(QString worklogId)
{
    co_return co_await reply(Method::Get,
                             choose(u"/4/worklogs/"_s + pathArg(worklogId),
                                    u"/rest/tempo-timesheets/4/worklogs/"_s + pathArg(worklogId)),
                             u"Edit Tempo Log Time Screen"_s);
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::addTempoTimeSheetLogWork(json::JsonValue body)
{
    co_return co_await reply(Method::Post, choose(u"/4/worklogs"_s, u"/rest/tempo-timesheets/4/worklogs"_s),
                             u"Tempo Log Time"_s, std::move(body));
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::editTempoLogTime(json::JsonValue body, QString worklogId)
{
    co_return co_await reply(Method::Put,
                             choose(u"/4/worklogs/"_s + pathArg(worklogId),
                                    u"/rest/tempo-timesheets/4/worklogs/"_s + pathArg(worklogId) + u"/"_s),
                             u"Edit Tempo Log Time Screen"_s, std::move(body));
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::addTempoPlan(json::JsonValue body)
{
    co_return co_await reply(Method::Post, choose(u"/4/plans"_s, u"/rest/tempo-planning/1/plan"_s),
                             u"Tempo Plan Time Screen"_s, std::move(body));
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::editTempoPlan(json::JsonValue body, QString planId)
{
    co_return co_await reply(Method::Put, choose(u"/4/plans/"_s + pathArg(planId), u"/rest/tempo-planning/1/plan"_s),
                             u"Tempo Timesheet"_s, std::move(body));
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::deleteTempoLogTime(QString worklogId)
{
    co_return co_await reply(Method::Delete,
                             choose(u"/4/worklogs/"_s + pathArg(worklogId),
                                    u"/rest/tempo-timesheets/4/worklogs/"_s + pathArg(worklogId)),
                             u"Tempo Timesheet"_s);
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::deleteTempoPlan(QString planId)
{
    co_return co_await reply(Method::Delete,
                             choose(u"/4/plans/"_s + pathArg(planId), u"/rest/tempo-planning/1/plan/"_s + pathArg(planId)),
                             u"Tempo Timesheet"_s);
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::submitTempoTimesheet(json::JsonValue body, QString from, QString to)
{
    co_return co_await reply(
        Method::Post,
        choose(withItems(u"/4/timesheet-approvals/user/"_s + pathArg(account().accountId) + u"/submit"_s, u"from"_s,
                         from, u"to"_s, to),
               u"/rest/tempo-timesheets/4/timesheet-approval"_s),
        u"Submit Timesheets Screen"_s, std::move(body));
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::moveWorklog(json::JsonValue body, QString targetIssueKey,
                                                             QString worklogId)
{
    co_return co_await reply(
        Method::Put,
        siteTarget(u"/rest/tempo-timesheets/4/worklogs/"_s + pathArg(worklogId) + u"/issue/"_s + pathArg(targetIssueKey)),
        u"Move Worklog Screen"_s, std::move(body));
}

QCoro::Task<TempoApiCalls::Reply> TempoApiCalls::getTempoTimesheetIssuePicker()
{
    co_return co_await reply(Method::Get,
                             siteTarget(u"/rest/api/2/mypreferences?key=issuePickerSections"_s), u"Tempo Timesheet"_s);
}

QCoro::Task<std::optional<bool>> TempoApiCalls::getUerPermissionToLogWorkOnOthers(QString issueKey)
{
    const QVariant result =
        co_await sendTempo(Method::Get, siteTarget(withItems(u"/rest/api/2/mypermissions/"_s, u"issueKey"_s, issueKey,
                                                        u"permissions"_s, u"PROJECT_LOG_WORK_FOR_OTHERS"_s)),
                           u"Tempo Log Time"_s, {}, tempoPassOn, ApiService::throwFailureText);
    const auto body = mapping::routedBody(result);
    const auto permissions = member(body, "permissions");
    if (!permissions || !permissions->node().isObject())
        co_return std::nullopt;
    const auto entry = permissions->node().optValue("PROJECT_LOG_WORK_FOR_OTHERS");
    if (!entry || !entry->node().isObject())
        co_return std::nullopt;
    co_return entry->node().optFlag("havePermission");
}

QCoro::Task<void> TempoApiCalls::markUnmarkTempoIssueAsFavorite(QString issueKey, bool mark)
{
    const Target t = siteTarget(u"/rest/tempo-core/1/favorites/issue/"_s + pathArg(issueKey));
    const Method method = mark ? Method::Put : Method::Delete;
    co_await sendTempo(method, t, QString(), RequestBody{}, tempoPassOn, tempoPassOn);
}

QCoro::Task<std::optional<json::JsonValue>> TempoApiCalls::getAccountTempo(QString searchText, QString projectKey)
{
    const QString tql = u"status=OPEN AND (project="_s + projectKey + u" OR project=GLOBAL)"_s;
    const QString path = withItems(u"/rest/tempo-accounts/1/account/search"_s, u"tqlQuery"_s, tql, u"query"_s, searchText.trimmed(), u"limit"_s, u"15"_s, u"offset"_s, u"0"_s);
    const QVariant result = co_await sendTempo(Method::Get, siteTarget(path), u"BaseSearchBottomSheet"_s, {}, tempoPassOn,
                                               ApiService::throwFailureText);
    co_return member(mapping::routedBody(result), "accounts");
}

QCoro::Task<std::optional<json::JsonValue>> TempoApiCalls::getTeamTempo(QString searchText)
{
    Target t = siteTarget(withItems(u"/rest/tempo-teams/2/picker/team"_s, u"expand"_s, u"projects"_s, u"query"_s, searchText.trimmed()));
    t.headers.insert(u"Accept"_s, u"application/json, text/javascript, */*; q=0.01"_s);
    const QVariant result =
        co_await sendTempo(Method::Get, t, u"BaseSearchBottomSheet"_s, {}, tempoPassOn, ApiService::throwFailureText);
    co_return member(mapping::routedBody(result), "objects");
}

QCoro::Task<std::optional<json::JsonValue>> TempoApiCalls::getTempoFavoriteIssues()
{
    Target t;
    if (isCloud()) {
        t.url = TempoHosts::cloudAppHost() + u"/rest/tempo-core/1/favorites/issue/"_s;
        t.cloud = true;
        t.tempoFlag = true;
        t.token = account().tempoToken;
    } else {
        t = siteTarget(u"/rest/tempo-core/1/favorites/issue/"_s);
    }
    const QVariant result = co_await sendTempo(Method::Get, t, u"Tempo Log time screen"_s);
    if (result.metaType() != QMetaType::fromType<ApiResponse>())
        co_return std::nullopt;
    co_return ApiService::bodyValue(result.value<ApiResponse>());
}

} // namespace orvane::network
