#pragma once

// The words a user reads for a failed request: Jira's own texts when the reply
// has them ("errorMessages", then each entry of "errors" as "field: text",
// joined by line breaks), otherwise one plain sentence for the kind of failure
// with the HTTP status. Never the raw body: the raw reply goes to the HTTP log
// instead. Every screen and toast that reports a failed request uses these.

#include "app/network/app_service/api_types.h"

namespace orvane::network {

// Jira's own error texts of a reply body (both shapes of "errors", a map of
// fields or a list of entries; "errorMessage" and "message" too); empty when
// the body holds none.
QString jiraErrorText(const QByteArray &body);
// The words for a reply that was refused with this status and body.
QString replyWords(int statusCode, const QByteArray &body);
// The words for a failed request.
QString failureWords(const ApiFailure &failure);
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

} // namespace orvane::network
