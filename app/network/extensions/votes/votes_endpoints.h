#pragma once

// An issue's vote paths: the voter list by environment (version 3 on Cloud,
// 2 on Data Center), voting and unvoting through version 2 on both.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class VotesEndpoints { getVoters, voteUnvoteForAnIssue };

// "VotesEndpoints.getVoters".
QString toString(VotesEndpoints value);

QString getStringPresentation(VotesEndpoints value, const QString &baseUrl, std::optional<EnvironmentType> environment,
                              const std::optional<QString> &issueKey);

} // namespace orvane::network
