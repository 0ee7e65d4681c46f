#pragma once

// An issue's votes: the "votes" value of its fields (`Votes`) and the body of its
// voters endpoint (`VotersResponse`); the two read and write the same keys.

#include "app/core/json/json.h"
#include "app/network/responses/jira_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::votes {

using jira_user::Voter;

struct Votes {
    std::optional<QString> self;
    std::optional<qint64> votes;
    std::optional<bool> hasVoted;
    QList<Voter> voters; // empty when missing or null

    static Votes fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    // A copy with a new voted flag, voter list and count; `self` is kept.
    Votes copyWith(std::optional<bool> newHasVoted, QList<Voter> newVoters, std::optional<qint64> newVotes) const;
    bool operator==(const Votes &) const = default;
};

struct VotersResponse {
    std::optional<QString> self;
    std::optional<qint64> votes;
    std::optional<bool> hasVoted;
    QList<Voter> voters;

    static VotersResponse fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    VotersResponse copyWith(std::optional<bool> newHasVoted, QList<Voter> newVoters,
                            std::optional<qint64> newVotes) const;
    bool operator==(const VotersResponse &) const = default;
};

} // namespace orvane::responses::votes
