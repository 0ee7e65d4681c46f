#pragma once

// Native (non-Tempo) work logs: one page of an issue's worklogs (platform API
// version 2, plain-text comments), one worklog, and an issue's time tracking.

#include "app/core/json/json_skipped.h"
#include "app/network/board_responses/field_io.h"

#include <QDate>

namespace orvane::models {

// One worklog. Its created, updated and started values are calendar days (the
// first ten characters of Jira's time stamp, so the server's offset never moves
// a worklog to another day); the full start stamp is kept beside the day so an
// edit can send the time of day back unchanged.
struct WorklogItem {
    std::optional<QString> self;
    // The author and the last editor: Jira user objects, kept as decoded ({}
    // when the body has none).
    json::JsonValue authorJson;
    json::JsonValue updateAuthorJson;
    std::optional<QString> comment;
    QDate created;
    QDate updated;
    QDate started;
    std::optional<QString> startedTimestamp; // "started" exactly as Jira sent it
    std::optional<QString> timeSpent;
    std::optional<qint64> timeSpentSeconds;
    std::optional<QString> id;
    std::optional<QString> issueId;

    // The day a worklog without a date falls on.
    static QDate defaultDay() { return QDate(2025, 1, 1); }

    static WorklogItem fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const WorklogItem &, const WorklogItem &) = default;
};

// One page of an issue's worklogs. A worklog that cannot be read is left out
// of `worklogs` and named in `skipped` (by its id), so the others still show.
struct WorkLog {
    std::optional<qint64> startAt;
    std::optional<qint64> maxResults;
    std::optional<qint64> total;
    QList<WorklogItem> worklogs; // empty when the page has none
    QList<json::SkippedItem> skipped;

    static WorkLog fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const WorkLog &, const WorkLog &) = default;
};

// An issue's estimates and time spent (the "timetracking" field value).
struct TimeTracking {
    std::optional<QString> originalEstimate;
    std::optional<QString> remainingEstimate;
    std::optional<QString> timeSpent;
    std::optional<qint64> timeSpentSeconds;
    std::optional<qint64> originalEstimateSeconds;
    std::optional<qint64> remainingEstimateSeconds;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("originalEstimate", s.originalEstimate);
        v("remainingEstimate", s.remainingEstimate);
        v("timeSpent", s.timeSpent);
        v("timeSpentSeconds", s.timeSpentSeconds);
        v("originalEstimateSeconds", s.originalEstimateSeconds);
        v("remainingEstimateSeconds", s.remainingEstimateSeconds);
    }

    static TimeTracking fromJson(const json::Node &node) { return field_io::readFields<TimeTracking>(node); }
    // Writes the estimates first, then the time spent.
    json::JsonValue toJson() const;
    friend bool operator==(const TimeTracking &, const TimeTracking &) = default;

    // The totals after a worklog was added: the original estimate stays, the
    // remaining estimate text is replaced only when one is given, the other
    // three values are taken as given.
    TimeTracking copyWith(const std::optional<QString> &newRemainingEstimate,
                          std::optional<qint64> newRemainingEstimateSeconds,
                          const std::optional<QString> &newTimeSpent,
                          std::optional<qint64> newTimeSpentSeconds) const;

    // For diagnostics: original, remaining, spent and spent seconds.
    QString toString() const;
};

} // namespace orvane::models
