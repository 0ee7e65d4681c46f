#pragma once

// Paths of the issue-details requests.

#include <QString>

namespace orvane::network {

enum class IssueDetailsEndpoints {
    getIssueDetails, // "/rest/api/2/issue/" + key + "?" + expand
    getIssueSorting, // servlet path + "viewissuefields?issueKey=" + key + "&screenType=view"
};

// "IssueDetailsEndpoints.getIssueDetails".
QString toString(IssueDetailsEndpoints value);

// The base URL followed by the value's path. `issueKey` is percent-encoded;
// `extra` is the expand query (getIssueDetails, spliced as given) or the
// server add-on's servlet path (getIssueSorting).
QString getStringPresentation(IssueDetailsEndpoints value, const QString &baseUrl, const QString &issueKey,
                              const QString &extra);

} // namespace orvane::network
