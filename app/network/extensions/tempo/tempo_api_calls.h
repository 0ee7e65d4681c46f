#pragma once

// Tempo worklogs, plans, timesheets, accounts and teams.
//
// On a Cloud account the Tempo Cloud REST API (version 4) on its own host is
// called with exactly one credential, "Authorization: Bearer <Tempo token>",
// and never the Jira credential or cookie; a 401 there opens the Tempo token
// screen and the call ends with nothing. On Server and Data Center the site's
// Tempo paths are called with the ordinary Jira credential.
//
// Unless said otherwise a call yields the reply itself, whatever its status
// (callers treat exactly 200 as success), and nothing when no reply came or
// the token screen was opened.

#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

class TempoApiCalls
{
public:
    using Reply = std::optional<ApiResponse>;

    // ---- timesheet reading ----
    static QCoro::Task<Reply> getTempoTimeSheets(QString from, QString to);
    static QCoro::Task<Reply> getTempoTimeSheetsDays(QString from, QString to, QList<QString> userIds);
    // Cloud ignores the list and asks for the account's own plans.
    static QCoro::Task<Reply> getTempoPlansTimeSheets(QString from, QString to, QList<QString> userIds);
    // With a token (the token screen checking a new one) that token is sent and
    // a 401 comes back as the reply instead of opening the token screen.
    static QCoro::Task<Reply> getTempoGlobalConfiguration(std::optional<QString> token = std::nullopt);
    static QCoro::Task<Reply> getTempoTimesheetReviewersForUser(QString from, QString to);
    static QCoro::Task<Reply> getTempoTimeSheetsWorkAttribute();

    // ---- timesheet writing (bodies are sent unchanged) ----
    static QCoro::Task<Reply> getTempoLogTime(QString worklogId);
    static QCoro::Task<Reply> addTempoTimeSheetLogWork(json::JsonValue body);
    // Server: the path ends with "/" after the id.
    static QCoro::Task<Reply> editTempoLogTime(json::JsonValue body, QString worklogId);
    static QCoro::Task<Reply> addTempoPlan(json::JsonValue body);
    // Server: the id travels in the body ("allocationId").
    static QCoro::Task<Reply> editTempoPlan(json::JsonValue body, QString planId);
    // Cloud answers a deletion with 204; a refusal carries Tempo's "errors".
    static QCoro::Task<Reply> deleteTempoLogTime(QString worklogId);
    static QCoro::Task<Reply> deleteTempoPlan(QString planId);
    static QCoro::Task<Reply> submitTempoTimesheet(json::JsonValue body, QString from, QString to);
    // Always the site's path with Jira's credential.
    static QCoro::Task<Reply> moveWorklog(json::JsonValue body, QString targetIssueKey, QString worklogId);

    // ---- Jira site calls on both kinds of site ----
    static QCoro::Task<Reply> getTempoTimesheetIssuePicker();
    // The body's permissions.PROJECT_LOG_WORK_FOR_OTHERS.havePermission (absent
    // when missing); a failed request fails with the failure's text.
    static QCoro::Task<std::optional<bool>> getUerPermissionToLogWorkOnOthers(QString issueKey);
    // PUT (mark) or DELETE (unmark) the favourite; the reply is not inspected.
    static QCoro::Task<void> markUnmarkTempoIssueAsFavorite(QString issueKey, bool mark);
    // The body's "accounts" / "objects"; the typed text is trimmed and
    // percent-encoded. A failed request fails with the failure's text.
    static QCoro::Task<std::optional<json::JsonValue>> getAccountTempo(QString searchText, QString projectKey);
    static QCoro::Task<std::optional<json::JsonValue>> getTeamTempo(QString searchText);

    // The favourite issues' body (Cloud: the web-application host); a failed
    // request yields its error body; nothing without a reply.
    static QCoro::Task<std::optional<json::JsonValue>> getTempoFavoriteIssues();
};

} // namespace orvane::network
