/*
 * Reads full comments with their authors, visibility and properties, and writes single comments
 * back. CommentPage is the entry for a whole answer and only reads; it runs CommentList::fromJson
 * per entry, which passes each nested object to the reader of its type. A single comment can also
 * be read or written through CommentList directly, and then there is no skipping. Readers demand
 * an object first and leave absent members empty.
 */
#include "app/network/responses/comment_list.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::comment_list {

using detail::writeOptional;

AvatarUrls AvatarUrls::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AvatarUrls a;
    a.avatar48 = node.optText("48x48");
    a.avatar24 = node.optText("24x24");
    a.avatar16 = node.optText("16x16");
    a.avatar32 = node.optText("32x32");
    return a;
}

json::JsonValue AvatarUrls::toJson() const
{
    json::ObjectWriter o;
    o.add("48x48", avatar48).add("24x24", avatar24).add("16x16", avatar16).add("32x32", avatar32);
    return std::move(o).build();
}

CommentAuthor CommentAuthor::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    CommentAuthor a;
    a.self = node.optText("self");
    a.name = node.optText("name");
    a.key = node.optText("key");
    a.emailAddress = node.optText("emailAddress");
    a.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    a.displayName = node.optText("displayName");
    a.active = node.optFlag("active");
    a.timeZone = node.optText("timeZone");
    return a;
}

json::JsonValue CommentAuthor::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("name", name)
        .add("key", key)
        .add("emailAddress", emailAddress)
        .add("avatarUrls", writeOptional(avatarUrls))
        .add("displayName", displayName)
        .add("active", active)
        .add("timeZone", timeZone);
    return std::move(o).build();
}

UpdateAuthor UpdateAuthor::fromJson(const json::Node &node)
{
    UpdateAuthor a;
    // Fills only the base part of `a`; CommentAuthor::fromJson also does the object check. This is
    // complete because UpdateAuthor adds no data of its own. A member added there would have to be
    // read here and written by a toJson of its own, since it now inherits the one of
    // CommentAuthor.
    static_cast<CommentAuthor &>(a) = CommentAuthor::fromJson(node);
    return a;
}

Visibility Visibility::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Visibility v;
    v.type = node.optText("type");
    v.value = node.optText("value");
    return v;
}

json::JsonValue Visibility::toJson() const
{
    json::ObjectWriter o;
    o.add("type", type).add("value", value);
    return std::move(o).build();
}

Value Value::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Value v;
    // Kept as a raw JSON value, so true and "true" are both accepted and stay different.
    v.internal = node.optValue("internal");
    return v;
}

json::JsonValue Value::toJson() const
{
    json::ObjectWriter o;
    // The key is added even when there is nothing to write: a default JsonValue then takes the
    // place of the missing one.
    o.add("internal", internal.value_or(json::JsonValue()));
    return std::move(o).build();
}

Properties Properties::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Properties p;
    p.key = node.optText("key");
    p.value = node.optObject("value", Value::fromJson);
    return p;
}

json::JsonValue Properties::toJson() const
{
    json::ObjectWriter o;
    o.add("key", key).add("value", writeOptional(value));
    return std::move(o).build();
}

CommentList CommentList::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    CommentList c;
    c.self = node.optText("self");
    c.id = node.optText("id");
    c.author = node.optObject("author", CommentAuthor::fromJson);
    c.body = node.optText("body");
    c.renderedBody = node.optText("renderedBody");
    // Properties have no skipped list of their own; only whole comments are recorded as left out,
    // by CommentPage.
    c.properties = node.optList("properties", Properties::fromJson);
    c.updateAuthor = node.optObject("updateAuthor", UpdateAuthor::fromJson);
    c.visibility = node.optObject("visibility", Visibility::fromJson);
    c.created = node.optText("created");
    c.updated = node.optText("updated");
    return c;
}

json::JsonValue CommentList::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("id", id)
        .add("author", writeOptional(author))
        .add("body", body)
        .add("renderedBody", renderedBody)
        .add("updateAuthor", writeOptional(updateAuthor))
        .add("created", created)
        .add("updated", updated)
        .add("visibility", writeOptional(visibility));
    // An absent list is written as null and an empty one as [], so the two can still be told apart
    // in the output.
    if (properties)
        o.add("properties", json::writeList(*properties, [](const Properties &p) { return p.toJson(); }));
    else
        o.addNull("properties");
    return std::move(o).build();
}

CommentPage CommentPage::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    CommentPage page;
    // Entries that cannot be read go to page.skipped, named by their "id", while the others become
    // the list. A missing list turns into an empty one here, so callers need no presence test but
    // cannot tell "no list" from "no comments". An empty `comments` may also mean that the entries
    // were all skipped, so look at `skipped` too.
    page.comments = json::optItemsSkipping(node, "comments", CommentList::fromJson, page.skipped, {"id"})
                        .value_or(QList<CommentList>{});
    return page;
}

} // namespace orvane::responses::comment_list
