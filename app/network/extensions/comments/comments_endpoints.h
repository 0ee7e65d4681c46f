#pragma once

// The comment paths of an issue (REST API version 2 and wiki markup on Cloud
// and Data Center alike), the project roles a comment can be restricted to and
// the service-desk canned responses.

#include <QString>

#include <optional>

namespace orvane::network {

enum class CommentsEndpoints {
    getComments,
    deleteComment,
    editComment,
    getAllVisibility,
    getCannedResponse,
    addComment,
};

// "CommentsEndpoints.getComments".
QString toString(CommentsEndpoints value);

// The project key of an issue key: the part before its first "-"; absent
// without an issue key.
std::optional<QString> commentProjectKey(const std::optional<QString> &issueKey);

// The base URL followed by the value's path; arguments percent-encoded, an
// absent one written as "null".
QString getStringPresentation(CommentsEndpoints value, const QString &baseUrl, const std::optional<QString> &issueKey,
                              const std::optional<QString> &id = std::nullopt,
                              const std::optional<QString> &query = std::nullopt);

} // namespace orvane::network
