#pragma once

// The words a user reads for a failed request: Jira's own texts when the reply
// has them ("errorMessages", then each entry of "errors" as "field: text",
// joined by line breaks), otherwise one plain sentence for the kind of failure
// with the HTTP status. Never the raw body: the raw reply goes to the HTTP log
// instead. Every screen and toast that reports a failed request uses these.

#include "app/network/app_service/api_types.h"

#include <QDateTime>

#include <optional>

namespace orvane::network {

// Jira's own error texts of a reply body (both shapes of "errors", a map of
// fields or a list of entries; "errorMessage" and "message" too); empty when
// the body holds none.
QString jiraErrorText(const QByteArray &body);
// The words for a reply that was refused with this status and body.
QString replyWords(int statusCode, const QByteArray &body);
// The words for a failed request.
QString failureWords(const ApiFailure &failure);
// The words for an answer whose body could not be read as the call expects
// (where inside it goes to the log, never to the screen).
QString unreadableAnswerWords();
// A gateway's or a busy site's status (408, 413, 429, 502, 503, 504): its
// meaning is told beside Jira's own text, since the text alone does not say
// whether trying again helps.
bool isGatewayStatus(int status);
// Takes in a busy answer's Retry-After (429, 503; seconds or an HTTP date):
// the words of such a status say when to try again, and a Retry waits until then.
void noteRetryAfter(const ApiResponse &response);
// The moment the site asked to be left alone until, while it lies ahead.
std::optional<QDateTime> siteBusyUntil();
// The words for a failure that reached its caller only as text: the text forms
// of ApiFailure and ApiResponse, a raw reply body (JSON or an HTML page), the
// "Error …" texts the endpoint functions build from them. A plain message
// (already words, e.g. Jira's own) is kept; an empty text gives the general
// sentence.
QString failureWords(const QString &text);
// The words for any value handed through the callback chain (a failure, a
// response, a text, a bare status code).
QString failureWords(const QVariant &value);
// A fixed text that names the action ("Failed to add Comment.") followed by
// the reason in words.
QString failureWithReason(const QString &action, const QString &reason);

// Jira's texts per field of a reply body ("errors": {"summary": "…"}), field
// id and text in the body's order; empty when the body holds none.
using FieldErrors = QList<QPair<QString, QString>>;
FieldErrors jiraFieldErrors(const QByteArray &body);
// The site's answer a value holds (a response, or a failure's response);
// absent for any other value.
std::optional<ApiResponse> responseIn(const QVariant &value);
// The status of the site's answer a failure value (failure, response, bare
// status, CallbackError text of a bad response) holds; 0 when none came.
int failureStatus(const QVariant &value);
// A refusal for want of rights: 403. Only it is told with a "You are not
// allowed to …" text; a 401 is the site refusing the sign-in.
bool isPermissionRefusal(int status);
// The words of a failure value without Jira's per-field texts, which the form
// shows at their fields; empty when the reply held nothing but those.
QString wordsBesideFieldErrors(const QVariant &value);
// The error a call throws for a failed request: the words (the field texts
// among them, as "field: text"), the status of the answer and its field errors.
CallbackError failureError(const QVariant &value);
// The words of such an error without its field texts.
QString wordsBesideFieldErrors(const CallbackError &error);

// The words for a write whose answer was lost (its request may have reached
// the site, and no answer came back): it is not known whether the change was
// made. failureWords gives them for such a failure.
QString answerLostWords();
// The words for a write that brought neither an answer nor a failure to tell:
// answerLostWords() when its request may have reached the site, otherwise the
// general sentence.
QString noAnswerWords(bool requestMayHaveArrived);
// Whether a reason (words, or a failure's text as it was passed on) tells of
// a write whose answer was lost.
bool tellsLostAnswer(const QString &reason);

// "<what did not happen>: <why>" — the action that failed and the reason, as
// one sentence ("The comment was not sent: the site had a problem …"). A
// reason that tells of a lost answer gives answerLostWords() instead: the
// action may have happened. failureWithReason does the same.
QString actionFailed(const QString &action, const QString &reason);
// The action texts of the write journeys (translated; "%1" is the reason).
// When the reason tells of a lost answer, each says instead that it is not
// known whether the action happened ("The site did not answer, so it is not
// known whether the sprint was created. Look again before you try again.").
QString commentNotSent(const QString &reason);
QString commentNotUpdated(const QString &reason);
QString commentNotDeleted(const QString &reason);
QString statusNotChanged(const QString &reason);
QString issueNotCreated(const QString &reason);
QString issueNotUpdated(const QString &reason);
QString workNotLogged(const QString &reason);
QString linkNotAdded(const QString &reason);
QString voteNotChanged(const QString &reason);
QString issueNotRanked(const QString &reason);
QString flagNotAdded(const QString &reason);
QString flagNotRemoved(const QString &reason);
QString sprintNotStarted(const QString &reason);
QString sprintNotDeleted(const QString &reason);
QString worklogNotDeleted(const QString &reason);
QString assigneeNotChanged(const QString &reason);
QString sprintNotCreated(const QString &reason);
QString sprintNotUpdated(const QString &reason);
QString issueNotMoved(const QString &reason);
QString ideaFieldNotChanged(const QString &reason);
QString favouriteNotChanged(const QString &reason);
QString filterNotDeleted(const QString &reason);
QString filterNotUpdated(const QString &reason);
QString worklogNotUpdated(const QString &reason);
QString passwordNotChanged(const QString &reason);
// The words for an upload that failed (a refused answer or none): a 413 says
// the file is larger than the site takes, beside the site's own text.
QString uploadFailureWords(const QVariant &failure);
// The toast of a form whose fields the site refused: only how many.
QString fieldsNeedAttention(int count);

} // namespace orvane::network
