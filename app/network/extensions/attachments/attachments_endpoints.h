#pragma once

// Paths of the attachment requests (the same on Cloud and Data Center).

#include <QString>

#include <optional>

namespace orvane::network {

enum class AttachmentsEndpoints {
    deleteAttachment, // "/rest/api/2/attachment/" + id
    uploadAttachment, // "/rest/api/2/issue/" + issueKey + "/attachments"
};

// "AttachmentsEndpoints.deleteAttachment".
QString toString(AttachmentsEndpoints value);

// The base URL followed by the value's path; `id` and `issueKey` go in as one
// percent-encoded path segment each (absent ones as "null").
QString getStringPresentation(AttachmentsEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &id = std::nullopt,
                              const std::optional<QString> &issueKey = std::nullopt);

} // namespace orvane::network
