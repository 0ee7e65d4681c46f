#include "app/network/extensions/issues/issues_api_calls.h"

#include "app/network/app_service/failure_words.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/issues/issues_endpoints.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

using responses::issue::IssueList;

namespace {

using mapping::responseIn;

const QString kGoneMarker = u"StatusCode: 410"_s;

QVariant issuesReturnArgument(const QVariant &value) { return value; }

void requireIssueKey(const QString &issueKey)
{
    if (!isIssueKeyOrId(issueKey))
        throw CallbackError(u"Invalid issue key: "_s + issueKey);
}

std::optional<json::JsonValue> jsonBody(const ApiResponse &response)
{
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isLeft())
        return std::nullopt;
    return std::move(parsed).rightValue();
}

// The body of the response `value` holds, when it is a JSON object.
std::optional<json::JsonValue> objectBodyIn(const QVariant &value)
{
    const auto response = responseIn(value);
    if (!response)
        return std::nullopt;
    auto parsed = jsonBody(*response);
    if (!parsed || !parsed->node().isObject())
        return std::nullopt;
    return parsed;
}

QString searchPath(bool cloud)
{
    return getStringPresentation(IssuesEndpoints::getIssuesUsingJQL, currentBaseUrl(), std::nullopt, std::nullopt,
                                 environmentTypeFor(cloud));
}

} // namespace

HistoryResponse HistoryResponse::fromJson(const json::Node &node)
{
    HistoryResponse out = empty();
    if (auto fields = node.optObject("fields", [](const json::Node &n) { return n.toValue(); }))
        out.fields = std::move(*fields);
    if (auto changelog = node.optObject("changelog", [](const json::Node &n) { return n.toValue(); }))
        out.changelog = std::move(*changelog);
    return out;
}

HistoryResponse HistoryResponse::empty()
{
    json::ObjectWriter a, b;
    return HistoryResponse{std::move(a).build(), std::move(b).build()};
}

QString IssuesApiCalls::updateRequiredText() { return u"update required"_s; }

QStringList IssuesApiCalls::defaultTaskFields()
{
    return {u"reporter"_s, u"attachment"_s, u"id"_s,      u"key"_s,       u"duedate"_s,  u"summary"_s,
            u"assignee"_s, u"status"_s,     u"created"_s, u"comment"_s,   u"issuetype"_s, u"priority"_s,
            u"watches"_s,  u"resolution"_s, u"votes"_s,   u"project"_s};
}

QCoro::Task<std::optional<int>> IssuesApiCalls::updateIssue(QString issueKey, json::JsonValue fields,
                                                            QString className)
{
    requireIssueKey(issueKey);
    PutOptions o;
    o.className = className;
    o.data = fields;
    o.headers.insert(u"Accept"_s, u"application/json"_s);
    o.headers.insert(u"Content-Type"_s, u"application/json"_s);
    o.onSuccessCallbackFunction = [](const QVariant &) -> QVariant { return QVariant(200); };
    // The reason in words, with the answer's status and Jira's texts per field.
    o.onErrorCallbackFunction = mapping::failWithReason();
    o.reasonWithoutResponse = true;
    const QVariant result = co_await ApiService::put(
        getStringPresentation(IssuesEndpoints::updateIssue, currentBaseUrl(), issueKey), o);
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toInt();
}

json::JsonValue IssuesApiCalls::searchBody(const QString &jql, const std::optional<QStringList> &fields, bool cloud,
                                           std::optional<qint64> startAt, const std::optional<QString> &nextPageToken)
{
    const QStringList asked = fields ? *fields : defaultTaskFields();
    json::ArrayWriter fieldList;
    for (const auto &f : asked)
        fieldList.push(f);
    json::ObjectWriter body;
    body.add("jql", jql).add("maxResults", 20).add("fields", std::move(fieldList));
    if (cloud) {
        body.add("fieldsByKeys", false);
        if (nextPageToken && !nextPageToken->isEmpty())
            body.add("nextPageToken", *nextPageToken);
    } else {
        body.add("startAt", startAt ? *startAt : qint64(0));
    }
    return std::move(body).build();
}

QCoro::Task<std::optional<IssueSearchOutcome>> IssuesApiCalls::getTasksList(QString className, QString jql,
                                                                           std::optional<QStringList> fields,
                                                                           std::optional<qint64> startAt,
                                                                           std::optional<QString> nextPageToken)
{
    struct State {
        std::optional<IssueSearchOutcome> outcome;
        bool gone = false;
    };
    auto state = std::make_shared<State>();
    const bool cloud = currentEnvironmentType() == EnvironmentType::cloud;

    json::JsonValue bodyValue = searchBody(jql, fields, cloud, startAt, nextPageToken);

    auto onSuccess = [state](const QVariant &value) -> QVariant {
        const auto response = responseIn(value);
        if (!response)
            return QVariant();
        if (response->statusCode == 410) {
            state->gone = true;
            return QVariant();
        }
        const auto parsed = jsonBody(*response);
        if (!parsed || !parsed->node().isObject())
            return QVariant();
        const json::Node root = parsed->node();
        try {
            if (root.has("errorMessages")) {
                const auto messages = root.optList("errorMessages", [](const json::Node &m) { return m.toText(); });
                if (messages && !messages->isEmpty())
                    state->outcome = IssueSearchOutcome(messages->first());
                return QVariant();
            }
            state->outcome = IssueSearchOutcome(IssueList::fromJson(root));
        } catch (const json::JsonError &) {
            // Neither an error nor a page: the search resolves to nothing.
        }
        return QVariant();
    };
    auto onError = [state](const QVariant &value) -> QVariant {
        if (value.typeId() == QMetaType::QString && value.toString().contains(kGoneMarker))
            state->gone = true;
        return value;
    };
    const QString url = searchPath(cloud);
    PostOptions options;
    options.className = className;
    co_await ApiService::post(bodyValue, url, onError, onSuccess, options);
    if (state->gone)
        co_return IssueSearchOutcome(updateRequiredText());
    co_return state->outcome;
}

QCoro::Task<QVariant> IssuesApiCalls::deleteIssue(QString issueKey)
{
    requireIssueKey(issueKey);
    DeleteOptions o;
    o.className = u"BoardScreen"_s;
    o.onSuccessCallbackFunction = &issuesReturnArgument;
    o.onErrorCallbackFunction = &issuesReturnArgument;
    co_return co_await ApiService::del(getStringPresentation(IssuesEndpoints::deleteIssue, currentBaseUrl(), issueKey),
                                       o);
}

QCoro::Task<QString> IssuesApiCalls::getIssueTypeIcon(QString issueKey)
{
    requireIssueKey(issueKey);
    auto icon = std::make_shared<std::optional<QString>>();
    GetOptions o;
    o.className = u"CreateScreenBloc"_s;
    o.onErrorCallbackFunction = [](const QVariant &value) -> QVariant {
        if (value.metaType() == QMetaType::fromType<ApiFailure>()) {
            const auto failure = value.value<ApiFailure>();
            throw CallbackError(failure.response ? failure.response->toText() : failure.toText());
        }
        return QVariant();
    };
    auto onSuccess = [icon](const QVariant &value) -> QVariant {
        const auto parsed = objectBodyIn(value);
        if (!parsed)
            return QVariant();
        try {
            const auto fields = parsed->node().optObject("fields", [](const json::Node &f) {
                return f.optObject("issuetype", [](const json::Node &t) { return t.optText("iconUrl"); });
            });
            if (fields && *fields)
                *icon = **fields;
        } catch (const json::JsonError &) {
        }
        return QVariant();
    };
    co_await ApiService::get(getStringPresentation(IssuesEndpoints::getIssueTypeIcon, currentBaseUrl(), issueKey),
                             onSuccess, o);
    if (!*icon)
        throw CallbackError(u"No issue type icon for "_s + issueKey);
    co_return **icon;
}

QCoro::Task<QVariant> IssuesApiCalls::getInternalIssues()
{
    GetOptions o;
    o.className = u"Tempo Log time"_s;
    o.onErrorCallbackFunction = &issuesReturnArgument;
    co_return co_await ApiService::get(getStringPresentation(IssuesEndpoints::getInternalIssues, currentBaseUrl()),
                                       &issuesReturnArgument, o);
}

QString IssuesApiCalls::cloudInitialIssuesJql(bool getAssigned, bool getWatched, bool getInternal)
{
    if (getAssigned)
        return u"assignee = currentUser() order by lastViewed"_s;
    if (getWatched)
        return u"watcher = currentUser() order by lastViewed"_s;
    if (getInternal)
        return u"project in projectsWhereUserHasPermission(\"Work on issues\") AND issue.internal = \"TRUE\" order by lastViewed DESC"_s;
    return u"project in projectsWhereUserHasPermission(\"Work on issues\") order by lastViewed DESC"_s;
}

QCoro::Task<QVariant> IssuesApiCalls::getCloudInitialIssues(bool getAssigned, bool getWatched, bool getInternal)
{
    auto gone = std::make_shared<bool>(false);
    json::ArrayWriter fields;
    fields.push(u"issuetype"_s).push(u"summary"_s);
    json::ObjectWriter writer;
    writer.add("fields", std::move(fields))
        .add("jql", cloudInitialIssuesJql(getAssigned, getWatched, getInternal))
        .add("maxResults", 25);
    json::JsonValue body = std::move(writer).build();
    // Cloud removed the old search resource; its JQL search takes the same body.
    const bool cloud = currentEnvironmentType() == EnvironmentType::cloud;
    const QString url = cloud ? searchPath(true)
                              : getStringPresentation(IssuesEndpoints::getCloudInitialIssues, currentBaseUrl());
    auto onError = [gone](const QVariant &value) -> QVariant {
        if (value.typeId() == QMetaType::QString && value.toString().contains(kGoneMarker))
            *gone = true;
        return value;
    };
    PostOptions options;
    options.className = u"Tempo Log Time Screen"_s;
    const QVariant result = co_await ApiService::post(body, url, onError, &issuesReturnArgument, options);
    const auto response = responseIn(result);
    if (*gone || (response && response->statusCode == 410))
        throw CallbackError(updateRequiredText());
    co_return result;
}

QCoro::Task<HistoryResponse> IssuesApiCalls::getHistoryOfIssue(QString issueKey)
{
    requireIssueKey(issueKey);
    auto history = std::make_shared<std::optional<HistoryResponse>>();
    GetOptions o;
    o.className = u"HistoryResponse"_s;
    o.onErrorCallbackFunction = [](const QVariant &) -> QVariant { return QVariant(); };
    auto onSuccess = [history](const QVariant &value) -> QVariant {
        const auto parsed = objectBodyIn(value);
        if (!parsed)
            return QVariant();
        try {
            *history = HistoryResponse::fromJson(parsed->node());
        } catch (const json::JsonError &) {
        }
        return QVariant();
    };
    co_await ApiService::get(getStringPresentation(IssuesEndpoints::getIssueHistory, currentBaseUrl(), issueKey),
                             onSuccess, o);
    co_return *history ? **history : HistoryResponse::empty();
}

QCoro::Task<Either<ErrorDataModel, HistoryResponse>> IssuesApiCalls::getHistoryOfIssueResult(QString issueKey)
{
    using Result = Either<ErrorDataModel, HistoryResponse>;
    if (!isIssueKeyOrId(issueKey)) {
        ErrorDataModel invalid;
        invalid.statusCode = 400;
        invalid.message = u"Invalid issue key: "_s + issueKey;
        co_return Result(Left(std::move(invalid)));
    }
    const QString url = getStringPresentation(IssuesEndpoints::getIssueHistory, currentBaseUrl(), issueKey);
    // Every status comes back, so an error body can be read.
    const std::function<bool(int)> anyStatus = [](int) { return true; };
    const QString method = u"GET"_s;
    const RequestBody noBody;
    const HeaderMap noHeaders;
    const QString defaultContentType;
    ApiService::RawOutcome outcome =
        co_await ApiService::sendTwoSided(method, url, noBody, noHeaders, anyStatus, defaultContentType);
    ErrorDataModel error;
    if (!outcome.response) {
        error.message = outcome.failureText;
        co_return Result(Left(std::move(error)));
    }
    const int status = outcome.response->statusCode;
    if (status < 200 || status > 299) {
        try {
            error = ApiService::errorFromBody(*outcome.response);
        } catch (...) {
            // a body without Jira's error shape: the status text below
        }
        error.statusCode = status;
        if (error.message.isEmpty())
            error.message = outcome.response->statusMessage;
        co_return Result(Left(std::move(error)));
    }
    const auto parsed = jsonBody(*outcome.response);
    if (!parsed || !parsed->node().isObject()) {
        error.message = u"The history could not be read."_s;
        co_return Result(Left(std::move(error)));
    }
    try {
        co_return Result(Right(HistoryResponse::fromJson(parsed->node())));
    } catch (const json::JsonError &e) {
        error.message = e.toString();
    }
    co_return Result(Left(std::move(error)));
}

QCoro::Task<QVariant> IssuesApiCalls::getIssueId(QString issueKey)
{
    requireIssueKey(issueKey);
    GetOptions o;
    o.className = u"Tempo Log Time / Plan Time Screens"_s;
    o.onErrorCallbackFunction = &issuesReturnArgument;
    co_return co_await ApiService::get(getStringPresentation(IssuesEndpoints::getIssueId, currentBaseUrl(), issueKey),
                                       &issuesReturnArgument, o);
}

QCoro::Task<QVariant> IssuesApiCalls::logTimePlanTimeIssuePickerSearch(QString query)
{
    GetOptions o;
    o.className = u"Log Time Screen"_s;
    o.onErrorCallbackFunction = &issuesReturnArgument;
    co_return co_await ApiService::get(getStringPresentation(IssuesEndpoints::getIssuePickerSearch, currentBaseUrl(),
                                                             std::nullopt, query, currentEnvironmentType()),
                                       &issuesReturnArgument, o);
}

} // namespace orvane::network
