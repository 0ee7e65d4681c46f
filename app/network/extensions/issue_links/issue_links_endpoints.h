#pragma once

// Issue link types and links (REST API version 2 on Cloud and Data Center).

#include <QString>

#include <optional>

namespace orvane::network {

enum class IssueLinksEndpoints { getIssueLinkTypes, addIssueLink, deleteIssueLink };

// "IssueLinksEndpoints.addIssueLink".
QString toString(IssueLinksEndpoints value);

QString getStringPresentation(IssueLinksEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &id = std::nullopt);

} // namespace orvane::network
