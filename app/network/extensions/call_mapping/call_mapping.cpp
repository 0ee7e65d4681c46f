#include "app/network/extensions/call_mapping/call_mapping.h"

#include "app/network/app_service/failure_words.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network::mapping {

ResponseCallback failWithReason()
{
    auto first = std::make_shared<std::optional<CallbackError>>();
    return [first](const QVariant &value) -> QVariant {
        if (*first && value.typeId() == QMetaType::QString && value.toString() == (*first)->text())
            throw **first;
        *first = failureError(value);
        throw **first;
    };
}

ResponseCallback returnArgument()
{
    return [](const QVariant &v) { return v; };
}

json::JsonValue bodyJson(const ApiResponse &response)
{
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isLeft())
        throw CallbackError(u"response body is not JSON: "_s + parsed.leftValue().toString());
    return std::move(parsed).rightValue();
}

json::JsonValue routedBody(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        throw CallbackError(u"Error "_s + valueText(value));
    auto doc = json::JsonValue::parse(value.value<ApiResponse>().body);
    if (doc.isLeft())
        throw CallbackError(doc.leftValue().toString());
    return doc.rightValue();
}

QCoro::Task<std::optional<ApiResponse>> getResponse(QString url, std::optional<QString> className, HeaderMap headers)
{
    GetOptions options;
    options.className = std::move(className);
    options.onErrorCallbackFunction = returnArgument();
    options.headers = std::move(headers);
    co_return responseIn(co_await ApiService::get(std::move(url), returnArgument(), std::move(options)));
}

QCoro::Task<std::optional<ApiResponse>> putResponse(QString url, std::optional<QString> className, RequestBody data)
{
    PutOptions options;
    options.className = std::move(className);
    options.data = std::move(data);
    options.onErrorCallbackFunction = returnArgument();
    options.onSuccessCallbackFunction = returnArgument();
    co_return responseIn(co_await ApiService::put(std::move(url), std::move(options)));
}

QCoro::Task<std::optional<ApiResponse>> deleteResponse(QString url, std::optional<QString> className)
{
    DeleteOptions options;
    options.className = std::move(className);
    options.onErrorCallbackFunction = returnArgument();
    options.onSuccessCallbackFunction = returnArgument();
    co_return responseIn(co_await ApiService::del(std::move(url), std::move(options)));
}

QCoro::Task<std::optional<ApiResponse>> postResponse(QString url, std::optional<QString> className, RequestBody body,
                                                     QString contentType)
{
    PostOptions options;
    options.className = std::move(className);
    options.contentType = std::move(contentType);
    co_return responseIn(
        co_await ApiService::post(std::move(body), std::move(url), returnArgument(), returnArgument(), std::move(options)));
}

} // namespace orvane::network::mapping
