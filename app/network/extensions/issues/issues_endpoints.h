#pragma once

// Paths of the single-issue and issue-search requests.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class IssuesEndpoints {
    getIssuesUsingJQL,
    getIssueHistory,
    deleteIssue,
    getIssueId,
    updateIssue,
    getInternalIssues,
    getCloudInitialIssues,
    getIssuePickerSearch,
    getIssueTypeIcon,
};

// "IssuesEndpoints.updateIssue".
QString toString(IssuesEndpoints value);

// The base URL followed by the value's path. `issueKey` goes in as one
// percent-encoded path segment and `query` as a percent-encoded query value
// (absent ones as "null"). Every environment but cloud is Data Center.
QString getStringPresentation(IssuesEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &issueKey = std::nullopt,
                              const std::optional<QString> &query = std::nullopt,
                              std::optional<EnvironmentType> environmentType = std::nullopt);

// An issue key ("ABC-12") or an issue id (digits): the only texts that go into
// an issue path.
bool isIssueKeyOrId(const QString &text);

} // namespace orvane::network
