#include "app/network/extensions/votes/votes_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(VotesEndpoints value)
{
    switch (value) {
    case VotesEndpoints::getVoters: return endpointName(u"VotesEndpoints", u"getVoters");
    case VotesEndpoints::voteUnvoteForAnIssue: return endpointName(u"VotesEndpoints", u"voteUnvoteForAnIssue");
    }
    return {};
}

QString getStringPresentation(VotesEndpoints value, const QString &baseUrl, std::optional<EnvironmentType> environment,
                              const std::optional<QString> &issueKey)
{
    const QString version =
        value == VotesEndpoints::getVoters && isCloudEnvironment(environment) ? u"3"_s : u"2"_s;
    return endpointUrl(baseUrl, u"/rest/api/{0}/issue/{1}/votes"_s, {version, pathArg(issueKey)});
}

} // namespace orvane::network
