#pragma once

// The issue of the details view and the field order of that view (the latter
// from the server add-on, Data Center only). These calls write their paths
// themselves.

#include "app/network/app_service/api_service.h"
#include "app/network/responses/issues_details_response.h"

#include <QString>

namespace orvane::network {

class IssueDetailsApiCalls
{
public:
    // Everything the details view shows: rendered fields, names, schema,
    // operations, change log and properties.
    static QString defaultExpand();

    // GET "/rest/api/2/issue/" + key + "?" + expand. An issue key that is
    // neither "ABC-12" nor digits gives a left side without any request.
    static ApiService::Result<responses::issues_details_response::IssuesDetailsResponse>
    getIssueDetails(QString issueKey, QString expand = defaultExpand());

    // Cloud: left (505, "no sorting api for cloud instances") without any
    // request. Data Center: POST (no body) to the add-on's "viewissuefields".
    static ApiService::Result<responses::issues_details_response::IssueDetailsSorting>
    getIssueSorting(QString issueKey);
};

} // namespace orvane::network
