#include "app/network/extensions/worklogs/worklogs_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/worklogs/worklogs_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {
QVariant worklogsPassOn(const QVariant &value) { return value; }

// A refusal goes on to the caller as the response; no answer at all (the
// family's text) fails the call with the reason in words.
QVariant worklogsPassOnOrFail(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        throw failureError(value);
    return value;
}

QCoro::Task<int> deleteAt(QString url)
{
    DeleteOptions options;
    options.className = u"DeleteWorkLogHistoryScreen"_s;
    options.onSuccessCallbackFunction = [](const QVariant &v) {
        return v.metaType() == QMetaType::fromType<ApiResponse>() ? QVariant(v.value<ApiResponse>().statusCode)
                                                                  : QVariant();
    };
    // A refusal, or no answer at all, fails the call with the reason in words
    // (Jira's own text, else the status or the kind of failure).
    options.onErrorCallbackFunction = mapping::failWithReason();
    options.reasonWithoutResponse = true;
    const QVariant result = co_await ApiService::del(url, options);
    if (result.metaType() != QMetaType::fromType<int>())
        throw CallbackError(u"Error "_s + valueText(result));
    co_return result.toInt();
}

QCoro::Task<std::optional<ApiResponse>> updateAt(QString url, json::JsonValue body)
{
    PutOptions options;
    options.className = u"UpdateWorkLogHistoryScreen"_s;
    options.data = std::move(body);
    options.onSuccessCallbackFunction = worklogsPassOn;
    options.onErrorCallbackFunction = worklogsPassOnOrFail;
    options.reasonWithoutResponse = true;
    const QVariant result = co_await ApiService::put(url, options);
    if (result.metaType() != QMetaType::fromType<ApiResponse>())
        co_return std::nullopt;
    co_return result.value<ApiResponse>();
}

} // namespace

QCoro::Task<Either<ErrorDataModel, models::WorkLog>> WorklogApiCalls::getIssueLogWorkHistory(QString issueKey)
{
    co_return co_await ApiService::getRequest<models::WorkLog>(
        getStringPresentation(WorkLogEndpoints::getWorkLogHistory, currentBaseUrl(), issueKey),
        [](const json::Node &node) { return models::WorkLog::fromJson(node); });
}

QCoro::Task<int> WorklogApiCalls::deleteLogWork(QString workLogId, QString issueKey, QString param)
{
    co_return co_await deleteAt(
        getStringPresentation(WorkLogEndpoints::deleteWorkLog, currentBaseUrl(), issueKey, workLogId, param));
}

QCoro::Task<int> WorklogApiCalls::deleteLogWork(QString workLogId, QString issueKey, EstimateParams params)
{
    co_return co_await deleteAt(
        getStringPresentation(WorkLogEndpoints::deleteWorkLog, currentBaseUrl(), issueKey, workLogId, params));
}

QCoro::Task<std::optional<ApiResponse>> WorklogApiCalls::updateLogWork(QString workLogId, QString issueKey,
                                                                       QString param, json::JsonValue body)
{
    co_return co_await updateAt(
        getStringPresentation(WorkLogEndpoints::updateWorkLog, currentBaseUrl(), issueKey, workLogId, param),
        std::move(body));
}

QCoro::Task<std::optional<ApiResponse>> WorklogApiCalls::updateLogWork(QString workLogId, QString issueKey,
                                                                       EstimateParams params, json::JsonValue body)
{
    co_return co_await updateAt(
        getStringPresentation(WorkLogEndpoints::updateWorkLog, currentBaseUrl(), issueKey, workLogId, params),
        std::move(body));
}

} // namespace orvane::network
