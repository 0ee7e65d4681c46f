#include "app/network/extensions/status/status_api_calls.h"

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/extensions/status/status_endpoints.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QCoro::Task<std::optional<std::variant<json::JsonValue, ApiResponse>>> StatusApiCalls::getStatusCategories()
{
    using Outcome = std::variant<json::JsonValue, ApiResponse>;
    const auto account = CurrentAccount::get();
    if (!account)
        throw CallbackError(u"No account is signed in"_s);
    auto outcome = std::make_shared<std::optional<Outcome>>();
    GetOptions o;
    o.onErrorCallbackFunction = [outcome](const QVariant &value) -> QVariant {
        if (value.metaType() == QMetaType::fromType<ApiResponse>())
            *outcome = Outcome(value.value<ApiResponse>());
        return QVariant();
    };
    auto onSuccess = [outcome](const QVariant &value) -> QVariant {
        if (value.metaType() != QMetaType::fromType<ApiResponse>())
            return QVariant();
        auto parsed = json::JsonValue::parse(value.value<ApiResponse>().body);
        if (parsed.isLeft())
            throw CallbackError(parsed.leftValue().toString());
        *outcome = Outcome(std::move(parsed).rightValue());
        return QVariant();
    };
    co_await ApiService::get(
        getStringPresentation(StatusEndpoints::getStatusCategories, account->baseUrl, environmentTypeFor(account->isCloud)),
        onSuccess, o);
    co_return *outcome;
}

} // namespace orvane::network
