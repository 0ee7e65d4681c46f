#include "app/network/extensions/jpd/jpd_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/issues/issues_endpoints.h"
#include "app/network/extensions/jpd/jpd_endpoints.h"
#include "app/network/extensions/jpd/jpd_graphql_documents.h"

#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

using responses::issue::Issue;
using responses::jpd_history_response::JPDHistoryResponse;
using responses::jpd_issue_details_response::JPDIssueDetailsResponse;
using responses::jpd_issue_insights::JPDIssueInsights;

namespace {

// Statuses whose reply the response router hands on to the call.
bool isRoutedStatus(int status)
{
    return status == 307 || status == 400 || status == 401 || status == 403 || status == 404 || status == 500;
}

bool isAcceptedStatus(int status) { return status == 200 || status == 201 || status == 204; }

QVariant responseValue(const ApiResponse &response) { return QVariant::fromValue(response); }

// Raw calls, error side: the routed replies, nothing for the rest.
QVariant rawOnError(const QVariant &value)
{
    const auto response = mapping::responseIn(value);
    if (!response || !isRoutedStatus(response->statusCode))
        return QVariant();
    return responseValue(*response);
}

// Raw calls, accepting side: accepted replies and the routed ones the error
// side handed on.
QVariant rawOnSuccess(const QVariant &value)
{
    const auto response = mapping::responseIn(value);
    if (!response || !(isAcceptedStatus(response->statusCode) || isRoutedStatus(response->statusCode)))
        return QVariant();
    return responseValue(*response);
}

// The create: every answer is handed on, so a refusal is told by its own
// status and text (a gateway's too), never as no connection.
QVariant anyAnswer(const QVariant &value)
{
    const auto response = mapping::responseIn(value);
    return response ? responseValue(*response) : QVariant();
}

// getJPDIssueDetails: only accepted replies.
QVariant acceptedResponse(const QVariant &value)
{
    const auto response = mapping::responseIn(value);
    if (!response || !isAcceptedStatus(response->statusCode))
        return QVariant();
    return responseValue(*response);
}

// Reads an accepted reply into the slot; a read that throws ends in nothing.
template <class T, class Read>
ResponseCallback readAccepted(mapping::Slot<T> slot, Read read)
{
    return [slot, read](const QVariant &value) -> QVariant {
        const auto response = mapping::responseIn(value);
        if (!response || !isAcceptedStatus(response->statusCode))
            return QVariant();
        *slot = read(*response);
        return mapping::filled();
    };
}

HeaderMap gatewayHeaders() { return {{u"X-Experimentalapi"_s, u"polaris-v0,Townsquare"_s}}; }

QString jpdUrl(JpdEndpoints endpoint, const std::optional<QString> &issueKey = std::nullopt,
            std::optional<qint64> projectId = std::nullopt)
{
    return getStringPresentation(endpoint, currentBaseUrl(), issueKey, projectId);
}

PostOptions postOptions(const QString &label, HeaderMap headers = {})
{
    PostOptions o;
    o.className = label;
    o.headers = std::move(headers);
    return o;
}

// {"operationName", "variables", "query"}.
json::JsonValue gatewayBody(const jpd_graphql::Document &document, json::ObjectWriter variables)
{
    json::ObjectWriter body;
    body.add("operationName", document.operationName);
    body.add("variables", std::move(variables));
    body.add("query", document.text);
    return std::move(body).build();
}

QCoro::Task<std::optional<ApiResponse>> postRaw(QString target, json::JsonValue body, PostOptions options)
{
    const QVariant result =
        co_await ApiService::post(std::move(body), std::move(target), &rawOnError, &rawOnSuccess, std::move(options));
    co_return mapping::responseIn(result);
}

QCoro::Task<std::optional<ApiResponse>> postGateway(JpdEndpoints endpoint, json::JsonValue body, QString label)
{
    co_return co_await postRaw(jpdUrl(endpoint), std::move(body), postOptions(label, gatewayHeaders()));
}

template <class T, class Read>
QCoro::Task<std::optional<T>> postParsed(QString target, json::JsonValue body, PostOptions options, Read read)
{
    auto slot = mapping::makeSlot<T>();
    co_await ApiService::post(std::move(body), std::move(target), &mapping::nothing, readAccepted<T>(slot, read),
                              std::move(options));
    co_return std::move(*slot);
}

QCoro::Task<std::optional<ApiResponse>> getRaw(QString target, QString label, ResponseCallback onSuccess,
                                               ResponseCallback onError)
{
    GetOptions o;
    o.className = std::move(label);
    o.onErrorCallbackFunction = std::move(onError);
    const QVariant result = co_await ApiService::get(std::move(target), std::move(onSuccess), std::move(o));
    co_return mapping::responseIn(result);
}

// The decoded body: JSON, else the text itself.
json::JsonValue decodedBody(const ApiResponse &response) { return ApiService::bodyValue(response); }

json::JsonValue issueIdentifierList(const QString &sitePrefix, qint64 ideaId)
{
    json::ArrayWriter containers;
    containers.push(jpd_graphql::ideaIdentifier(sitePrefix, QString::number(ideaId)));
    return std::move(containers).build();
}

json::JsonValue archiveBody(const jpd_graphql::Document &document, qint64 ideaId, const QString &sitePrefix,
                            qint64 projectId)
{
    json::ObjectWriter variables;
    variables.add("containers", issueIdentifierList(sitePrefix, ideaId));
    variables.add("project", jpd_graphql::projectIdentifier(sitePrefix, projectId));
    return gatewayBody(document, std::move(variables));
}

json::JsonValue emptyList() { return json::ArrayWriter().build(); }

} // namespace

json::JsonValue JpdApiCalls::newViewDefaults()
{
    json::ArrayWriter fields;
    fields.push(u"summary"_s).push(u"key"_s);
    json::ObjectWriter update;
    update.add("name", u"New View"_s);
    update.addNull("description");
    update.add("fields", std::move(fields));
    update.add("hidden", emptyList());
    update.addNull("groupBy");
    update.addNull("verticalGroupBy");
    update.add("groupValues", emptyList());
    update.add("verticalGroupValues", emptyList());
    update.add("hideEmptyGroups", false);
    update.add("hideEmptyColumns", false);
    update.add("filter", emptyList());
    update.add("sort", emptyList());
    update.add("fieldRollups", emptyList());
    update.add("tableColumnSizes", emptyList());
    update.add("enabledAutoSave", true);
    update.add("layoutType", u"DETAILED"_s);
    return std::move(update).build();
}

JpdApiCalls::Response JpdApiCalls::getJiraCloudInstanceTenantInfo()
{
    co_return co_await getRaw(jpdUrl(JpdEndpoints::getTenantInfo), u"getJiraCloudInstanceTenantInfo"_s, &rawOnSuccess,
                              &rawOnError);
}

JpdApiCalls::Response JpdApiCalls::getJiraPolarisProjectConfiguration(QString sitePrefix, qint64 projectId)
{
    const auto &document = jpd_graphql::projectConfiguration();
    json::ObjectWriter variables;
    variables.add("ari", jpd_graphql::projectIdentifier(sitePrefix, projectId));
    variables.add("isShareViewDialogEnabled", false);
    variables.add("skipDescription", false);
    // This operation writes its query before its variables.
    json::ObjectWriter body;
    body.add("operationName", document.operationName);
    body.add("query", document.text);
    body.add("variables", std::move(variables));
    co_return co_await postGateway(JpdEndpoints::getPolarisProjectConfiguration, std::move(body).build(),
                                   u"getJiraPolarisProjectConfiguration"_s);
}

JpdApiCalls::Response JpdApiCalls::getPolarisPlays(QString sitePrefix, qint64 projectId)
{
    json::ObjectWriter variables;
    variables.add("project", jpd_graphql::projectIdentifier(sitePrefix, projectId));
    co_return co_await postGateway(JpdEndpoints::getPolarisPlays,
                                   gatewayBody(jpd_graphql::plays(), std::move(variables)), u"getPolarisPlays"_s);
}

JpdApiCalls::Response JpdApiCalls::getPolarisInsightData(QString sitePrefix, qint64 projectId)
{
    json::ObjectWriter variables;
    variables.add("project", jpd_graphql::projectIdentifier(sitePrefix, projectId));
    co_return co_await postGateway(JpdEndpoints::getInsightData,
                                   gatewayBody(jpd_graphql::projectInsights(), std::move(variables)),
                                   u"getPolarisInsightData"_s);
}

QCoro::Task<std::optional<JPDIssueInsights>> JpdApiCalls::getIssueInsights(QString ideaId, QString sitePrefix,
                                                                           qint64 projectId)
{
    json::ObjectWriter variables;
    variables.add("project", jpd_graphql::projectIdentifier(sitePrefix, projectId));
    variables.add("container", jpd_graphql::ideaIdentifier(sitePrefix, ideaId));
    co_return co_await postParsed<JPDIssueInsights>(
        jpdUrl(JpdEndpoints::getIssueInsights), gatewayBody(jpd_graphql::ideaInsights(), std::move(variables)),
        postOptions(u"getIssueInsights"_s, gatewayHeaders()), [](const ApiResponse &r) {
            return mapping::readBody(r, [](const json::Node &n) { return JPDIssueInsights::fromJson(n); });
        });
}

QCoro::Task<std::optional<json::JsonValue>> JpdApiCalls::createJPDView(QString visualizationType, QString containerId)
{
    json::ObjectWriter variables;
    variables.add("projectAri", containerId);
    variables.add("type", visualizationType);
    variables.add("update", newViewDefaults());
    variables.add("isShareViewDialogEnabled", true);
    variables.add("skipDescription", false);
    co_return co_await postParsed<json::JsonValue>(
        jpdUrl(JpdEndpoints::createView), gatewayBody(jpd_graphql::createView(), std::move(variables)),
        postOptions(u"createJPDView"_s, gatewayHeaders()), &decodedBody);
}

QCoro::Task<std::optional<json::JsonValue>> JpdApiCalls::createJPDViewSet(QString containerId)
{
    json::ObjectWriter variables;
    variables.add("projectAri", containerId);
    variables.add("name", u"New Section"_s);
    co_return co_await postParsed<json::JsonValue>(
        jpdUrl(JpdEndpoints::createViewSet), gatewayBody(jpd_graphql::createViewSet(), std::move(variables)),
        postOptions(u"createJPDViewSet"_s, gatewayHeaders()), &decodedBody);
}

JpdApiCalls::Response JpdApiCalls::updateJPDView(json::JsonValue update, QString viewId)
{
    json::ObjectWriter variables;
    variables.add("id", viewId);
    variables.add("update", update);
    variables.add("isShareViewDialogEnabled", true);
    variables.add("skipDescription", false);
    co_return co_await postGateway(JpdEndpoints::updateView,
                                   gatewayBody(jpd_graphql::updateView(), std::move(variables)), u"updateJPDView"_s);
}

JpdApiCalls::Response JpdApiCalls::updateJPDViewSet(QString name, QString viewSetId)
{
    json::ObjectWriter variables;
    variables.add("viewSetId", viewSetId);
    variables.add("name", name);
    variables.add("isShareViewDialogEnabled", true);
    variables.add("skipDescription", false);
    co_return co_await postGateway(JpdEndpoints::updateViewSet,
                                   gatewayBody(jpd_graphql::updateViewSet(), std::move(variables)),
                                   u"updateJPDViewSet"_s);
}

JpdApiCalls::Response JpdApiCalls::archiveJPDIssue(qint64 ideaId, QString sitePrefix, qint64 projectId)
{
    co_return co_await postGateway(JpdEndpoints::archiveIdea,
                                   archiveBody(jpd_graphql::archiveIdeas(), ideaId, sitePrefix, projectId),
                                   u"archiveJPDIssue"_s);
}

JpdApiCalls::Response JpdApiCalls::unArchiveJPDIssue(qint64 ideaId, QString sitePrefix, qint64 projectId)
{
    co_return co_await postGateway(JpdEndpoints::unArchiveIdea,
                                   archiveBody(jpd_graphql::unarchiveIdeas(), ideaId, sitePrefix, projectId),
                                   u"unArchiveJPDIssue"_s);
}

JpdApiCalls::Response JpdApiCalls::getJiraProductDiscoveryIssues(qint64 projectId)
{
    json::ObjectWriter body;
    body.add("projectId", QString::number(projectId));
    co_return co_await postRaw(jpdUrl(JpdEndpoints::getIssues), std::move(body).build(),
                               postOptions(u"getJiraProductDiscoveryIssues"_s));
}

JpdApiCalls::Response JpdApiCalls::getProjectFields(qint64 projectId)
{
    co_return co_await getRaw(jpdUrl(JpdEndpoints::getProjectFields, std::nullopt, projectId), u"getProjectFields"_s,
                              &rawOnSuccess, &rawOnError);
}

JpdApiCalls::Response JpdApiCalls::getPolarisDeliveryData(qint64 projectId, std::optional<QStringList> issueIds)
{
    json::ObjectWriter body;
    body.add("projectId", projectId);
    if (issueIds) {
        json::ArrayWriter ids;
        for (const QString &id : std::as_const(*issueIds))
            ids.push(id);
        body.add("issueIds", std::move(ids));
    }
    body.add("type", issueIds ? u"default"_s : u"simple"_s);
    body.add("calculationMode", u"issue_count"_s);
    body.add("dateFieldConfigurations", emptyList());
    co_return co_await postRaw(jpdUrl(JpdEndpoints::getDeliveryData), std::move(body).build(),
                               postOptions(u"getPolarisDeliveryData"_s));
}

QCoro::Task<std::optional<JPDIssueDetailsResponse>> JpdApiCalls::getJPDIssue(QString ideaKey, qint64 projectId)
{
    json::ArrayWriter fields;
    fields.push(u"description"_s).push(u"comment"_s).push(u"issuelinks"_s);
    json::ObjectWriter body;
    body.add("projectId", projectId);
    body.add("issueIdOrKey", ideaKey);
    body.add("fields", std::move(fields));
    body.add("includeAllFields", false);
    body.add("includeProjectData", true);
    co_return co_await postParsed<JPDIssueDetailsResponse>(
        jpdUrl(JpdEndpoints::getIssueDetails), std::move(body).build(), postOptions(u"getJPDIssue"_s),
        [](const ApiResponse &r) {
            return mapping::readBody(r, [](const json::Node &n) { return JPDIssueDetailsResponse::fromJson(n); });
        });
}

QCoro::Task<std::optional<JPDHistoryResponse>> JpdApiCalls::getJPDIssueHistory(QString ideaKey)
{
    json::ObjectWriter variables;
    variables.add("issueKey", ideaKey);
    variables.add("startAt", 0);
    variables.add("maxResults", 100);
    variables.add("orderBy", u"-created"_s);
    json::ObjectWriter body;
    body.add("query", jpd_graphql::issueHistory());
    body.add("variables", std::move(variables));
    co_return co_await postParsed<JPDHistoryResponse>(
        jpdUrl(JpdEndpoints::getIssueHistory), std::move(body).build(), postOptions(u"getJPDIssueHistory"_s),
        [](const ApiResponse &r) {
            return mapping::readBody(r, [](const json::Node &n) { return JPDHistoryResponse::fromJson(n); });
        });
}

JpdApiCalls::Response JpdApiCalls::getJPDIssueDetails(QString issueKey, QString logLabel)
{
    if (!isIssueKeyOrId(issueKey))
        co_return std::nullopt;
    co_return co_await getRaw(jpdUrl(JpdEndpoints::getJPDIssueDetails, issueKey), std::move(logLabel),
                              &acceptedResponse, &mapping::nothing);
}

QCoro::Task<std::optional<Issue>> JpdApiCalls::getJPDTicket(QString issueKey)
{
    if (!isIssueKeyOrId(issueKey))
        co_return std::nullopt;
    auto slot = mapping::makeSlot<Issue>();
    GetOptions o;
    o.className = u"getJPDTicket"_s;
    o.onErrorCallbackFunction = &mapping::nothing;
    const auto read = [](const ApiResponse &r) {
        return mapping::readBody(r, [](const json::Node &n) {
            n.expect(json::Kind::Object);
            return Issue::fromJson(n);
        });
    };
    co_await ApiService::get(jpdUrl(JpdEndpoints::getIssue, issueKey), readAccepted<Issue>(slot, read), std::move(o));
    co_return std::move(*slot);
}

JpdApiCalls::Response JpdApiCalls::createNewJPDIdea(qint64 issueTypeId, qint64 projectId, QString summary)
{
    json::ObjectWriter issueType;
    issueType.add("id", issueTypeId);
    json::ObjectWriter project;
    project.add("id", QString::number(projectId));
    json::ObjectWriter fields;
    fields.add("issuetype", std::move(issueType));
    fields.add("project", std::move(project));
    fields.add("summary", summary);
    json::ObjectWriter body;
    body.add("fields", std::move(fields));
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto pending = ApiService::post(std::move(body).build(), jpdUrl(JpdEndpoints::createIdea), &anyAnswer, &anyAnswer,
                                    postOptions(u"createNewJPDIdea"_s));
    const QVariant result = co_await std::move(pending);
    co_return mapping::responseIn(result);
}

} // namespace orvane::network
