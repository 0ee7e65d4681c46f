#pragma once

// An issue's voters, voting and removing a vote (two-sided results).

#include "app/network/app_service/api_service.h"
#include "app/network/responses/votes.h"

#include <QString>

namespace orvane::network {

class VotesApiCalls
{
public:
    using VotersResponse = responses::votes::VotersResponse;

    static ApiService::Result<VotersResponse> getIssueVoters(QString issueKey);
    // remove: DELETE the vote; otherwise POST one, without a body.
    static ApiService::Result<ApiService::NoValue> voteUnvoteForAnIssue(bool remove, QString issueKey);
};

} // namespace orvane::network
