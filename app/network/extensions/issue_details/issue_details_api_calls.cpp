#include "app/network/extensions/issue_details/issue_details_api_calls.h"

#include "app/bloc/app_bloc_values.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/issue_details/issue_details_endpoints.h"
#include "app/network/extensions/issues/issues_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

using responses::issues_details_response::IssueDetailsSorting;
using responses::issues_details_response::IssuesDetailsResponse;

QString IssueDetailsApiCalls::defaultExpand()
{
    return u"expand=renderedFields,names,schema,operations,changelog&fields=*all&updateHistory=true&properties=*all"_s;
}

ApiService::Result<IssuesDetailsResponse> IssueDetailsApiCalls::getIssueDetails(QString issueKey, QString expand)
{
    if (!isIssueKeyOrId(issueKey))
        co_return Left(ErrorDataModel{500, u"Invalid issue key: "_s + issueKey});
    co_return co_await ApiService::getRequest<IssuesDetailsResponse>(
        getStringPresentation(IssueDetailsEndpoints::getIssueDetails, currentBaseUrl(), issueKey, expand),
        &IssuesDetailsResponse::fromJson);
}

ApiService::Result<IssueDetailsSorting> IssueDetailsApiCalls::getIssueSorting(QString issueKey)
{
    if (currentEnvironmentType() == EnvironmentType::cloud)
        co_return Left(ErrorDataModel{505, u"no sorting api for cloud instances"_s});
    if (!isIssueKeyOrId(issueKey))
        co_return Left(ErrorDataModel{500, u"Invalid issue key: "_s + issueKey});
    const auto &config = AppBlocValues::activeConfig();
    if (!config)
        co_return Left(ErrorDataModel{500, u"No flavour configuration: the server add-on path is unknown"_s});
    co_return co_await ApiService::postRequest<IssueDetailsSorting>(
        getStringPresentation(IssueDetailsEndpoints::getIssueSorting, currentBaseUrl(), issueKey,
                              config->serverAddonServletPath),
        [](const json::JsonValue &body) {
            body.node().expect(json::Kind::Object);
            return IssueDetailsSorting::fromJson(body.node());
        });
}

} // namespace orvane::network
