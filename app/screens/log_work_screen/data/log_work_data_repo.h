#pragma once

// The only part of the native log work that talks to Jira: reading an issue's
// time tracking and posting a worklog.

#include "app/core/either.h"
#include "app/network/data_models/error_data_model.h"
#include "app/network/worklog_responses/worklog_response.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// The right side of a call that yields nothing.
struct Done {
    friend bool operator==(Done, Done) { return true; }
};

class LogWorkDataRepo
{
public:
    LogWorkDataRepo() = default;
    virtual ~LogWorkDataRepo() = default;

    // The issue's "timetracking" through the JQL search (Cloud: POST
    // /rest/api/3/search/jql, Data Center: POST /rest/api/2/search). Status
    // 200 with the first issue's time tracking is the right side; any other
    // status, an empty result or a missing time tracking the left side.
    virtual QCoro::Task<Either<network::ErrorDataModel, models::TimeTracking>> getTimeTrackingData(QString issueKey);

    // POSTs a worklog (Cloud: /rest/api/3, the comment as a one-paragraph
    // document; Data Center: /rest/api/2, the comment as plain text). With
    // `adjust` the query sets the new remaining estimate. Only 201 is success.
    virtual QCoro::Task<Either<network::ErrorDataModel, Done>> logWork(std::optional<QString> comment, bool adjust,
                                                                       QString issueKey,
                                                                       std::optional<QString> newEstimate,
                                                                       QDateTime started, qint64 timeSpentSeconds);
};

} // namespace orvane
