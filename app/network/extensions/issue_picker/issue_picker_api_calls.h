#pragma once

// Issues matching a typed text, from Jira's issue picker (two-sided result).

#include "app/network/app_service/api_service.h"
#include "app/network/responses/issue_picker.h"

#include <QString>

namespace orvane::network {

class IssuePickerApiCalls
{
public:
    using IssuePicker = responses::issue_picker::IssuePicker;

    static ApiService::Result<IssuePicker> getIssuePicker(QString currentIssueKey, QString query);
};

} // namespace orvane::network
