#include "app/network/extensions/server_info/server_info_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/server_info/server_info_endpoints.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QCoro::Task<std::optional<QList<qint64>>> ServerInfoApiCalls::getJiraVersion(QString className)
{
    auto version = std::make_shared<std::optional<QList<qint64>>>();
    GetOptions o;
    o.className = className;
    o.onErrorCallbackFunction = &ApiService::throwFailureText;
    auto onSuccess = [version](const QVariant &value) -> QVariant {
        if (value.metaType() != QMetaType::fromType<ApiResponse>())
            return QVariant();
        const auto read = json::parseWith(value.value<ApiResponse>().body, [](const json::Node &n) {
            n.expect(json::Kind::Object);
            return n.optList("versionNumbers", [](const json::Node &v) { return v.toInt(); });
        });
        if (read.isLeft())
            throw CallbackError(read.leftValue().toString());
        *version = read.rightValue();
        return QVariant();
    };
    co_await ApiService::get(getStringPresentation(ServerInfoEndpoints::getJiraVersion, currentBaseUrl()), onSuccess, o);
    co_return *version;
}

} // namespace orvane::network
