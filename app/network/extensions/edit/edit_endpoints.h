#pragma once

// Path of Jira's quick-edit form, which gives the field order of the edit form.

#include <QString>

namespace orvane::network {

enum class EditEndpoints { getEditIssueFieldsOrder };

// "EditEndpoints.getEditIssueFieldsOrder".
QString toString(EditEndpoints value);

// base URL + "/secure/QuickEditIssue!default.jspa?issueId=" + the id
// (percent-encoded) + "&decorator=none".
QString getStringPresentation(EditEndpoints value, const QString &baseUrl, const QString &issueId);

} // namespace orvane::network
