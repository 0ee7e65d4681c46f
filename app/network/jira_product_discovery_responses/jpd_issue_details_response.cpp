/*
 * Reads and writes the idea details. Models with a fixed set of keys get both directions from
 * their member tables through one macro, while the statuses and idea types, whose keys are ids, go
 * through shared map templates. The response combines the two kinds when reading, but writes the
 * idea alone.
 */
#include "app/network/jira_product_discovery_responses/jpd_issue_details_response.h"

namespace orvane::responses::jpd_issue_details_response {

using jpd::readMembers;
using jpd::writeMembers;

// Defines the pair fromJson and toJson for one type; the type must declare both and have a
// members() table. A type with its own rules, such as the response, is written out by hand below.
#define ORVANE_JPD_MODEL(Type)                                                          \
    Type Type::fromJson(const json::Node &node) { return readMembers<Type>(node); } \
    json::JsonValue Type::toJson() const { return writeMembers(*this); }

ORVANE_JPD_MODEL(JPDIssueComment)
ORVANE_JPD_MODEL(JPDIssueComments)
ORVANE_JPD_MODEL(JPDIssueLinkPriority)
ORVANE_JPD_MODEL(JPDIssueLinkIssue)
ORVANE_JPD_MODEL(JPDIssueLink)
ORVANE_JPD_MODEL(JPDIssueIssueLinks)
ORVANE_JPD_MODEL(Meta)
ORVANE_JPD_MODEL(JPDIssue)
ORVANE_JPD_MODEL(JPDIssueDetailsStatusCategory)
ORVANE_JPD_MODEL(JPDIssueDetailsStatus)
ORVANE_JPD_MODEL(JPDIssueDetailsIssueType)

#undef ORVANE_JPD_MODEL

namespace {

// An object of id → entry (each an object or null), in document order.
template <class Entry>
QList<QPair<QString, Entry>> readIdMap(const json::Node &node)
{
    // A list of pairs keeps the order of the reply, which a sorted or hashed map would lose.
    QList<QPair<QString, Entry>> out;
    // A missing map becomes an empty list, so the response can be read without it.
    if (node.isNull())
        return out;
    node.forEachMember([&](std::string_view key, const json::Node &value) {
        // A null entry keeps its id and gets a model with absent members; a value of another kind,
        // such as a number, fails here.
        if (!value.isNull())
            value.expect(json::Kind::Object);
        // The key is a view with a length and need not end in a zero byte, so the size is passed
        // along.
        out.push_back({QString::fromUtf8(key.data(), qsizetype(key.size())), Entry::fromJson(value)});
    });
    return out;
}

template <class Entry>
json::JsonValue writeIdMap(std::string_view wrapper, const QList<QPair<QString, Entry>> &entries)
{
    json::ObjectWriter map;
    // Entries go out in list order: a status under "7" becomes {"statuses": {"7": {...}}}.
    for (const auto &entry : entries)
        map.add(entry.first.toStdString(), entry.second.toJson());
    json::ObjectWriter out;
    out.add(wrapper, std::move(map));
    return std::move(out).build();
}

template <class Entry>
std::optional<Entry> findIn(const QList<QPair<QString, Entry>> &entries, const QString &id)
{
    // A linear search that returns a copy of the first match, so changing the result leaves the
    // list as it was.
    for (const auto &entry : entries) {
        if (entry.first == id)
            return entry.second;
    }
    return std::nullopt;
}

} // namespace

JPDIssueDetailsStatuses JPDIssueDetailsStatuses::fromJson(const json::Node &node)
{
    // Takes the bare id map, without the "statuses" wrapper that toJson puts around it.
    return {readIdMap<JPDIssueDetailsStatus>(node)};
}
json::JsonValue JPDIssueDetailsStatuses::toJson() const { return writeIdMap("statuses", statuses); }
std::optional<JPDIssueDetailsStatus> JPDIssueDetailsStatuses::find(const QString &id) const
{
    return findIn(statuses, id);
}

JPDIssueDetailsIssueTypes JPDIssueDetailsIssueTypes::fromJson(const json::Node &node)
{
    return {readIdMap<JPDIssueDetailsIssueType>(node)};
}
json::JsonValue JPDIssueDetailsIssueTypes::toJson() const { return writeIdMap("issueTypes", issueTypes); }
std::optional<JPDIssueDetailsIssueType> JPDIssueDetailsIssueTypes::find(const QString &id) const
{
    return findIn(issueTypes, id);
}

JPDIssueDetailsResponse JPDIssueDetailsResponse::fromJson(const json::Node &node)
{
    return readMembers<JPDIssueDetailsResponse>(node);
}

json::JsonValue JPDIssueDetailsResponse::toJson() const
{
    json::ObjectWriter out;
    out.add("issue", issue.toJson());
    return std::move(out).build();
}

} // namespace orvane::responses::jpd_issue_details_response
