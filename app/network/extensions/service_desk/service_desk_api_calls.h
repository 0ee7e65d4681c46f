#pragma once

// Jira Service Management: a service desk's queues and their counts, request
// types and their fields, creating a customer request, an issue's SLAs and
// related knowledge-base articles.

#include "app/core/either.h"
#include "app/core/json/json.h"
#include "app/network/data_models/error_data_model.h"
#include "app/network/responses/create_meta_response.h"
#include "app/network/service_desk_responses/queue_response.h"
#include "app/network/service_desk_responses/related_article_response.h"
#include "app/network/service_desk_responses/request_type_response.h"
#include "app/network/service_desk_responses/sla_response.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

template <class T>
using ServiceDeskResult = QCoro::Task<Either<ErrorDataModel, T>>;

class QueuesApiCalls
{
public:
    static ServiceDeskResult<models::service_desk::QueueCloudResponse> getCloudQueues(QString projectKey);
    static ServiceDeskResult<models::service_desk::QueueDCResponse> getDCQueues(QString projectKey);
    // POST the queue ids as a bare JSON list.
    static ServiceDeskResult<models::service_desk::QueueCloudCountResponse>
    getCloudQueuesCount(QString projectKey, QList<QString> queueIds);
    // POST {"projectKey": key}.
    static ServiceDeskResult<models::service_desk::QueueDCCountResponse> getDCQueuesCount(QString projectKey);
};

class RequestTypesApiCalls
{
public:
    using RequestType = models::service_desk::RequestType;

    // Data Center: the request types an issue can be switched to.
    static ServiceDeskResult<models::service_desk::RequestTypesResponse> getDCRequestTypes(QString issueId);
    // Cloud: the request types of the page's "values" (ids sent as texts), with
    // "X-ExperimentalApi: opt-in".
    static ServiceDeskResult<QList<RequestType>> getCloudRequestTypesNew();
    // The page's "values"; nothing when the request fails.
    static QCoro::Task<std::optional<QList<RequestType>>> getCloudRequestTypes();
    // The same page's "values" as the server sent them; nothing when the request fails.
    static QCoro::Task<std::optional<QList<json::JsonValue>>> getCloudRequestTypeMaps();
    // Cloud: the service desks of the first page, each its id and its
    // project's id; nothing when the request fails.
    struct ServiceDesk {
        QString id;
        QString projectId;
        bool operator==(const ServiceDesk &) const = default;
    };
    static QCoro::Task<std::optional<QList<ServiceDesk>>> getCloudServiceDesks();
    // The request type's fields as create metadata (the "raise on behalf of"
    // field first when allowed). A failed request fails with its text.
    static QCoro::Task<responses::create_meta_response::ScreenMetaResponse>
    getRequestFields(QString projectKey, QString issueTypeId, QString serviceDeskId, QString requestTypeId);
    // POST the request; its body for 200 and 201, otherwise fails with
    // "Error <status message> response : <body>".
    static QCoro::Task<json::JsonValue> createRequest(json::JsonValue body);
    // POST {"rtId"} with "X-ExperimentalApi: opt-in"; the reply's body,
    // nothing on failure.
    static QCoro::Task<std::optional<json::JsonValue>> addRequestType(QString issueId, QString requestTypeId,
                                                                      QString className);
    // POST without a body; the issue's new customer request type.
    static ServiceDeskResult<models::service_desk::CustomerRequestType> setRequestTpeNew(QString issueId);
    // POST {"rtId": the request type's id} with "X-ExperimentalApi: opt-in":
    // the issue's new customer request type. 400, 401 and 404 give Jira's
    // error; any other failure (500, its text).
    static ServiceDeskResult<models::service_desk::CustomerRequestType> setRequestTpeNew(QString issueId,
                                                                                       QString requestTypeId);
};

class SlasApiCalls
{
public:
    static ServiceDeskResult<models::service_desk::SlaResponse> getSla(QString issueKey);
};

class RelatedArticlesApiCalls
{
public:
    static ServiceDeskResult<models::service_desk::RelatedArticlesResponse> getRelatedArticles(QString issueKey);
};

} // namespace orvane::network
