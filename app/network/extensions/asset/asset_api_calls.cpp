#include "app/network/extensions/asset/asset_api_calls.h"

#include "app/config_manager/deployment_values.h"
#include "app/network/app_service/active_account.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/application_logger.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/asset/asset_endpoints.h"
#include "app/network/extensions/call_mapping/call_mapping.h"

#include <QFileInfo>
#include <QDebug>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QCoro/QCoroNetworkReply>
#include <QRegularExpression>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

using namespace asset_management;

constexpr qint64 kResultsPerPage = 25;

// What the two mappings of one call learned; read after the family resolved.
template <class T>
struct CallState {
    std::optional<T> result;
    std::optional<ApiResponse> failedResponse;
    std::optional<QString> failureText;
};

// Reads the reply's JSON body; an empty body is JSON null. The node may be null.
template <class T>
using Parser = std::function<std::optional<T>(const json::Node &data)>;

bool isResponseFailure(int status)
{
    return status == 307 || status == 400 || status == 401 || status == 403 || status == 404 || status == 500;
}

QString communicationText(int status)
{
    return u"Error occurred while Communication with Server with StatusCode: "_s + QString::number(status);
}

// The failed reply's body as the error's text, its secret members masked.
QString responseFailureText(const ApiResponse &response)
{
    const QString body = response.toText();
    if (body.isEmpty())
        return u"status "_s + QString::number(response.statusCode);
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isRight()) {
        const json::JsonValue masked = ApplicationLogger::maskSecrets(parsed.rightValue());
        if (!(masked == parsed.rightValue()))
            return QString::fromUtf8(masked.serialize());
    }
    return body;
}

template <class T>
ResponseCallback onSuccessReading(std::shared_ptr<CallState<T>> state, Parser<T> parse)
{
    return [state, parse](const QVariant &value) -> QVariant {
        const auto response = mapping::responseIn(value);
        if (!response)
            throw CallbackError(u"Error "_s + valueText(value));
        const int status = response->statusCode;
        if (status != 200 && status != 201 && status != 204) {
            state->failureText = communicationText(status);
            throw CallbackError(*state->failureText);
        }
        json::JsonValue data;
        if (!response->body.trimmed().isEmpty())
            data = mapping::bodyJson(*response);
        state->result = parse(data.node());
        return mapping::filled();
    };
}

// Rethrows whatever it is given; the first failure is kept for the caller.
template <class T>
ResponseCallback onErrorRethrowing(std::shared_ptr<CallState<T>> state)
{
    return [state](const QVariant &value) -> QVariant {
        const bool first = !state->failedResponse && !state->failureText;
        if (const auto response = mapping::responseIn(value)) {
            if (isResponseFailure(response->statusCode)) {
                if (first)
                    state->failedResponse = *response;
                throw CallbackError(responseFailureText(*response));
            }
            if (first)
                state->failureText = communicationText(response->statusCode);
            throw CallbackError(communicationText(response->statusCode));
        }
        const QString text = valueText(value);
        if (first)
            state->failureText = text;
        throw CallbackError(text);
    };
}

template <class T>
[[noreturn]] void throwFailure(const CallState<T> &state, const QString &fallback)
{
    if (state.failedResponse)
        throw AssetApiError(responseFailureText(*state.failedResponse), state.failedResponse);
    throw AssetApiError(state.failureText.value_or(fallback));
}

template <class T>
QCoro::Task<std::optional<T>> assetGet(QString url, std::optional<QString> className, Parser<T> parse)
{
    auto state = std::make_shared<CallState<T>>();
    GetOptions options;
    options.className = std::move(className);
    options.onErrorCallbackFunction = onErrorRethrowing<T>(state);
    // No answer at all (no time, a dropped connection) fails the read with its
    // reason: an empty list would tell the site holds nothing.
    options.reasonWithoutResponse = true;
    ResponseCallback onSuccess = onSuccessReading<T>(state, std::move(parse));
    try {
        co_await ApiService::get(std::move(url), std::move(onSuccess), std::move(options));
    } catch (const CallbackError &e) {
        throwFailure(*state, e.text());
    }
    co_return std::move(state->result);
}

template <class T>
QCoro::Task<std::optional<T>> assetPost(json::JsonValue body, QString url, HeaderMap headers, Parser<T> parse,
                                        std::optional<QString> className = std::nullopt)
{
    auto state = std::make_shared<CallState<T>>();
    PostOptions options;
    options.className = std::move(className);
    options.headers = std::move(headers);
    ResponseCallback onError = onErrorRethrowing<T>(state);
    ResponseCallback onSuccess = onSuccessReading<T>(state, std::move(parse));
    try {
        co_await ApiService::post(std::move(body), std::move(url), std::move(onError), std::move(onSuccess),
                                  std::move(options));
    } catch (const CallbackError &e) {
        throwFailure(*state, e.text());
    }
    co_return std::move(state->result);
}

// The current account, when it may send Assets requests.
ActiveAccount assetsAccount()
{
    const auto account = CurrentAccount::get();
    if (!account)
        throw AssetApiError(AssetApiCalls::kNoAccountText);
    if (!account->isCloud)
        throw AssetApiError(AssetApiCalls::kNotCloudText);
    return *account;
}

QString assetUrl(AssetEndpoints value, const ActiveAccount &account, AssetEndpointArgs args)
{
    args.authenticationType = u"Cookie"_s;
    args.environmentType = environmentTypeFor(account.isCloud);
    return getStringRepresentation(value, account.baseUrl, args);
}

AssetEndpointArgs inWorkspace(const QString &workspaceId)
{
    AssetEndpointArgs args;
    args.workspaceId = workspaceId;
    return args;
}

HeaderMap crossSiteHeaders(const ActiveAccount &account)
{
    return {{u"Origin"_s, account.baseUrl}, {u"Sec-Fetch-Mode"_s, u"cors"_s}, {u"Sec-Fetch-Site"_s, u"cross-site"_s}};
}

// The cross-site headers go with the searches of a web-view sign-in only.
HeaderMap searchHeaders(const ActiveAccount &account, bool withAccept)
{
    HeaderMap headers;
    if (withAccept)
        headers.insert(u"Accept"_s, u"application/json"_s);
    if (account.isCloud && account.authenticationType == u"Cookie"_s)
        headers.insert(crossSiteHeaders(account));
    return headers;
}

template <class T, class Read>
Parser<QList<T>> valuesOf(Read read)
{
    return [read](const json::Node &data) -> std::optional<QList<T>> { return data.list("values", read); };
}

template <class T, class Read>
Parser<QList<T>> listBody(Read read)
{
    return [read](const json::Node &data) -> std::optional<QList<T>> {
        if (!data.isList())
            return std::nullopt;
        return data.items(read);
    };
}

std::optional<NavigationListResult> readNavigationList(const json::Node &data)
{
    if (data.isNull())
        return std::nullopt;
    NavigationListResult result;
    result.totalFilterCount = data.optInt("totalFilterCount");
    auto objects = data.optList("objectEntries", &AssetApiCalls::AssetObject::fromJson);
    if (!objects)
        return std::nullopt;
    result.objects = std::move(*objects);
    result.attributes = data.optList("objectTypeAttributes", &AssetApiCalls::ObjectSchemaAttribute::fromJson);
    return result;
}

QString lastOrderByOutsideQuotes(const QString &aql, qsizetype *at)
{
    static const QRegularExpression orderBy(u"\\border\\s+by\\b"_s, QRegularExpression::CaseInsensitiveOption);
    *at = -1;
    auto it = orderBy.globalMatch(aql);
    while (it.hasNext()) {
        const auto match = it.next();
        // Outside a quoted value when an even number of unescaped quotes precede it.
        int quotes = 0;
        for (qsizetype i = 0; i < match.capturedStart(); ++i) {
            if (aql[i] == u'\\') {
                ++i;
                continue;
            }
            if (aql[i] == u'"')
                ++quotes;
        }
        if (quotes % 2 == 0)
            *at = match.capturedStart();
    }
    return *at < 0 ? QString() : aql.mid(*at).trimmed();
}

} // namespace

json::JsonValue NavigationListFilter::toJson() const
{
    const auto texts = [](const QStringList &list) {
        return json::writeList(list, [](const QString &s) { return json::JsonValue::fromText(s); });
    };
    json::ObjectWriter o;
    o.add("selectedValues", texts(selectedValues));
    if (includeDisplayValues)
        o.add("selectedDisplayValues", texts(selectedDisplayValues));
    o.add("objectTypeAttributeId", objectTypeAttributeId);
    return std::move(o).build();
}

QString AssetApiCalls::objectsAqlQuery(const QString &aql, const std::optional<QString> &objectSchemaId)
{
    if (!objectSchemaId)
        return aql;
    const QString restriction = u"objectSchemaId = "_s + *objectSchemaId;
    if (aql.trimmed().isEmpty())
        return restriction;
    qsizetype at = -1;
    const QString orderBy = lastOrderByOutsideQuotes(aql, &at);
    if (at < 0)
        return restriction + u" AND ("_s + aql + u')';
    const QString condition = aql.left(at).trimmed();
    if (condition.isEmpty())
        return restriction + u' ' + orderBy;
    return restriction + u" AND ("_s + condition + u") "_s + orderBy;
}

QCoro::Task<std::optional<json::JsonValue>> AssetApiCalls::getAssetsWorkspace()
{
    const ActiveAccount account = assetsAccount();
    const QString url = getStringRepresentation(AssetEndpoints::getWorkspace, account.baseUrl);
    Parser<json::JsonValue> parse = [](const json::Node &data) -> std::optional<json::JsonValue> {
        if (data.isNull())
            return std::nullopt;
        return data.toValue();
    };
    auto call = assetGet<json::JsonValue>(url, u"ObjectSchemasListBloc"_s, std::move(parse));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::ObjectSchema>>>
AssetApiCalls::getListOfObjectSchemas(QString className, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectSchema, account, inWorkspace(workspaceId));
    auto call = assetGet<QList<ObjectSchema>>(url, className, valuesOf<ObjectSchema>(&ObjectSchema::fromMap));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::SchemaObjecttype>>>
AssetApiCalls::getListOfObjecttypes(QString schemaId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.schemaId = schemaId;
    const QString url = assetUrl(AssetEndpoints::getObjectTypes, account, args);
    auto call = assetGet<QList<SchemaObjecttype>>(url, std::nullopt,
                                                         listBody<SchemaObjecttype>(&SchemaObjecttype::fromJson));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::SchemaObjecttype>>>
AssetApiCalls::getObjectTypesExecludesAbstracts(QString schemaId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.schemaId = schemaId;
    const QString url = assetUrl(AssetEndpoints::getObjectTypesExecludesAbstracts, account, args);
    auto call = assetGet<QList<SchemaObjecttype>>(url, std::nullopt,
                                                         listBody<SchemaObjecttype>(&SchemaObjecttype::fromJson));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::ObjectSchemaAttribute>>>
AssetApiCalls::getObjectTypeAttributesOnlyEditable(QString objectTypeId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.objectTypeId = objectTypeId;
    const QString url = assetUrl(AssetEndpoints::getOnlyEditableObjectTypeAttributes, account, args);
    auto call = assetGet<QList<ObjectSchemaAttribute>>(
        url, std::nullopt, listBody<ObjectSchemaAttribute>(&ObjectSchemaAttribute::fromJson));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::SchemaObjecttype>>>
AssetApiCalls::rapidSearchObjecttypes(QString query, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.query = query;
    const QString url = assetUrl(AssetEndpoints::rapidSearchObjectTypes, account, args);
    auto call = assetGet<QList<SchemaObjecttype>>(url, std::nullopt,
                                                         valuesOf<SchemaObjecttype>(&SchemaObjecttype::fromJson));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::AssetObject>>> AssetApiCalls::rapidSearchObjects(QString query,
                                                                                              QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.query = query;
    const QString url = assetUrl(AssetEndpoints::rapidSearchObjects, account, args);
    auto call = assetGet<QList<AssetObject>>(url, std::nullopt, valuesOf<AssetObject>(&AssetObject::fromJson));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::AttributeEntrie>>>
AssetApiCalls::getAttributeEntries(QString attributeId, QString objectTypeId, QString workspaceId,
                                   std::optional<QString> query)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getAttributeEntries, account, inWorkspace(workspaceId));
    json::ObjectWriter body;
    body.add("objectTypeId", objectTypeId)
        .add("objectTypeAttributeId", attributeId)
        .add("query", query.value_or(QString()));
    json::JsonValue bodyValue = std::move(body).build();
    Parser<QList<AttributeEntrie>> parse = [](const json::Node &data) -> std::optional<QList<AttributeEntrie>> {
        if (data.isNull())
            return std::nullopt;
        return data.optList("attributeValueEntries", &AttributeEntrie::fromJson);
    };
    auto call = assetPost<QList<AttributeEntrie>>(std::move(bodyValue), url, searchHeaders(account, false),
                                                         std::move(parse));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<NavigationListResult>>
AssetApiCalls::getObjectsByNavlist(QList<NavigationListFilter> filters, QString objectTypeId, qint64 page,
                                   QString workspaceId, std::optional<QString> objectSchemaId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectsByNavlist, account, inWorkspace(workspaceId));
    json::ObjectWriter body;
    body.add("filters", json::writeList(filters, [](const NavigationListFilter &f) { return f.toJson(); }))
        .add("page", page)
        .add("asc", qint64(1))
        .add("resultsPerPage", kResultsPerPage)
        .add("objectSchemaId", objectSchemaId)
        .add("objectTypeId", objectTypeId);
    json::JsonValue bodyValue = std::move(body).build();
    Parser<NavigationListResult> parse = &readNavigationList;
    QCoro::Task<std::optional<NavigationListResult>> call = assetPost<NavigationListResult>(
        std::move(bodyValue), url, searchHeaders(account, true), std::move(parse), u"ObjectsListBloc"_s);
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<NavigationListResult>>
AssetApiCalls::getObjectsByAqlNavlist(QString qlQuery, QString objectSchemaId, QString objectTypeId, qint64 page,
                                      QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectsByAqlNavlist, account, inWorkspace(workspaceId));
    json::ObjectWriter body;
    body.add("qlQuery", qlQuery)
        .add("resultsPerPage", kResultsPerPage)
        .add("objectSchemaId", objectSchemaId)
        .add("objectTypeId", objectTypeId)
        .add("page", page);
    json::JsonValue bodyValue = std::move(body).build();
    Parser<NavigationListResult> parse = &readNavigationList;
    QCoro::Task<std::optional<NavigationListResult>> call = assetPost<NavigationListResult>(
        std::move(bodyValue), url, searchHeaders(account, true), std::move(parse));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::AssetObject>>>
AssetApiCalls::getObjectsByAql(QString aql, std::optional<QString> objectSchemaId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectsByAql, account, inWorkspace(workspaceId));
    json::ObjectWriter body;
    body.add("qlQuery", objectsAqlQuery(aql, objectSchemaId));
    json::JsonValue bodyValue = std::move(body).build();
    Parser<QList<AssetObject>> parse = [](const json::Node &data) -> std::optional<QList<AssetObject>> {
        if (data.isNull())
            return std::nullopt;
        return data.optList("values", &AssetObject::fromJson);
    };
    auto call = assetPost<QList<AssetObject>>(std::move(bodyValue), url, searchHeaders(account, true),
                                                     std::move(parse));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<AssetApiCalls::CommentActivity>>
AssetApiCalls::addCommentToObject(json::JsonValue body, QString objectId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::addCommentToObject, account, inWorkspace(workspaceId));
    json::ObjectWriter comment;
    comment.add("role", qint64(0)).add("objectId", objectId).add("body", body);
    json::JsonValue bodyValue = std::move(comment).build();
    Parser<CommentActivity> parse = [](const json::Node &data) -> std::optional<CommentActivity> {
        if (data.isNull())
            return std::nullopt;
        return CommentActivity::fromJson(data);
    };
    auto call = assetPost<CommentActivity>(std::move(bodyValue), url, crossSiteHeaders(account),
                                                  std::move(parse));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<AssetApiCalls::ObjectActivity>>
AssetApiCalls::getAssetActivity(QString workspaceId, QString objectId, qint64 startAt)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.objectId = objectId;
    args.startAt = startAt;
    const QString url = assetUrl(AssetEndpoints::getAssetActivity, account, args);
    Parser<ObjectActivity> parse = [](const json::Node &data) -> std::optional<ObjectActivity> {
        if (data.isNull())
            return std::nullopt;
        return ObjectActivity::fromJson(data);
    };
    auto call = assetGet<ObjectActivity>(url, std::nullopt, std::move(parse));
    co_return co_await std::move(call);
}

namespace {

Parser<ApiResponse> theReply()
{
    return [](const json::Node &) -> std::optional<ApiResponse> { return std::nullopt; };
}

// Create and edit keep the reply itself: the success mapping stores it.
ResponseCallback keepingReply(std::shared_ptr<CallState<ApiResponse>> state)
{
    const ResponseCallback check = onSuccessReading<ApiResponse>(state, theReply());
    return [state, check](const QVariant &value) -> QVariant {
        check(value);
        state->result = mapping::responseIn(value);
        return mapping::filled();
    };
}

} // namespace

QCoro::Task<ApiResponse> AssetApiCalls::createObject(json::JsonValue body, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::createObject, account, inWorkspace(workspaceId));
    auto state = std::make_shared<CallState<ApiResponse>>();
    PostOptions options;
    options.headers = crossSiteHeaders(account);
    ResponseCallback onError = onErrorRethrowing<ApiResponse>(state);
    ResponseCallback onSuccess = keepingReply(state);
    try {
        co_await ApiService::post(std::move(body), url, std::move(onError), std::move(onSuccess), std::move(options));
    } catch (const CallbackError &e) {
        throwFailure(*state, e.text());
    }
    if (!state->result)
        throw AssetApiError(u"No reply"_s);
    co_return std::move(*state->result);
}

QCoro::Task<ApiResponse> AssetApiCalls::editObject(QString objectId, json::JsonValue body, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.objectId = objectId;
    const QString url = assetUrl(AssetEndpoints::editObject, account, args);
    auto state = std::make_shared<CallState<ApiResponse>>();
    PutOptions options;
    options.data = std::move(body);
    options.headers = crossSiteHeaders(account);
    options.reasonWithoutResponse = true;
    options.onErrorCallbackFunction = onErrorRethrowing<ApiResponse>(state);
    options.onSuccessCallbackFunction = keepingReply(state);
    try {
        co_await ApiService::put(url, std::move(options));
    } catch (const CallbackError &e) {
        throwFailure(*state, e.text());
    }
    if (!state->result)
        throw AssetApiError(u"No reply"_s);
    co_return std::move(*state->result);
}

// ---- the object page: details, references, connected issues, media ----

namespace {

// Reads a JSON list body item by item; an empty body gives nothing.
template <class T, class Read>
Parser<QList<T>> strictListBody(Read read)
{
    return [read](const json::Node &data) -> std::optional<QList<T>> {
        if (data.isNull())
            return std::nullopt;
        return data.items(read);
    };
}

AssetEndpointArgs forObject(const QString &workspaceId, const QString &objectId)
{
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.objectId = objectId;
    return args;
}

HeaderMap acceptJson() { return {{u"Accept"_s, u"application/json"_s}}; }

} // namespace

std::optional<QString> AssetApiCalls::inboundReferencesQuery(const QString &objectKey, const QString &objectTypeId)
{
    static const QRegularExpression key(u"^[A-Za-z0-9]+-[0-9]+$"_s);
    static const QRegularExpression id(u"^[0-9]+$"_s);
    if (!key.match(objectKey).hasMatch() || !id.match(objectTypeId).hasMatch())
        return std::nullopt;
    return u"object HAVING outR(Key = "_s + objectKey + u") AND objectTypeId = "_s + objectTypeId;
}

QCoro::Task<std::optional<AssetApiCalls::ObjectDetails>> AssetApiCalls::getAssetDetails(QString workspaceId,
                                                                                        QString objectId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getAssetDetails, account, forObject(workspaceId, objectId));
    Parser<ObjectDetails> parse = [](const json::Node &data) -> std::optional<ObjectDetails> {
        if (data.isNull())
            return std::nullopt;
        return ObjectDetails::fromJson(data);
    };
    auto call = assetGet<ObjectDetails>(url, std::nullopt, std::move(parse));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::ObjectReferenceInfo>>>
AssetApiCalls::objectReferenceInfo(QString objectId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectReferenceInfo, account, forObject(workspaceId, objectId));
    auto state = std::make_shared<CallState<QList<ObjectReferenceInfo>>>();
    GetOptions options;
    options.headers = acceptJson();
    options.reasonWithoutResponse = true;
    options.onErrorCallbackFunction = onErrorRethrowing<QList<ObjectReferenceInfo>>(state);
    ResponseCallback onSuccess = onSuccessReading<QList<ObjectReferenceInfo>>(
        state, strictListBody<ObjectReferenceInfo>(&ObjectReferenceInfo::fromJson));
    try {
        co_await ApiService::get(url, std::move(onSuccess), std::move(options));
    } catch (const CallbackError &e) {
        throwFailure(*state, e.text());
    }
    co_return std::move(state->result);
}

QCoro::Task<std::optional<QList<AssetApiCalls::AssetObject>>>
AssetApiCalls::getInboundReferencesObjects(QString objectKey, QString objectTypeId, QString workspaceId)
{
    const std::optional<QString> query = inboundReferencesQuery(objectKey, objectTypeId);
    if (!query)
        throw AssetApiError(u"Not an Assets object key and object type id: "_s + objectKey + u", "_s + objectTypeId);
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getInboundReferencesObjects, account, inWorkspace(workspaceId));
    json::ObjectWriter body;
    body.add("qlQuery", *query);
    json::JsonValue bodyValue = std::move(body).build();
    Parser<QList<AssetObject>> parse = [](const json::Node &data) -> std::optional<QList<AssetObject>> {
        if (data.isNull())
            return std::nullopt;
        return data.optList("values", &AssetObject::fromJson);
    };
    auto call = assetPost<QList<AssetObject>>(std::move(bodyValue), url, acceptJson(), std::move(parse),
                                              u"ObjectDetailsBloc"_s);
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<AssetApiCalls::ConnectedTicket>>>
AssetApiCalls::getObjectConnectedTickets(QString workspaceId, QString objectId)
{
    const ActiveAccount account = assetsAccount();
    const QString url =
        assetUrl(AssetEndpoints::getObjectConnectedTickets, account, forObject(workspaceId, objectId));
    Parser<QList<ConnectedTicket>> parse = [](const json::Node &data) -> std::optional<QList<ConnectedTicket>> {
        if (data.isNull())
            return std::nullopt;
        return data.list("tickets", &ConnectedTicket::fromJson);
    };
    auto call = assetGet<QList<ConnectedTicket>>(url, std::nullopt, std::move(parse));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<AssetApiCalls::ObjectMediaCredentials>>
AssetApiCalls::getObjectJWTToken(QString objectId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectJWT, account, forObject(workspaceId, objectId));
    Parser<ObjectMediaCredentials> parse = [](const json::Node &data) -> std::optional<ObjectMediaCredentials> {
        if (data.isNull())
            return std::nullopt;
        return ObjectMediaCredentials::fromJson(data);
    };
    auto call = assetGet<ObjectMediaCredentials>(url, std::nullopt, std::move(parse));
    try {
        co_return co_await std::move(call);
    } catch (const AssetApiError &e) {
        // An error status means no credentials; other failures stay failures.
        if (!e.response())
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<AssetApiCalls::AssetAttachments>>>
AssetApiCalls::getObjectAttachments(QString objectId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectAttachments, account, forObject(workspaceId, objectId));
    auto call = assetGet<QList<AssetAttachments>>(url, std::nullopt,
                                                  strictListBody<AssetAttachments>(&AssetAttachments::fromJson));
    try {
        co_return co_await std::move(call);
    } catch (const AssetApiError &e) {
        if (const auto status = e.statusCode())
            qWarning().noquote() << "ERROR LOADING Object Attachments :" << *status;
        throw;
    }
}

// ---- the object's attachments on the media store ----

namespace {

HeaderMap mediaHeaders(const AssetApiCalls::MediaAccess &access)
{
    return {{u"Authorization"_s, u"Bearer "_s + access.token}, {u"X-Client-Id"_s, access.clientId}};
}

QString originOf(const QUrl &url)
{
    return url.scheme().toLower() + u"://"_s + url.host().toLower() + u':' +
           QString::number(url.port(url.scheme() == u"https"_s ? 443 : 80));
}

} // namespace

QString AssetApiCalls::mediaStoreBase(const std::optional<QString> &mediaBaseUrl)
{
    const QString fallback = deployment::kMediaApiOrigin.toString();
    if (!mediaBaseUrl || mediaBaseUrl->trimmed().isEmpty())
        return fallback;
    const QUrl url(mediaBaseUrl->trimmed());
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return fallback;
    const auto account = CurrentAccount::get();
    const bool ownSite = account && originOf(url) == originOf(QUrl(account->baseUrl));
    if (url.scheme() != u"https"_s && !ownSite)
        return fallback; // the token never travels in clear to another host
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QCoro::Task<QString> AssetApiCalls::uploadMediaFile(QString filePath, MediaAccess access)
{
    AssetEndpointArgs args;
    args.file = filePath;
    args.mediaBaseUrl = access.baseUrl;
    const QString url = getStringRepresentation(AssetEndpoints::uploadAssetAttachment, QString(), args);
    HeaderMap headers = mediaHeaders(access);
    headers.insert(u"Content-Type"_s, QMimeDatabase().mimeTypeForFile(filePath).name());
    UploadOptions options;
    options.isMultipart = false;
    options.sendLoginHeaders = false; // the site's credential never goes to the media store
    auto failure = std::make_shared<std::optional<QString>>();
    auto answer = std::make_shared<std::optional<QString>>();
    ApiService::Callback onError = [failure](const QVariant &value) -> QVariant {
        *failure = value.toString();
        return {};
    };
    ApiService::Callback onSuccess = [answer](const QVariant &value) -> QVariant {
        *answer = value.toString();
        return {};
    };
    co_await ApiService::upload(filePath, std::move(headers), std::move(onError), std::move(onSuccess), url, options);
    if (*failure)
        throw AssetApiError(failure->value().isEmpty() ? u"The media store refused the file"_s : failure->value());
    if (!*answer)
        throw AssetApiError(u"No reply"_s); // the file could not be read, or nothing came back
    const auto parsed = json::JsonValue::parse(answer->value().toUtf8());
    std::optional<QString> id;
    if (parsed.isRight() && parsed.rightValue().node().isObject()) {
        const json::Node root = parsed.rightValue().node();
        if (const auto data = root.optValue("data"); data && data->node().isObject())
            id = data->node().optText("id");
    }
    if (!id || id->isEmpty())
        throw AssetApiError(u"The media store named no file id"_s);
    co_return *id;
}

QCoro::Task<> AssetApiCalls::addObjectAttachment(QString objectId, QString workspaceId, QString mediaFileId,
                                                 QString fileName, QString contentType, qint64 size)
{
    const ActiveAccount account = assetsAccount();
    const QString url = assetUrl(AssetEndpoints::getObjectAttachments, account, forObject(workspaceId, objectId));
    json::ObjectWriter entry;
    entry.add("contentType", contentType).add("filename", fileName).add("mediaFileId", mediaFileId).add("size", size);
    json::ArrayWriter entries;
    entries.push(std::move(entry));
    json::ObjectWriter body;
    body.add("attachments", std::move(entries));
    Parser<bool> accepted = [](const json::Node &) -> std::optional<bool> { return true; };
    auto call = assetPost<bool>(std::move(body).build(), url, crossSiteHeaders(account), std::move(accepted));
    co_await std::move(call);
}

QCoro::Task<> AssetApiCalls::deleteAssetAttachment(QString attachmentId, QString workspaceId)
{
    const ActiveAccount account = assetsAccount();
    AssetEndpointArgs args = inWorkspace(workspaceId);
    args.attachmentId = attachmentId;
    const QString url = assetUrl(AssetEndpoints::deleteAssetAttachment, account, args);
    auto state = std::make_shared<CallState<ApiResponse>>();
    DeleteOptions options;
    options.reasonWithoutResponse = true;
    options.onErrorCallbackFunction = onErrorRethrowing<ApiResponse>(state);
    options.onSuccessCallbackFunction = keepingReply(state);
    try {
        co_await ApiService::del(url, std::move(options));
    } catch (const CallbackError &e) {
        throwFailure(*state, e.text());
    }
    if (!state->result)
        throw AssetApiError(state->failureText.value_or(u"No reply"_s));
}

QCoro::Task<Either<DownloadFailure, QString>> AssetApiCalls::downloadMediaFile(QString mediaId, MediaAccess access,
                                                                               QString target,
                                                                               FileDownload::Progress progress,
                                                                               std::shared_ptr<DownloadCancel> cancel)
{
    FileDownload::Request request;
    request.progress = std::move(progress);
    request.cancel = std::move(cancel);
    request.url = QUrl(access.baseUrl + u"/file/"_s + pathArg(mediaId) + u"/binary"_s);
    const QString store = originOf(request.url);
    request.headersFor = [access, store](const QUrl &hop) {
        return originOf(hop) == store ? mediaHeaders(access) : HeaderMap{};
    };
    request.folder = QFileInfo(target).absolutePath();
    request.place = [target](const FileDownload::Arrived &arrived) -> std::optional<QString> {
        if (!FileDownload::moveInto(arrived.partPath, target))
            return std::nullopt;
        return target;
    };
    auto run = FileDownload::run(std::move(request));
    co_return co_await std::move(run);
}

} // namespace orvane::network
