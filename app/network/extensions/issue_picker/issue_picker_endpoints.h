#pragma once

// Jira's issue picker: issues matching a typed text, for linking.

#include <QString>

namespace orvane::network {

enum class IssuePickerEndpoints { getIssuePicker };

// "IssuePickerEndpoints.getIssuePicker".
QString toString(IssuePickerEndpoints value);

// The filter Cloud's picker applies: projects where the user may link issues,
// issues unresolved or not done, by priority and then by last update.
QString issuePickerCloudJql();

// The picker URL; reads the current account's Cloud flag itself (only Cloud
// sends "currentJQL"). The key and the query are percent-encoded.
QString getStringPresentation(IssuePickerEndpoints value, const QString &baseUrl, const QString &currentIssueKey,
                              const QString &query);

} // namespace orvane::network
