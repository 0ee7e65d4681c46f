/*
 * Reads and writes the links of an issue. A link holds its type and up to two linked issues, and
 * both ends go through the same pair of templates. Reading is recursive, because a linked issue's
 * fields are read by issue::Fields, which in turn reads links through IssueLinks::fromJson.
 */
#include "app/network/responses/issue_links.h"

#include "app/network/responses/response_reading.h"

#include <QLoggingCategory>

namespace orvane::responses::issue_links {

Q_LOGGING_CATEGORY(lcLinks, "orvane.models")

using detail::writeOptional;

Type Type::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Type t;
    t.id = node.optText("id");
    t.name = node.optText("name");
    t.inward = node.optText("inward");
    t.outward = node.optText("outward");
    t.self = node.optText("self");
    return t;
}

json::JsonValue Type::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name).add("inward", inward).add("outward", outward).add("self", self);
    return std::move(o).build();
}

namespace {

// Serves both ends of a link, so T must offer id, key, self and fields.
template <class T>
T readLinkedIssue(const json::Node &node)
{
    node.expect(json::Kind::Object);
    T i;
    i.id = node.optText("id");
    i.key = node.optText("key");
    i.self = node.optText("self");
    i.fields = node.object("fields", issue::Fields::fromJson);
    return i;
}

template <class T>
json::JsonValue writeLinkedIssue(const T &i)
{
    json::ObjectWriter o;
    // Fields::toJson writes four members, so labels, assignee and the rest of what was read do not
    // survive a round trip.
    o.add("id", i.id).add("key", i.key).add("fields", i.fields.toJson()).add("self", i.self);
    return std::move(o).build();
}

} // namespace

InwardIssue InwardIssue::fromJson(const json::Node &node) { return readLinkedIssue<InwardIssue>(node); }
json::JsonValue InwardIssue::toJson() const { return writeLinkedIssue(*this); }

OutwardIssue OutwardIssue::fromJson(const json::Node &node) { return readLinkedIssue<OutwardIssue>(node); }
json::JsonValue OutwardIssue::toJson() const
{
    json::JsonValue out = writeLinkedIssue(*this);
    // The stream arguments are evaluated when debug output of this category is on, so the text is
    // not serialized otherwise.
    qCDebug(lcLinks).noquote() << "to json issue link  : " << QString::fromUtf8(out.serialize());
    return out;
}

IssueLinks IssueLinks::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssueLinks l;
    l.id = node.optText("id");
    l.self = node.optText("self");
    // Read with object, not optObject: a link without a type is refused, while either end may be
    // absent.
    l.type = node.object("type", Type::fromJson);
    l.outwardIssue = node.optObject("outwardIssue", OutwardIssue::fromJson);
    l.inwardIssue = node.optObject("inwardIssue", InwardIssue::fromJson);
    return l;
}

json::JsonValue IssueLinks::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id)
        .add("type", type.toJson())
        .add("outwardIssue", writeOptional(outwardIssue))
        .add("inwardIssue", writeOptional(inwardIssue))
        .add("self", self);
    return std::move(o).build();
}

} // namespace orvane::responses::issue_links
