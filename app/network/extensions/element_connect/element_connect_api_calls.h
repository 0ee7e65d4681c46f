#pragma once

// Elements Connect field configuration and options, and the Insight (Assets)
// field data of an issue and the details of one object.

#include "app/core/either.h"
#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/data_models/error_data_model.h"
#include "app/network/responses/configuration_model.h"
#include "app/network/responses/insight_details_response.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

class ElementConnectApiCalls
{
public:
    // The message of getInsightNew on a Cloud account.
    static inline const QString kInsightNotOnCloud =
        QStringLiteral("Insight object details are not available on Cloud");

    // `fieldKeys` is "&fieldId=<id>" per Elements Connect field. One
    // configuration per element of the body's list; a failed request fails
    // the call (CallbackError).
    static QCoro::Task<QList<responses::configuration_model::ConfigurationModel>> getConfiguration(QString fieldKeys);
    // POST the field's option-request parameters; the reply's body (an
    // object). A failed request fails the call.
    static QCoro::Task<json::JsonValue> getOptions(json::JsonValue body, QString className);
    // POST the GraphQL field query for the issue; the reply whatever its status.
    static QCoro::Task<std::optional<ApiResponse>> getInsightFieldsData(QString issueKey);
    // Data Center: the object's details, or the error side (a body of another
    // shape included). Cloud needs a workspace id and object id the caller
    // does not have: the error side with kInsightNotOnCloud, no request.
    static QCoro::Task<Either<ErrorDataModel, responses::insight_details_response::InsightDetailsResponse>>
    getInsightNew(QString objectKey);

    // The GraphQL body of getInsightFieldsData.
    static json::JsonValue insightFieldsQuery(const QString &issueKey);
};

} // namespace orvane::network
