#pragma once

// Sprints of a scrum board: create, edit, start and delete, and moving issues
// into a sprint or back to the backlog. Dates travel as texts in the form the
// site's agile date parser reads, written in the C locale (English month names
// and AM/PM) whatever the user's locale.

#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

struct StartSprintResult {
    bool success = false; // the reply's status was 200 or 201
    ApiResponse response;
};

class SprintsApiCalls
{
public:
    // DELETE the sprint; true. A refusal fails with Jira's error text (its
    // "errorMessages" joined by ", ", else the body).
    static QCoro::Task<bool> deleteSprint(QString sprintId);

    // PUT the start; never fails on an error status (it is reported in
    // `success` with the reply), only when no reply arrives.
    static QCoro::Task<StartSprintResult> startSprint(QString sprintId, QString endDate, QString name,
                                                      QString startDate, QString boardId, QString goal);

    // PUT {"idOrKeys", "addToBacklog": true} or {"idOrKeys", "addToBacklog":
    // false, "sprintId"}; the reply's body. A refusal, or no answer, fails
    // with a CallbackError holding the reason in words.
    static QCoro::Task<std::optional<json::JsonValue>> setSprintValue(QList<QString> idOrKeys, QString sprintId,
                                                                      QString className, bool addToBacklog = false);
    static QCoro::Task<std::optional<json::JsonValue>> removeSprint(QList<QString> idOrKeys, QString className);

    // Creates a sprint on the board. The dates are ISO 8601 date-times (empty:
    // none). On Cloud the new sprint is then updated with the same values,
    // since Cloud ignores the dates of a create. true when the sprint was
    // created (and, on Cloud, updated); false when Cloud's answer named no new
    // sprint. A refusal of either fails the call with a CallbackError holding
    // the site's reason in words, as does a date that is not ISO 8601.
    static QCoro::Task<bool> setSprint(QString boardId, std::optional<QString> endDate, std::optional<QString> goal,
                                       std::optional<QString> name, std::optional<QString> startDate);

    // PUT the sprint's new values; true. A refusal fails with a CallbackError
    // holding the site's reason in words. On Cloud a date that
    // already holds "/" goes unchanged, an ISO date is converted, "None" or an
    // empty date is left out; on Data Center ISO dates are converted.
    static QCoro::Task<bool> updateSprint(QString sprintId, std::optional<QString> endDate,
                                          std::optional<QString> goal, std::optional<QString> name,
                                          std::optional<QString> startDate);

    // An ISO 8601 date-time in local time as "dd/MMM/yy h:mm AM" (seconds
    // dropped); absent when the text is not ISO 8601.
    static std::optional<QString> getFormattedDate(const QString &isoText);

    // The create-sprint date text: "d/MMM/yy h:mm AM" on Cloud,
    // "yyyy-MM-dd HH:mm" on Data Center.
    static QString dateToString(const QDateTime &dateTime, bool isCloud);
    // The reverse of dateToString: a text in the account's pattern as a local
    // date-time; absent for a text in any other form (two-digit years are
    // 2000 to 2099).
    static std::optional<QDateTime> parseDateTime(const QString &text, bool isCloud);
};

} // namespace orvane::network
