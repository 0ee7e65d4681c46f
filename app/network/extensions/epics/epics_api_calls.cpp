#include "app/network/extensions/epics/epics_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/epics/epics_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

json::JsonValue keyList(const QList<QString> &keys)
{
    return json::writeList(keys, [](const QString &k) { return json::JsonValue::fromText(k); });
}

QVariant epicsPassOn(const QVariant &value) { return value; }

json::JsonValue bodyOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        throw CallbackError(u"Error "_s + valueText(value));
    return ApiService::bodyValue(value.value<ApiResponse>());
}

} // namespace

QCoro::Task<json::JsonValue> EpicsApiCalls::addEpic(QList<QString> issueKeys, QString epicKey, QString className)
{
    json::ObjectWriter body;
    body.add("issueKeys", keyList(issueKeys)).add("ignoreEpics", true);
    PutOptions options;
    options.className = className;
    options.data = std::move(body).build();
    options.onSuccessCallbackFunction = epicsPassOn;
    const QVariant result =
        co_await ApiService::put(getStringPresentation(EpicsEndpoints::addEpic, currentBaseUrl(), epicKey), options);
    co_return bodyOf(result);
}

QCoro::Task<json::JsonValue> EpicsApiCalls::removeEpic(QList<QString> issueKeys, QString className)
{
    json::ObjectWriter body;
    body.add("issueKeys", keyList(issueKeys));
    PutOptions options;
    options.className = className;
    options.data = std::move(body).build();
    options.onSuccessCallbackFunction = epicsPassOn;
    options.onErrorCallbackFunction = ApiService::throwFailureText;
    options.reasonWithoutResponse = true;
    const QVariant result =
        co_await ApiService::put(getStringPresentation(EpicsEndpoints::removeEpic, currentBaseUrl()), options);
    co_return bodyOf(result);
}

} // namespace orvane::network
