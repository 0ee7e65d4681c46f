#pragma once

// Tempo worklogs, plans, allocations, reviewers and timesheet days. One class
// reads both the Tempo Cloud (REST version 4) and the Server / Data Center
// shape: each member tries the Cloud key and the Server key in a fixed order,
// and where the shapes differ by structure the account kind decides. A few
// readers also take a Jira issue (an object with "fields") in place of Tempo's
// own issue object.

#include "app/network/board_responses/field_io.h"

#include <utility>

namespace orvane::models::tempo {

// What the readers and writers need of the current account.
struct TempoAccount {
    bool isCloud = false;
    QString baseUrl;   // the site's base URL, no trailing slash
    QString accountId; // the Atlassian account id (Cloud)
};

struct TempoLocation {
    std::optional<QString> name;
    std::optional<qint64> id;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("name", s.name);
        v("id", s.id);
    }
    ORVANE_FIELD_MODEL(TempoLocation)
};

// The issue of a Tempo worklog.
struct TempoIssue {
    std::optional<qint64> estimatedRemainingSeconds;
    std::optional<qint64> originalEstimateSeconds;
    std::optional<RawObject> issueType; // {"issueType", "iconUrl"} or Tempo's object
    std::optional<qint64> projectId;
    std::optional<QString> projectKey;
    std::optional<QString> summary;
    std::optional<QString> reporterKey;
    std::optional<QString> issueStatus;
    std::optional<QString> key;
    std::optional<qint64> id;

    // Never fails: an object that does not fit gives an empty issue.
    static TempoIssue fromJson(const json::Node &node, const std::optional<TempoAccount> &account);
    json::JsonValue toJson() const;
    bool isEmpty() const { return *this == TempoIssue{}; }
    friend bool operator==(const TempoIssue &, const TempoIssue &) = default;
};

// One Tempo worklog.
struct TempoWorkLog {
    std::optional<qint64> billableSeconds;
    std::optional<QString> timeSpent;
    std::optional<qint64> timeSpentSeconds;
    std::optional<TempoIssue> issue; // replaced by the timesheet screens after reading
    std::optional<qint64> tempoWorklogId;
    std::optional<qint64> id;
    std::optional<QString> startTime;
    std::optional<QString> comment;
    std::optional<TempoLocation> location;
    std::optional<RawList> workAttributeValues;
    std::optional<RawList> editCloudWorkAttributeValues;
    std::optional<RawObject> serverWorkAttributeValues;
    std::optional<QString> started;
    std::optional<qint64> originTaskId;
    std::optional<QString> dateCreated;
    std::optional<QString> dateUpdated;
    std::optional<QString> worker;
    std::optional<QString> updater;
    std::optional<qint64> originId;

    // Never fails: an object that does not fit, or no current account, gives
    // an empty worklog (isEmpty()). Callers drop and log such records.
    static TempoWorkLog fromJson(const json::Node &node, const std::optional<TempoAccount> &account);
    // "id" is not written and "startTime" comes last.
    json::JsonValue toJson() const;
    bool isEmpty() const { return *this == TempoWorkLog{}; }
    friend bool operator==(const TempoWorkLog &, const TempoWorkLog &) = default;
};

// The plan item of an allocation: an issue or a project.
struct TempoPlan {
    std::optional<QString> key;
    std::optional<qint64> id;
    std::optional<QString> type;
    std::optional<QString> name;
    std::optional<QString> summary;
    std::optional<QString> iconName;
    std::optional<QString> iconUrl;
    std::optional<QString> projectKey;
    std::optional<qint64> projectId;
    std::optional<QString> projectColor;
    QList<std::pair<QString, QString>> avatarUrls; // in the body's order; empty when absent
    std::optional<QString> planItemUrl;
    std::optional<RawObject> issueStatus;

    // Strict: a value of the wrong type fails.
    static TempoPlan fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const TempoPlan &, const TempoPlan &) = default;
};

// One plan allocation of the user.
struct TempoPlanAllocation {
    std::optional<qint64> allocationId;
    std::optional<json::JsonValue> assigneeKey; // "assignee", any value
    std::optional<QString> assigneeType;
    std::optional<qint64> planItemId;
    std::optional<RawObject> planItem;
    std::optional<QString> planItemType;
    std::optional<TempoPlan> planItemInfo; // filled by the timesheet screens from an issue search
    std::optional<QString> description;
    std::optional<QString> day;
    std::optional<double> plannedSecondsPerDay;
    std::optional<qint64> secondsPerDay;
    std::optional<bool> includeNonWorkingDays;
    std::optional<QString> start;
    std::optional<QString> startTime;
    std::optional<QString> end;
    std::optional<TempoLocation> location; // read, not written

    // Strict: a value of the wrong type fails.
    static TempoPlanAllocation fromJson(const json::Node &node, bool isCloud);
    json::JsonValue toJson() const;
    friend bool operator==(const TempoPlanAllocation &, const TempoPlanAllocation &) = default;
};

// The body of a plan create or edit request, written for the account kind
// (Cloud: "includeNonWorkingDays" is the flag, true when it was never set).
struct TempoPlanData {
    std::optional<qint64> allocationId;
    std::optional<QString> assigneeKey;
    std::optional<QString> day;
    std::optional<QString> description;
    std::optional<QString> end;
    std::optional<bool> includeNonWorkingDays;
    std::optional<json::JsonValue> planApproval;
    std::optional<QString> planItemId;
    std::optional<QString> planItemType; // "ISSUE" or "PROJECT"
    std::optional<qint64> secondsPerDay;
    std::optional<QString> start;

    json::JsonValue toJson(const TempoAccount &account) const;
    friend bool operator==(const TempoPlanData &, const TempoPlanData &) = default;
};

// A reviewer or supervisor who can approve a timesheet.
struct TimesheetReviewer {
    std::optional<QString> username;
    std::optional<QString> userKey;
    std::optional<QString> displayName;
    std::optional<bool> selectedSupervisor;
    std::optional<QString> accountId;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("username", s.username);
        v("userKey", s.userKey);
        v("displayName", s.displayName);
        v("selectedSupervisor", s.selectedSupervisor);
        v("accountId", s.accountId);
    }
    static TimesheetReviewer fromJson(const json::Node &node) { return field_io::readFields<TimesheetReviewer>(node); }
    friend bool operator==(const TimesheetReviewer &, const TimesheetReviewer &) = default;
};

// One day of the timesheet views, built in memory from a schedule day.
struct TempoTimesheetData {
    QString day;        // the day's label
    double timeSpent = 0;
    QList<TempoWorkLog> issues;
    QList<TempoPlanAllocation> plans;
    QString date;       // "dd.MM" in the display locale
    QString actualDate; // "yyyy-MM-ddTHH:mm:ss.zzz"
    qint64 requiredSeconds = 0;
    QString type;       // the schedule's day type

    friend bool operator==(const TempoTimesheetData &, const TempoTimesheetData &) = default;
};

// The value of a Tempo account custom field of an issue.
struct TempoAccountField {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> name;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("key", s.key);
        v("name", s.name);
        v("self", Check<QString>{});
    }
    static TempoAccountField fromJson(const json::Node &node) { return field_io::readFields<TempoAccountField>(node); }
    friend bool operator==(const TempoAccountField &, const TempoAccountField &) = default;
};

} // namespace orvane::models::tempo
