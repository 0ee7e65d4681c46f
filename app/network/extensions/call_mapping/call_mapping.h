#pragma once

// Small pieces the area calls share when they use the callback request family
// of ApiService: a slot that a success mapping fills with a parsed value, the
// response or text a mapping was handed, and the body read as JSON.
//
// A mapping is a plain std::function (never a coroutine); the call awaits the
// family and then reads the slot.

#include "app/core/json/json.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/api_types.h"
#include "app/network/app_service/failure_words.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace orvane::network::mapping {

// Filled by a success mapping; read by the call after the family resolved.
template <class T>
using Slot = std::shared_ptr<std::optional<T>>;

template <class T>
Slot<T> makeSlot()
{
    return std::make_shared<std::optional<T>>();
}

// What a success mapping returns after filling its slot (any value will do;
// the family hands it back as the operation's result).
inline QVariant filled() { return QVariant(true); }

// The response a mapping was handed, absent for any other value.
using network::responseIn;

// A mapping that hands back what it was given (both sides of "the response itself").
ResponseCallback returnArgument();

// The body parsed as JSON; a body that is no JSON throws CallbackError naming the problem.
json::JsonValue bodyJson(const ApiResponse &response);

// The body of the response `value` holds, as JSON. Any other value throws
// CallbackError with "Error " and the value's text; a body that is no JSON
// throws it with the parse error's text.
json::JsonValue routedBody(const QVariant &value);

// The response the family resolved to, absent when it resolved to anything else.
inline std::optional<ApiResponse> resolvedResponse(const QVariant &value) { return responseIn(value); }

// Reads the body as JSON with `read(Node)`; JsonError escapes to the family.
template <class F>
auto readBody(const ApiResponse &response, F &&read)
{
    const json::JsonValue document = bodyJson(response);
    return std::forward<F>(read)(document.node());
}

// An error mapping that fails the call with the reason in words, the status
// of the answer and Jira's texts per field (failureError); when the family
// hands the mapping its own text once more, the same error goes on.
ResponseCallback failWithReason();

// A mapping that answers nothing (the call then resolves to nothing).
inline QVariant nothing(const QVariant &) { return QVariant(); }

// A success mapping that reads the response with `read` into `slot`. A read
// that throws hands the failure on to the error mapping, as any failing
// mapping does.
template <class T, class Read>
ResponseCallback fillWith(Slot<T> slot, Read read)
{
    return [slot, read](const QVariant &value) -> QVariant {
        const auto response = responseIn(value);
        if (!response)
            throw CallbackError(QStringLiteral("Error ") + valueText(value));
        *slot = read(*response);
        return filled();
    };
}

// GET through the callback family; the success mapping reads the body with
// `read`. Resolves to the read value, or nothing when the mappings gave none.
template <class T, class Read>
QCoro::Task<std::optional<T>> getParsed(QString url, std::optional<QString> className, Read read,
                                        ResponseCallback onError, HeaderMap headers = {})
{
    auto slot = makeSlot<T>();
    GetOptions options;
    options.className = std::move(className);
    options.onErrorCallbackFunction = std::move(onError);
    options.headers = std::move(headers);
    // No answer at all: the error mapping hears why (a mapping that throws
    // fails the call with it, one that answers leaves the slot empty).
    options.reasonWithoutResponse = true;
    co_await ApiService::get(std::move(url), fillWith<T>(slot, std::move(read)), std::move(options));
    co_return std::move(*slot);
}

// GET, PUT and DELETE whose two mappings both hand back the response: the
// call resolves to the response whatever its status, or to nothing when no
// response came.
QCoro::Task<std::optional<ApiResponse>> getResponse(QString url, std::optional<QString> className,
                                                    HeaderMap headers = {});
QCoro::Task<std::optional<ApiResponse>> putResponse(QString url, std::optional<QString> className,
                                                    RequestBody data = {});
QCoro::Task<std::optional<ApiResponse>> deleteResponse(QString url, std::optional<QString> className);
QCoro::Task<std::optional<ApiResponse>> postResponse(QString url, std::optional<QString> className, RequestBody body,
                                                     QString contentType = {});

} // namespace orvane::network::mapping
