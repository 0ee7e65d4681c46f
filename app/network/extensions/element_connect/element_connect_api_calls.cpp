#include "app/network/extensions/element_connect/element_connect_api_calls.h"

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/element_connect/element_connect_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QVariant elementConnectPassOn(const QVariant &value) { return value; }

} // namespace

json::JsonValue ElementConnectApiCalls::insightFieldsQuery(const QString &issueKey)
{
    const QString query =
        u"query fieldConfigurationQuery($issueKey: String) { issue(issueIdOrKey: $issueKey, latestVersion: true, "
        u"screen: \"view\") { fields { content key schema { type custom customId system renderer } autoCompleteUrl "
        u"allowedValues operations required editable title } } }"_s;
    json::ObjectWriter variables;
    variables.add("issueKey", issueKey);
    json::ObjectWriter body;
    body.add("query", query).add("variables", std::move(variables));
    return std::move(body).build();
}

QCoro::Task<QList<responses::configuration_model::ConfigurationModel>>
ElementConnectApiCalls::getConfiguration(QString fieldKeys)
{
    ElementConnectArgs args;
    args.nFieldKey = fieldKeys;
    GetOptions options;
    options.className = u"HandleFieldsScreen"_s;
    const QVariant result = co_await ApiService::get(
        getStringPresentation(ElementConnectEndpoints::getConfiguration, currentBaseUrl(), args), elementConnectPassOn, options);
    const auto body = mapping::routedBody(result);
    co_return body.node().items(
        [](const json::Node &item) { return responses::configuration_model::ConfigurationModel::fromJson(item); });
}

QCoro::Task<json::JsonValue> ElementConnectApiCalls::getOptions(json::JsonValue body, QString className)
{
    PostOptions options;
    options.className = className;
    const QVariant result = co_await ApiService::post(
        std::move(body), getStringPresentation(ElementConnectEndpoints::getOptions, currentBaseUrl()),
        [](const QVariant &) { return QVariant(QVariantMap{}); }, elementConnectPassOn, options);
    const auto reply = mapping::routedBody(result);
    reply.node().expect(json::Kind::Object);
    co_return reply;
}

QCoro::Task<std::optional<ApiResponse>> ElementConnectApiCalls::getInsightFieldsData(QString issueKey)
{
    PostOptions options;
    options.className = u"ParseIssuesValues"_s;
    const QVariant result = co_await ApiService::post(
        insightFieldsQuery(issueKey), getStringPresentation(ElementConnectEndpoints::getInsightFieldsData, currentBaseUrl()),
        elementConnectPassOn, elementConnectPassOn, options);
    if (result.metaType() != QMetaType::fromType<ApiResponse>())
        co_return std::nullopt;
    co_return result.value<ApiResponse>();
}

QCoro::Task<Either<ErrorDataModel, responses::insight_details_response::InsightDetailsResponse>>
ElementConnectApiCalls::getInsightNew(QString objectKey)
{
    const auto account = CurrentAccount::get();
    if (account && account->isCloud)
        co_return Left(ErrorDataModel{500, kInsightNotOnCloud});
    ElementConnectArgs args;
    args.environmentType = EnvironmentType::dataCenter;
    args.insightKey = objectKey;
    using responses::insight_details_response::InsightDetailsResponse;
    auto call = ApiService::getRequest<InsightDetailsResponse>(
        getStringPresentation(ElementConnectEndpoints::getInsight, currentBaseUrl(), args),
        &InsightDetailsResponse::fromJson);
    co_return co_await std::move(call);
}

} // namespace orvane::network
