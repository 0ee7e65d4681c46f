#pragma once

// Requests on single issues and issue searches: update, delete, history, the
// issue searches of the Tempo and notification screens and the issue picker
// of the Tempo forms.
//
// Calls named "raw" resolve to what the callback family yields with callbacks
// that return their argument: the ApiResponse (success or failure alike), or
// nothing when no reply came. Calls fail by throwing CallbackError. An issue
// key that is neither "ABC-12" nor digits fails before any request.

#include "app/core/either.h"
#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/data_models/error_data_model.h"
#include "app/network/responses/issue.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <variant>

namespace orvane::network {

// The issue with its change log expanded: the raw "fields" and "changelog"
// objects (empty objects when missing).
struct HistoryResponse {
    json::JsonValue fields;
    json::JsonValue changelog;

    static HistoryResponse fromJson(const json::Node &node);
    static HistoryResponse empty();
    friend bool operator==(const HistoryResponse &, const HistoryResponse &) = default;
};

// One page of a JQL search, or the text to show instead: Jira's first error
// message, or kUpdateRequired when the site no longer offers the search
// resource that was asked.
using IssueSearchOutcome = std::variant<responses::issue::IssueList, QString>;

class IssuesApiCalls
{
public:
    // Shown when the site answers 410 Gone: the search resource was removed.
    static QString updateRequiredText();

    // The fields a search asks for when the caller names none.
    static QStringList defaultTaskFields();

    // PUT the fields; 200 on success; fails (CallbackError) with the reason in
    // words, the answer's status and Jira's texts per field.
    static QCoro::Task<std::optional<int>> updateIssue(QString issueKey, json::JsonValue fields, QString className);

    // The body of a JQL search of 20 issues: "jql", "maxResults", "fields"
    // (the default list when none is given), then on Cloud "fieldsByKeys"
    // false and "nextPageToken" only when one is given, on Data Center
    // "startAt" (0 when not given).
    static json::JsonValue searchBody(const QString &jql, const std::optional<QStringList> &fields, bool cloud,
                                      std::optional<qint64> startAt = std::nullopt,
                                      const std::optional<QString> &nextPageToken = std::nullopt);

    // POST a JQL search of 20 issues. Cloud pages with `nextPageToken` (sent
    // only when given), Data Center with `startAt` (0 when not given).
    static QCoro::Task<std::optional<IssueSearchOutcome>>
    getTasksList(QString className, QString jql, std::optional<QStringList> fields = std::nullopt,
                 std::optional<qint64> startAt = std::nullopt, std::optional<QString> nextPageToken = std::nullopt);

    static QCoro::Task<QVariant> deleteIssue(QString issueKey); // raw
    // The issue type's icon URL; fails when the request fails or the body has none.
    static QCoro::Task<QString> getIssueTypeIcon(QString issueKey);
    static QCoro::Task<QVariant> getInternalIssues(); // raw
    // The first 25 issues for the Tempo issue picker (raw). On Cloud the search
    // goes to the JQL search resource; a 410 fails with updateRequiredText().
    static QCoro::Task<QVariant> getCloudInitialIssues(bool getAssigned = false, bool getWatched = false,
                                                       bool getInternal = false);
    // The JQL of getCloudInitialIssues.
    static QString cloudInitialIssuesJql(bool getAssigned, bool getWatched, bool getInternal);
    // The issue with its change log; an empty one when the request fails.
    static QCoro::Task<HistoryResponse> getHistoryOfIssue(QString issueKey);
    // The same request, two-sided: the issue with its change log, or the
    // failure (Jira's message when its body has one) so that a failed request
    // can be told from an issue without changes.
    static QCoro::Task<Either<ErrorDataModel, HistoryResponse>> getHistoryOfIssueResult(QString issueKey);
    static QCoro::Task<QVariant> getIssueId(QString issueKey);                    // raw
    static QCoro::Task<QVariant> logTimePlanTimeIssuePickerSearch(QString query); // raw
};

} // namespace orvane::network
