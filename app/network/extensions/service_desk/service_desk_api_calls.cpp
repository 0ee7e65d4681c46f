#include "app/network/extensions/service_desk/service_desk_api_calls.h"

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/service_desk/service_desk_endpoints.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace sd = models::service_desk;

namespace {

bool accountIsCloud()
{
    const auto account = CurrentAccount::get();
    return account && account->isCloud;
}

QVariant serviceDeskPassOn(const QVariant &value) { return value; }

const HeaderMap kExperimental{{u"X-ExperimentalApi"_s, u"opt-in"_s}};

// A request-type page: the "values" of an object, or the items of a bare list.
QList<sd::RequestType> readRequestTypePage(const json::Node &node, bool isCloud)
{
    auto read = [isCloud](const json::Node &item) {
        item.expect(json::Kind::Object);
        return sd::RequestType::fromJson(item, isCloud);
    };
    if (node.isList())
        return node.items(read);
    node.expect(json::Kind::Object);
    return node.optList("values", read).value_or(QList<sd::RequestType>{});
}

json::JsonValue serviceDeskParsedBody(const ApiResponse &response)
{
    auto doc = json::JsonValue::parse(response.body);
    if (doc.isLeft())
        throw CallbackError(doc.leftValue().toString());
    return doc.rightValue();
}

ApiResponse serviceDeskResponseOrFail(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        throw CallbackError(u"Error "_s + valueText(value));
    return value.value<ApiResponse>();
}

// The service-desk API pages its lists ("start", "limit", "isLastPage");
// this many pages at most are read, so a site that never says "last" cannot
// keep a form waiting for ever.
constexpr int kServiceDeskMaxPages = 200;

// Every page's "values" of a Cloud service-desk list, read page by page
// until the site says the last one came; absent when a request failed or a
// page could not be read.
QCoro::Task<std::optional<QList<json::JsonValue>>> serviceDeskCloudAllValues(QString firstPageUrl, HeaderMap headers)
{
    QList<json::JsonValue> values;
    QString target = firstPageUrl;
    for (int page = 0; page < kServiceDeskMaxPages; ++page) {
        GetOptions options;
        options.className = u"CreateScreenBloc"_s;
        options.headers = headers;
        options.onErrorCallbackFunction = [](const QVariant &) { return QVariant(); };
        const QVariant result = co_await ApiService::get(target, serviceDeskPassOn, options);
        if (result.metaType() != QMetaType::fromType<ApiResponse>())
            co_return std::nullopt;
        qsizetype read = 0;
        bool last = true;
        qint64 start = 0;
        try {
            const auto body = serviceDeskParsedBody(result.value<ApiResponse>());
            const json::Node node = body.node();
            node.expect(json::Kind::Object);
            const QList<json::JsonValue> items = node.optList("values", [](const json::Node &item) {
                                                          item.expect(json::Kind::Object);
                                                          return item.toValue();
                                                      })
                                                     .value_or(QList<json::JsonValue>{});
            read = items.size();
            values.append(items);
            node.with("isLastPage", [&last](const json::Node &v) {
                if (v.isFlag())
                    last = v.toFlag();
            });
            node.with("start", [&start](const json::Node &v) {
                if (v.isInteger())
                    start = v.toInt();
            });
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
        if (last || read == 0)
            break;
        QUrl next(firstPageUrl);
        QUrlQuery query(next);
        query.removeAllQueryItems(u"start"_s);
        query.addQueryItem(u"start"_s, QString::number(start + read));
        next.setQuery(query);
        target = next.toString();
    }
    co_return values;
}

} // namespace

// ---- queues ----

ServiceDeskResult<sd::QueueCloudResponse> QueuesApiCalls::getCloudQueues(QString projectKey)
{
    co_return co_await ApiService::getRequest<sd::QueueCloudResponse>(
        getStringPresentation(QueuesEndpoints::getQueues, currentBaseUrl(), currentEnvironmentType(), projectKey),
        [](const json::Node &n) { return sd::QueueCloudResponse::fromJson(n); });
}

ServiceDeskResult<sd::QueueDCResponse> QueuesApiCalls::getDCQueues(QString projectKey)
{
    co_return co_await ApiService::getRequest<sd::QueueDCResponse>(
        getStringPresentation(QueuesEndpoints::getQueues, currentBaseUrl(), currentEnvironmentType(), projectKey),
        [](const json::Node &n) { return sd::QueueDCResponse::fromJson(n); });
}

ServiceDeskResult<sd::QueueCloudCountResponse> QueuesApiCalls::getCloudQueuesCount(QString projectKey,
                                                                                  QList<QString> queueIds)
{
    co_return co_await ApiService::postRequest<sd::QueueCloudCountResponse>(
        getStringPresentation(QueuesEndpoints::getCloudQueuesCount, currentBaseUrl(), currentEnvironmentType(),
                              projectKey),
        [](const json::JsonValue &v) { return sd::QueueCloudCountResponse::fromJson(v.node()); },
        json::writeList(queueIds, [](const QString &id) { return json::JsonValue::fromText(id); }));
}

ServiceDeskResult<sd::QueueDCCountResponse> QueuesApiCalls::getDCQueuesCount(QString projectKey)
{
    json::ObjectWriter body;
    body.add("projectKey", projectKey);
    co_return co_await ApiService::postRequest<sd::QueueDCCountResponse>(
        getStringPresentation(QueuesEndpoints::getDCQueuesCount, currentBaseUrl(), currentEnvironmentType(),
                              projectKey),
        [](const json::JsonValue &v) { return sd::QueueDCCountResponse::fromJson(v.node()); },
        std::move(body).build());
}

// ---- request types ----

ServiceDeskResult<sd::RequestTypesResponse> RequestTypesApiCalls::getDCRequestTypes(QString issueId)
{
    RequestTypesArgs args;
    args.environmentType = currentEnvironmentType();
    args.issueId = issueId;
    co_return co_await ApiService::getRequest<sd::RequestTypesResponse>(
        getStringPresentation(RequestTypesEndpoints::getRequestTypes, currentBaseUrl(), args),
        [](const json::Node &n) { return sd::RequestTypesResponse::fromJson(n, false); });
}

ServiceDeskResult<QList<sd::RequestType>> RequestTypesApiCalls::getCloudRequestTypesNew()
{
    const bool cloud = accountIsCloud();
    RequestTypesArgs args;
    args.environmentType = environmentTypeFor(cloud);
    HeaderMap headers;
    if (cloud)
        headers = kExperimental;
    const QString target = getStringPresentation(RequestTypesEndpoints::getRequestTypes, currentBaseUrl(), args);
    auto outcome = co_await ApiService::sendTwoSided(u"GET"_s, target, RequestBody{}, headers,
                                                     std::function<bool(int)>{}, QString());
    if (!outcome.response)
        co_return Left(ErrorDataModel{500, outcome.failureText});
    try {
        const auto body = serviceDeskParsedBody(*outcome.response);
        co_return Right(readRequestTypePage(body.node(), cloud));
    } catch (const json::JsonError &e) {
        co_return Left(ErrorDataModel{500, e.toString()});
    } catch (const CallbackError &e) {
        co_return Left(ErrorDataModel{500, e.text()});
    }
}

QCoro::Task<std::optional<QList<sd::RequestType>>> RequestTypesApiCalls::getCloudRequestTypes()
{
    const std::optional<QList<json::JsonValue>> values = co_await getCloudRequestTypeMaps();
    if (!values)
        co_return std::nullopt;
    QList<sd::RequestType> types;
    try {
        for (const json::JsonValue &value : *values)
            types.append(sd::RequestType::fromJson(value.node(), true));
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    co_return types;
}

QCoro::Task<std::optional<QList<json::JsonValue>>> RequestTypesApiCalls::getCloudRequestTypeMaps()
{
    co_return co_await serviceDeskCloudAllValues(
        getStringPresentation(RequestTypesEndpoints::getCloudRequestTypes, currentBaseUrl()), kExperimental);
}

QCoro::Task<std::optional<QList<RequestTypesApiCalls::ServiceDesk>>> RequestTypesApiCalls::getCloudServiceDesks()
{
    const std::optional<QList<json::JsonValue>> values = co_await serviceDeskCloudAllValues(
        getStringPresentation(RequestTypesEndpoints::getServiceDesks, currentBaseUrl()), HeaderMap{});
    if (!values)
        co_return std::nullopt;
    // Ids arrive as texts; a number is taken as well.
    auto idText = [](const json::Node &n, std::string_view key) {
        QString out;
        n.with(key, [&out](const json::Node &v) {
            if (v.isText())
                out = v.toText();
            else if (v.isInteger())
                out = QString::number(v.toInt());
        });
        return out;
    };
    QList<ServiceDesk> desks;
    for (const json::JsonValue &value : *values) {
        const json::Node item = value.node();
        desks.append(ServiceDesk{idText(item, "id"), idText(item, "projectId")});
    }
    co_return desks;
}

QCoro::Task<responses::create_meta_response::ScreenMetaResponse>
RequestTypesApiCalls::getRequestFields(QString projectKey, QString issueTypeId, QString serviceDeskId,
                                       QString requestTypeId)
{
    RequestTypesArgs args;
    args.serviceDeskId = serviceDeskId;
    args.requestTypeId = requestTypeId;
    GetOptions options;
    options.className = u"CreateScreenBloc"_s;
    options.onErrorCallbackFunction = ApiService::throwFailureText;
    options.reasonWithoutResponse = true;
    const QVariant result = co_await ApiService::get(
        getStringPresentation(RequestTypesEndpoints::getRequestTypeFields, currentBaseUrl(), args), serviceDeskPassOn, options);
    const auto body = serviceDeskParsedBody(serviceDeskResponseOrFail(result));
    co_return responses::create_meta_response::ScreenMetaResponse::fromRequestTypeFields(projectKey, issueTypeId,
                                                                                        body.node(), currentBaseUrl());
}

QCoro::Task<json::JsonValue> RequestTypesApiCalls::createRequest(json::JsonValue body)
{
    PostOptions options;
    options.className = u"CreateScreenBloc"_s;
    const QVariant result = co_await ApiService::post(
        std::move(body), getStringPresentation(RequestTypesEndpoints::createRequestType, currentBaseUrl()),
        ApiService::throwFailureText, serviceDeskPassOn, options);
    const ApiResponse response = serviceDeskResponseOrFail(result);
    if (response.statusCode != 200 && response.statusCode != 201)
        throw CallbackError(u"Error "_s + response.statusMessage + u" response : "_s + response.toText());
    co_return ApiService::bodyValue(response);
}

QCoro::Task<std::optional<json::JsonValue>> RequestTypesApiCalls::addRequestType(QString issueId,
                                                                                  QString requestTypeId,
                                                                                  QString className)
{
    RequestTypesArgs args;
    args.issueId = issueId;
    json::ObjectWriter body;
    body.add("rtId", requestTypeId);
    PostOptions options;
    options.className = className;
    options.headers = kExperimental;
    const QVariant result = co_await ApiService::post(
        std::move(body).build(), getStringPresentation(RequestTypesEndpoints::addRequestType, currentBaseUrl(), args),
        [](const QVariant &) { return QVariant(); },
        [](const QVariant &v) {
            if (v.metaType() != QMetaType::fromType<ApiResponse>())
                return QVariant();
            const int status = v.value<ApiResponse>().statusCode;
            return status >= 200 && status <= 299 ? v : QVariant();
        },
        options);
    if (result.metaType() != QMetaType::fromType<ApiResponse>())
        co_return std::nullopt;
    co_return ApiService::bodyValue(result.value<ApiResponse>());
}

ServiceDeskResult<sd::CustomerRequestType> RequestTypesApiCalls::setRequestTpeNew(QString issueId)
{
    RequestTypesArgs args;
    args.issueId = issueId;
    co_return co_await ApiService::postRequest<sd::CustomerRequestType>(
        getStringPresentation(RequestTypesEndpoints::addRequestType, currentBaseUrl(), args),
        [](const json::JsonValue &v) {
            v.node().expect(json::Kind::Object);
            return sd::CustomerRequestType::fromJson(v.node());
        });
}

ServiceDeskResult<sd::CustomerRequestType> RequestTypesApiCalls::setRequestTpeNew(QString issueId,
                                                                                QString requestTypeId)
{
    using Result = Either<ErrorDataModel, sd::CustomerRequestType>;
    RequestTypesArgs args;
    args.issueId = issueId;
    const QString url = getStringPresentation(RequestTypesEndpoints::addRequestType, currentBaseUrl(), args);
    json::ObjectWriter writer;
    writer.add("rtId", requestTypeId);
    const RequestBody body = std::move(writer).build();
    const std::function<bool(int)> accepted = [](int s) {
        return (s >= 200 && s <= 299) || s == 400 || s == 401 || s == 404;
    };
    const QString method = u"POST"_s;
    const QString contentType;
    ApiService::RawOutcome outcome = co_await ApiService::sendTwoSided(method, url, body, kExperimental, accepted,
                                                                       contentType);
    if (!outcome.response)
        co_return Result(Left(ErrorDataModel{500, outcome.failureText}));
    try {
        const int status = outcome.response->statusCode;
        if (status < 200 || status > 299)
            co_return Result(Left(ApiService::errorFromBody(*outcome.response)));
        const json::JsonValue value = ApiService::bodyValue(*outcome.response);
        value.node().expect(json::Kind::Object);
        co_return Result(Right(sd::CustomerRequestType::fromJson(value.node())));
    } catch (const std::exception &e) {
        co_return Result(Left(ErrorDataModel{500, QString::fromUtf8(e.what())}));
    }
}

// ---- SLAs and articles ----

ServiceDeskResult<sd::SlaResponse> SlasApiCalls::getSla(QString issueKey)
{
    co_return co_await ApiService::getRequest<sd::SlaResponse>(
        getStringPresentation(SlasEndpoints::getSlas, currentBaseUrl(), issueKey),
        [](const json::Node &n) { return sd::SlaResponse::fromJson(n); });
}

ServiceDeskResult<sd::RelatedArticlesResponse> RelatedArticlesApiCalls::getRelatedArticles(QString issueKey)
{
    co_return co_await ApiService::getRequest<sd::RelatedArticlesResponse>(
        getStringPresentation(RelatedArticlesEndpoints::getRelatedArticles, currentBaseUrl(), issueKey),
        [](const json::Node &n) { return sd::RelatedArticlesResponse::fromJson(n); });
}

} // namespace orvane::network
