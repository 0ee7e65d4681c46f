#include "app/network/extensions/issue_picker/issue_picker_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/issue_picker/issue_picker_endpoints.h"

namespace orvane::network {

ApiService::Result<IssuePickerApiCalls::IssuePicker> IssuePickerApiCalls::getIssuePicker(QString currentIssueKey,
                                                                                        QString query)
{
    co_return co_await ApiService::getRequest<IssuePicker>(
        getStringPresentation(IssuePickerEndpoints::getIssuePicker, currentBaseUrl(), currentIssueKey, query),
        [](const json::Node &n) { return IssuePicker::fromJson(n); });
}

} // namespace orvane::network
