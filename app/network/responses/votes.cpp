#include "app/network/responses/votes.h"

namespace orvane::responses::votes {

namespace {

template <class T>
T readVotes(const json::Node &node)
{
    node.expect(json::Kind::Object);
    T v;
    v.self = node.optText("self");
    v.votes = node.optInt("votes");
    v.hasVoted = node.optFlag("hasVoted");
    v.voters = node.optList("voters", Voter::fromJson).value_or(QList<Voter>());
    return v;
}

template <class T>
json::JsonValue writeVotes(const T &v)
{
    json::ObjectWriter o;
    o.add("self", v.self)
        .add("votes", v.votes)
        .add("hasVoted", v.hasVoted)
        .add("voters", json::writeList(v.voters, [](const Voter &u) { return u.toJson(); }));
    return std::move(o).build();
}

template <class T>
T copyVotes(const T &v, std::optional<bool> hasVoted, QList<Voter> voters, std::optional<qint64> votes)
{
    T out;
    out.self = v.self;
    out.hasVoted = hasVoted;
    out.voters = std::move(voters);
    out.votes = votes;
    return out;
}

} // namespace

Votes Votes::fromJson(const json::Node &node) { return readVotes<Votes>(node); }
json::JsonValue Votes::toJson() const { return writeVotes(*this); }
Votes Votes::copyWith(std::optional<bool> newHasVoted, QList<Voter> newVoters, std::optional<qint64> newVotes) const
{
    return copyVotes(*this, newHasVoted, std::move(newVoters), newVotes);
}

VotersResponse VotersResponse::fromJson(const json::Node &node) { return readVotes<VotersResponse>(node); }
json::JsonValue VotersResponse::toJson() const { return writeVotes(*this); }
VotersResponse VotersResponse::copyWith(std::optional<bool> newHasVoted, QList<Voter> newVoters,
                                        std::optional<qint64> newVotes) const
{
    return copyVotes(*this, newHasVoted, std::move(newVoters), newVotes);
}

} // namespace orvane::responses::votes
