/*
 * Reads the smaller records nested in an issue's fields, such as status, priority, project,
 * subtasks and attachments, and writes several of them back as JSON. Each reader first insists on
 * an object, then takes its members one by one and hands nested objects to their own readers: a
 * subtask reads its fields, these read a status, and the status reads its category. Some members
 * are read for their type and then dropped, so a kept record can hold less than the reply did.
 * Most members may be absent, but a few are required and make the whole record fail.
 */
#include "app/network/responses/issue_parts.h"

#include "app/network/responses/response_reading.h"

namespace orvane::responses::issue_parts {

using detail::textOrEmpty;
using detail::writeOptional;

StatusCategory StatusCategory::fromJson(const json::Node &node)
{
    // Checked before any member is read, so a text or a list in this place is refused as the wrong
    // kind.
    node.expect(json::Kind::Object);
    StatusCategory c;
    c.self = node.optText("self");
    // An integer here, while priorities, issue types and resolutions read their id as text.
    c.id = node.optInt("id");
    c.key = node.optText("key");
    c.colorName = node.optText("colorName");
    c.name = node.optText("name");
    return c;
}

json::JsonValue StatusCategory::toJson() const
{
    json::ObjectWriter o;
    // The members are written in the order of these calls, which differs from record to record.
    o.add("self", self).add("id", id).add("key", key).add("colorName", colorName).add("name", name);
    // The writer is given up to build as an rvalue, so nothing may be added to it after this.
    return std::move(o).build();
}

Status Status::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Status s;
    s.self = node.optText("self");
    s.description = node.optText("description");
    s.iconUrl = node.optText("iconUrl");
    s.name = node.optText("name");
    // A status without an id gets the text "null", not an absent value. Comparisons and toJson
    // then see an ordinary four-letter string, so code that looks for a missing id must test for
    // that text.
    s.id = detail::optTextForm(node, "id").value_or(QStringLiteral("null"));
    s.statusCategory = node.optObject("statusCategory", StatusCategory::fromJson);
    return s;
}

json::JsonValue Status::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("description", description)
        .add("iconUrl", iconUrl)
        .add("name", name)
        .add("id", id)
        .add("statusCategory", writeOptional(statusCategory));
    return std::move(o).build();
}

Priority Priority::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Priority p;
    p.self = node.optText("self");
    p.iconUrl = node.optText("iconUrl");
    p.name = node.optText("name");
    p.id = node.optText("id");
    return p;
}

json::JsonValue Priority::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self).add("iconUrl", iconUrl).add("name", name).add("id", id);
    return std::move(o).build();
}

IssueType IssueType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssueType t;
    t.self = node.optText("self");
    t.id = node.optText("id");
    t.description = node.optText("description");
    t.iconUrl = node.optText("iconUrl");
    t.name = node.optText("name");
    t.subtask = node.optFlag("subtask");
    t.avatarId = node.optInt("avatarId");
    return t;
}

json::JsonValue IssueType::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("id", id)
        .add("description", description)
        .add("iconUrl", iconUrl)
        .add("name", name)
        .add("subtask", subtask)
        .add("avatarId", avatarId);
    return std::move(o).build();
}

ProjectCategory ProjectCategory::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ProjectCategory c;
    c.self = node.optText("self");
    c.id = node.optText("id");
    c.description = node.optText("description");
    c.name = node.optText("name");
    return c;
}

json::JsonValue ProjectCategory::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self).add("id", id).add("description", description).add("name", name);
    return std::move(o).build();
}

Project Project::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Project p;
    // Checked for its type and not kept; a value of the wrong type still makes the project fail.
    detail::checkText(node, "self");
    p.id = node.optText("id");
    p.key = node.optText("key");
    p.name = node.optText("name");
    p.projectTypeKey = node.optText("projectTypeKey");
    p.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    // The category is read in full by its own reader and the result dropped, so a malformed
    // category refuses the project even though nothing of it is stored.
    detail::checkObject(node, "projectCategory", ProjectCategory::fromJson);
    return p;
}

Resolution Resolution::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Resolution r;
    r.self = node.optText("self");
    r.id = node.optText("id");
    r.description = node.optText("description");
    r.name = node.optText("name");
    return r;
}

json::JsonValue Resolution::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self).add("id", id).add("description", description).add("name", name);
    return std::move(o).build();
}

Component Component::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Component c;
    c.self = node.optText("self");
    c.id = node.optText("id");
    c.name = node.optText("name");
    return c;
}

json::JsonValue Component::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self).add("id", id).add("name", name);
    return std::move(o).build();
}

Version Version::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Version v;
    // The result is dropped on purpose: the call is here for the type check, as are the checkText
    // calls and the "released" flag below.
    node.optFlag("archived");
    detail::checkText(node, "description");
    v.id = node.optText("id");
    v.name = node.optText("name");
    node.optFlag("released");
    detail::checkText(node, "self");
    return v;
}

Security Security::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Security s;
    detail::checkText(node, "self");
    s.id = node.optText("id");
    detail::checkText(node, "description");
    s.name = node.optText("name");
    return s;
}

CustomField CustomField::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    CustomField f;
    detail::checkText(node, "self");
    f.value = node.optText("value");
    f.id = node.optText("id");
    // Checked, not kept, so a disabled option looks the same as an enabled one once read.
    node.optFlag("disabled");
    return f;
}

OptionWithChild OptionWithChild::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    OptionWithChild o;
    detail::checkText(node, "self");
    o.value = node.optText("value");
    o.id = node.optText("id");
    node.optFlag("disabled");
    // The child is read by this same function, so options may nest to the depth the JSON has.
    auto child = node.optObject("child", OptionWithChild::fromJson);
    // The child sits behind a pointer because a record cannot contain itself by value. It is const
    // and shared, so copies of an option refer to one child.
    if (child)
        o.child = std::make_shared<const OptionWithChild>(std::move(*child));
    return o;
}

bool OptionWithChild::operator==(const OptionWithChild &other) const
{
    // Besides comparing the texts, this settles that both children are present or both absent,
    // which the dereference of other.child below relies on.
    if (value != other.value || id != other.id || bool(child) != bool(other.child))
        return false;
    // Children are compared by value, not by pointer, so two options read separately from the same
    // JSON are equal. The comparison recurses down the chain and ends at the option without a
    // child.
    return !child || *child == *other.child;
}

namespace {

// Shared by Progress and AggregateProgress, which have the same three integer members. The
// percentage is taken as received, not worked out from progress and total.
template <class T>
T readProgress(const json::Node &node)
{
    node.expect(json::Kind::Object);
    T p;
    p.progress = node.optInt("progress");
    p.total = node.optInt("total");
    p.percent = node.optInt("percent");
    return p;
}

template <class T>
json::JsonValue writeProgress(const T &p)
{
    json::ObjectWriter o;
    o.add("progress", p.progress).add("total", p.total).add("percent", p.percent);
    return std::move(o).build();
}

} // namespace

Progress Progress::fromJson(const json::Node &node) { return readProgress<Progress>(node); }
json::JsonValue Progress::toJson() const { return writeProgress(*this); }
AggregateProgress AggregateProgress::fromJson(const json::Node &node) { return readProgress<AggregateProgress>(node); }
json::JsonValue AggregateProgress::toJson() const { return writeProgress(*this); }

SubTaskFields SubTaskFields::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SubTaskFields f;
    f.summary = node.optText("summary");
    // Required, unlike the priority and the issue type below: a subtask whose fields lack a status
    // cannot be read.
    f.status = node.object("status", Status::fromJson);
    f.priority = node.optObject("priority", Priority::fromJson);
    f.issuetype = node.optObject("issuetype", IssueType::fromJson);
    return f;
}

SubTask SubTask::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SubTask t;
    // A missing id or key becomes an empty text, so users of a subtask test for emptiness rather
    // than absence.
    t.id = textOrEmpty(node, "id");
    t.key = textOrEmpty(node, "key");
    detail::checkText(node, "self");
    t.fields = node.object("fields", SubTaskFields::fromJson);
    return t;
}

namespace {

// An attachment's members, found in one pass: every issue of a page has some.
constexpr auto kAttachmentKeys = json::keySet("self", "id", "filename", "author", "created", "size", "mimeType",
                                              "content", "thumbnail", "mediaClientConfig");

} // namespace

Attachment Attachment::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    // Members are fetched by their index in kAttachmentKeys, so a newly read member has to be
    // added to that set as well.
    const json::Members m(node, kAttachmentKeys);
    Attachment a;
    a.self = detail::textOrEmptyOf(m.at(kAttachmentKeys.index("self")));
    // Issue fields carry the id as text; the attachment-metadata call sends an integer.
    {
        const json::Node v = m.at(kAttachmentKeys.index("id"));
        // An integer such as 10042 becomes the text "10042", so both forms of reply give equal
        // ids. Other values take the text path, where a missing id becomes an empty text.
        a.id = v.isInteger() ? QString::number(v.toInt()) : detail::textOrEmptyOf(v);
    }
    a.filename = detail::textOrEmptyOf(m.at(kAttachmentKeys.index("filename")));
    {
        // The same few people attach files.
        const json::ShareTexts sharing;
        const json::Node author = m.at(kAttachmentKeys.index("author"));
        // A missing author arrives here as null too. Testing for it before the kind check reports
        // it as missing rather than as an object expected and null found.
        if (author.isNull())
            author.failMissing();
        author.expect(json::Kind::Object);
        // Goes through readShared so that attachments by one person can share one author record
        // instead of each building its own.
        a.author = json::readShared(author, jira_user::Author::fromJson);
    }
    a.created = detail::textOrEmptyOf(m.at(kAttachmentKeys.index("created")));
    {
        const json::Node size = m.at(kAttachmentKeys.index("size"));
        // The size is required, but zero is accepted: an empty file has a size, a null does not.
        if (size.isNull())
            size.failMissing();
        a.size = size.toInt();
    }
    {
        // A few kinds of file recur.
        const json::ShareTexts sharing;
        a.mimeType = detail::textOrEmptyOf(m.at(kAttachmentKeys.index("mimeType")));
    }
    a.content = detail::textOrEmptyOf(m.at(kAttachmentKeys.index("content")));
    a.thumbnail = detail::textOrEmptyOf(m.at(kAttachmentKeys.index("thumbnail")));
    // Optional: with no configuration in the reply the member stays empty, and toJson writes it
    // through writeOptional.
    detail::objectInto(m.at(kAttachmentKeys.index("mediaClientConfig")), media_client_config::MediaClientConfig::fromJson,
                       a.mediaClientConfig);
    return a;
}

json::JsonValue Attachment::toJson() const
{
    json::ObjectWriter o;
    // The id is written in its text form, even when it was received as an integer.
    o.add("self", self)
        .add("id", id)
        .add("filename", filename)
        .add("author", author.toJson())
        .add("created", created)
        .add("size", size)
        .add("mimeType", mimeType)
        .add("content", content)
        .add("thumbnail", thumbnail)
        .add("mediaClientConfig", writeOptional(mediaClientConfig));
    return std::move(o).build();
}

} // namespace orvane::responses::issue_parts
