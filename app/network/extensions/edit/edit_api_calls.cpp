#include "app/network/extensions/edit/edit_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/edit/edit_endpoints.h"
#include "app/network/extensions/issues/issues_endpoints.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

using responses::create_field_order_response::ScreenFieldOrderResponse;

QCoro::Task<ScreenFieldOrderResponse> EditApiCalls::getEditIssueFieldsOrder(QString issueId, QString className)
{
    if (!isIssueKeyOrId(issueId))
        throw CallbackError(u"Invalid issue id: "_s + issueId);
    auto result = std::make_shared<std::optional<ScreenFieldOrderResponse>>();
    GetOptions o;
    o.className = className;
    o.onErrorCallbackFunction = &ApiService::throwFailureText;
    o.reasonWithoutResponse = true;
    auto onSuccess = [result](const QVariant &value) -> QVariant {
        if (value.metaType() != QMetaType::fromType<ApiResponse>())
            throw CallbackError(u"not a response: "_s + valueText(value));
        const auto read = json::parseWith(value.value<ApiResponse>().body, [](const json::Node &n) {
            n.expect(json::Kind::Object);
            return ScreenFieldOrderResponse::fromJson(n);
        });
        if (read.isLeft())
            throw CallbackError(read.leftValue().toString());
        *result = read.rightValue();
        return QVariant(true);
    };
    co_await ApiService::get(getStringPresentation(EditEndpoints::getEditIssueFieldsOrder, currentBaseUrl(), issueId),
                             onSuccess, o);
    if (!*result)
        throw CallbackError(u"SocketException: no response for the edit form of "_s + issueId);
    co_return **result;
}

} // namespace orvane::network
