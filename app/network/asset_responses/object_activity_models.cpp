/*
 * Reads and writes a page of an object's activity. ObjectActivity turns each element of "values"
 * into an Activities record, whose activityType decides whether "activity" is parsed as a comment
 * or as a history entry. A comment further holds a Body, whose blocks are kept as raw JSON, and
 * both kinds may name an Actor. Writing needs no such choice, since the variant already knows
 * which kind it holds.
 */
#include "app/network/asset_responses/object_activity_models.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::asset_management::object_activity {

Body Body::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Body b;
    b.version = node.optInt("version");
    b.type = node.optText("type");
    // The element is copied whole without looking inside, so block kinds unknown to this code
    // survive a read and a write. The check comes first because toValue alone would not ensure the
    // promise that each block is an object.
    b.content = node.optList("content", [](const json::Node &n) {
        n.expect(json::Kind::Object);
        return n.toValue();
    });
    return b;
}

json::JsonValue Body::toJson() const
{
    json::ObjectWriter o;
    o.add("version", version).add("type", type);
    // An empty list is still written as an empty array; only an absent one drops the key.
    if (content)
        o.add("content", json::writeList(*content, [](const json::JsonValue &v) { return v; }));
    return std::move(o).build();
}

CommentActivity CommentActivity::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    CommentActivity c;
    c.workspaceId = node.optText("workspaceId");
    c.globalId = node.optText("globalId");
    c.created = node.optText("created");
    c.updated = node.optText("updated");
    c.id = node.optText("id");
    c.actor = node.optObject("actor", &Actor::fromJson);
    c.role = node.optInt("role");
    c.body = node.optObject("body", &Body::fromJson);
    c.objectId = node.optText("objectId");
    c.canEdit = node.optFlag("canEdit");
    c.canDelete = node.optFlag("canDelete");
    return c;
}

json::JsonValue CommentActivity::toJson() const
{
    json::ObjectWriter o;
    o.add("workspaceId", workspaceId)
        .add("globalId", globalId)
        .add("created", created)
        .add("updated", updated)
        .add("id", id);
    // The chain of add calls is broken here because a record is written only when present, whereas
    // the scalars around it go out as null when absent.
    if (actor)
        o.add("actor", actor->toJson());
    o.add("role", role);
    if (body)
        o.add("body", body->toJson());
    o.add("objectId", objectId).add("canEdit", canEdit).add("canDelete", canDelete);
    return std::move(o).build();
}

HistoryActivity HistoryActivity::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    HistoryActivity h;
    h.actor = node.optObject("actor", &Actor::fromJson);
    h.id = node.optText("id");
    h.affectedAttribute = node.optText("affectedAttribute");
    h.oldValue = node.optText("oldValue");
    h.newValue = node.optText("newValue");
    // An integer here, while the type of a comment's Body is text.
    h.type = node.optInt("type");
    h.created = node.optText("created");
    h.objectId = node.optText("objectId");
    return h;
}

json::JsonValue HistoryActivity::toJson() const
{
    json::ObjectWriter o;
    if (actor)
        o.add("actor", actor->toJson());
    o.add("id", id)
        .add("affectedAttribute", affectedAttribute)
        .add("oldValue", oldValue)
        .add("newValue", newValue)
        .add("type", type)
        .add("created", created)
        .add("objectId", objectId);
    return std::move(o).build();
}

Activities Activities::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Activities a;
    a.activityType = node.optText("activityType");
    // The type must be read before the payload, as it selects the reader. An absent activityType
    // equals neither string, so "activity" is then skipped as for an unknown type, and the record
    // is returned without failing. The match is exact: "Comment" would not count as "comment".
    if (a.activityType == u"comment"_s) {
        // With the type known but "activity" missing, the variant stays unset, so comment() and
        // history() both return null even though activityType says "comment".
        if (auto c = node.optObject("activity", &CommentActivity::fromJson))
            a.activity = std::move(*c);
    } else if (a.activityType == u"history"_s) {
        if (auto h = node.optObject("activity", &HistoryActivity::fromJson))
            a.activity = std::move(*h);
    }
    return a;
}

json::JsonValue Activities::toJson() const
{
    json::ObjectWriter o;
    // The generic lambda calls toJson on whichever alternative is held, so a further alternative
    // of the variant needs a toJson too.
    if (activity)
        o.add("activity", std::visit([](const auto &x) { return x.toJson(); }, *activity));
    o.add("activityType", activityType);
    return std::move(o).build();
}

ObjectActivity ObjectActivity::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectActivity p;
    p.startAt = node.optInt("startAt");
    p.maxResults = node.optInt("maxResults");
    p.total = node.optInt("total");
    p.values = node.optList("values", &Activities::fromJson);
    // Read as two separate members; neither is filled in from the other or worked out from startAt
    // and total.
    p.last = node.optFlag("last");
    p.isLast = node.optFlag("isLast");
    return p;
}

json::JsonValue ObjectActivity::toJson() const
{
    json::ObjectWriter o;
    o.add("startAt", startAt).add("maxResults", maxResults).add("total", total);
    if (values)
        o.add("values", json::writeList(*values, [](const Activities &a) { return a.toJson(); }));
    o.add("last", last).add("isLast", isLast);
    return std::move(o).build();
}

} // namespace orvane::asset_management::object_activity
