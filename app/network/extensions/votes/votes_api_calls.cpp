#include "app/network/extensions/votes/votes_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/votes/votes_endpoints.h"

namespace orvane::network {

ApiService::Result<VotesApiCalls::VotersResponse> VotesApiCalls::getIssueVoters(QString issueKey)
{
    co_return co_await ApiService::getRequest<VotersResponse>(
        getStringPresentation(VotesEndpoints::getVoters, currentBaseUrl(), currentEnvironmentType(), issueKey),
        [](const json::Node &n) { return VotersResponse::fromJson(n); });
}

ApiService::Result<ApiService::NoValue> VotesApiCalls::voteUnvoteForAnIssue(bool remove, QString issueKey)
{
    const QString url = getStringPresentation(VotesEndpoints::voteUnvoteForAnIssue, currentBaseUrl(),
                                              currentEnvironmentType(), issueKey);
    if (remove)
        co_return co_await ApiService::deleteRequest(url, nullptr);
    co_return co_await ApiService::postRequest<ApiService::NoValue>(
        url, [](const json::JsonValue &) { return ApiService::NoValue{}; });
}

} // namespace orvane::network
