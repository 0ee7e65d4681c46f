#include "app/network/extensions/create/create_api_calls.h"

#include "app/network/app_service/failure_words.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"

#include <QStringList>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

const QString kTag = u"CreateScreenBloc"_s;

template <class T, class Read>
QCoro::Task<T> getOrFail(QString url, QString tag, Read read)
{
    auto value = co_await mapping::getParsed<T>(std::move(url), tag, std::move(read), &ApiService::throwFailureText);
    if (!value)
        throw CallbackError(u"Error no response"_s);
    co_return std::move(*value);
}

} // namespace

bool CreateApiCalls::usesDataCenter9CreateMeta(bool isCloud, const QList<int> &versionNumbers)
{
    return !isCloud && !versionNumbers.isEmpty() && versionNumbers.first() >= 9;
}

QString CreateApiCalls::parentIssueIdSuffix(bool isSubTask, const QString &parentIssueId)
{
    if (!isSubTask || parentIssueId.isEmpty())
        return {};
    return u"&parentIssueId="_s + pathArg(parentIssueId);
}

QString CreateApiCalls::createErrorText(const QVariant &value)
{
    const auto response = mapping::responseIn(value);
    if (!response)
        return u"Error "_s + valueText(value);
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isRight() && parsed.rightValue().node().isObject()) {
        const json::Node body = parsed.rightValue().node();
        QStringList entries;
        body.with("errors", [&](const json::Node &errors) {
            if (!errors.isObject())
                return;
            errors.forEachMember([&](std::string_view key, const json::Node &message) {
                const QString text = message.isText() ? message.toText()
                                                      : QString::fromUtf8(message.toValue().serialize());
                entries << QString::fromUtf8(key.data(), qsizetype(key.size())) + u" : "_s + text;
            });
        });
        if (!entries.isEmpty())
            return entries.join(u", "_s);
        QStringList messages;
        body.with("errorMessages", [&](const json::Node &list) {
            if (!list.isList())
                return;
            for (const auto &m : list.items([](const json::Node &n) {
                     return n.isText() ? n.toText() : QString::fromUtf8(n.toValue().serialize());
                 }))
                messages << m;
        });
        if (!messages.isEmpty())
            return messages.join(u", "_s);
    }
    return u"Error "_s + response->toText();
}

QCoro::Task<std::optional<QList<CreateApiCalls::ProjectMetaData>>> CreateApiCalls::getProjectsTypesMetaData()
{
    const QString url = endpointUrl(currentBaseUrl(), u"/rest/api/2/issue/createmeta?expand=projects.issuetypes"_s);
    auto value = co_await mapping::getParsed<std::optional<QList<ProjectMetaData>>>(
        url, kTag,
        [](const ApiResponse &r) {
            return mapping::readBody(r, [](const json::Node &n) {
                return responses::project_meta_data::ProjectsMetaDataModel::fromJson(n).projects;
            });
        },
        &ApiService::throwFailureText);
    co_return value ? std::move(*value) : std::nullopt;
}

QCoro::Task<CreateApiCalls::ScreenMetaResponse> CreateApiCalls::getCreateMetaData(QString project, QString issueTypeId)
{
    const QString url = withQuery(endpointUrl(currentBaseUrl(), u"/rest/api/2/issue/createmeta"_s),
                                  {{u"projectKeys"_s, project},
                                   {u"issuetypeIds"_s, issueTypeId},
                                   {u"expand"_s, u"projects.issuetypes.fields"_s}});
    co_return co_await getOrFail<ScreenMetaResponse>(url, kTag, [](const ApiResponse &r) {
        return mapping::readBody(r,
                                 [](const json::Node &n) { return ScreenMetaResponse::fromJson(n); });
    });
}

QCoro::Task<CreateApiCalls::ScreenMetaResponse> CreateApiCalls::getCreateMetaDataV9(QString project, QString issueTypeId)
{
    const QString url = endpointUrl(currentBaseUrl(), u"/rest/api/2/issue/createmeta/{0}/issuetypes/{1}"_s,
                                    {pathArg(project), pathArg(issueTypeId)});
    const std::function<ScreenMetaResponse(const ApiResponse &)> read = [project, issueTypeId](const ApiResponse &r) {
        return mapping::readBody(r, [&](const json::Node &n) {
            return ScreenMetaResponse::fromPagedCreateMeta(project, issueTypeId, n);
        });
    };
    auto task = getOrFail<ScreenMetaResponse>(url, kTag, read);
    co_return co_await std::move(task);
}

QCoro::Task<CreateApiCalls::ScreenFieldOrderResponse>
CreateApiCalls::getCreateIssueFieldsOrder(QString projectId, QString issueTypeId, bool isSubTask, QString parentIssueId)
{
    const QString url = withQuery(endpointUrl(currentBaseUrl(), u"/secure/QuickCreateIssue!default.jspa"_s),
                                  {{u"decorator"_s, u"none"_s}, {u"pid"_s, projectId}, {u"issuetype"_s, issueTypeId}}) +
                        parentIssueIdSuffix(isSubTask, parentIssueId);
    co_return co_await getOrFail<ScreenFieldOrderResponse>(url, kTag, [](const ApiResponse &r) {
        return mapping::readBody(r,
                                 [](const json::Node &n) { return ScreenFieldOrderResponse::fromJson(n); });
    });
}

QCoro::Task<std::optional<CreateApiCalls::ScreenMetaResponse>> CreateApiCalls::getEditMeta(QString issueKey,
                                                                                           std::shared_ptr<QString> failure)
{
    const QString url = endpointUrl(currentBaseUrl(), u"/rest/api/2/issue/{0}/editmeta"_s, {pathArg(issueKey)});
    const std::function<ScreenMetaResponse(const ApiResponse &)> read = [issueKey](const ApiResponse &r) {
        return mapping::readBody(r, [&](const json::Node &n) { return ScreenMetaResponse::fromEditMeta(issueKey, n); });
    };
    const ResponseCallback onError = [failure](const QVariant &value) -> QVariant {
        if (failure)
            *failure = failureWords(value);
        return QVariant();
    };
    auto task = mapping::getParsed<ScreenMetaResponse>(url, u"EditScreenBloc"_s, read, onError);
    co_return co_await std::move(task);
}

QCoro::Task<json::JsonValue> CreateApiCalls::createIssue(json::JsonValue body)
{
    auto slot = mapping::makeSlot<json::JsonValue>();
    PostOptions options;
    options.className = kTag;
    options.headers = {{u"Accept"_s, u"application/json"_s}, {u"Content-Type"_s, u"application/json"_s}};
    const auto onSuccess = [slot](const QVariant &value) -> QVariant {
        const auto response = mapping::responseIn(value);
        if (!response)
            throw CallbackError(u"Error "_s + valueText(value));
        if (response->statusCode != 200 && response->statusCode != 201)
            throw CallbackError(u"Error "_s + response->statusMessage + u" response : "_s + response->toText());
        *slot = ApiService::bodyValue(*response);
        return mapping::filled();
    };
    // The reason in words, with the answer's status and Jira's texts per field.
    const auto onError = mapping::failWithReason();
    co_await ApiService::post(std::move(body), endpointUrl(currentBaseUrl(), u"/rest/api/2/issue"_s), onError,
                              onSuccess, std::move(options));
    if (!*slot)
        throw CallbackError(u"Error no response"_s);
    co_return std::move(**slot);
}

} // namespace orvane::network
