#pragma once

// An issue's Jira worklogs: the history, and editing or deleting one worklog
// with the chosen estimate adjustment.

#include "app/core/either.h"
#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/data_models/error_data_model.h"
#include "app/network/extensions/worklogs/worklogs_endpoints.h"
#include "app/network/worklog_responses/worklog_response.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace orvane::network {

class WorklogApiCalls
{
public:
    // The issue's worklogs, or the error side.
    static QCoro::Task<Either<ErrorDataModel, models::WorkLog>> getIssueLogWorkHistory(QString issueKey);
    // DELETE with the estimate parameters; the reply's status (204 when
    // deleted). A failed request fails the call (CallbackError).
    static QCoro::Task<int> deleteLogWork(QString workLogId, QString issueKey, QString param);
    // PUT the body as JSON with the estimate parameters; the reply whatever
    // its status, nothing without one.
    static QCoro::Task<std::optional<ApiResponse>> updateLogWork(QString workLogId, QString issueKey, QString param,
                                                                 json::JsonValue body);
    // The same two calls with the parameters as name-value pairs.
    static QCoro::Task<int> deleteLogWork(QString workLogId, QString issueKey, EstimateParams params);
    static QCoro::Task<std::optional<ApiResponse>> updateLogWork(QString workLogId, QString issueKey,
                                                                 EstimateParams params, json::JsonValue body);
};

} // namespace orvane::network
