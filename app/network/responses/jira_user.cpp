#include "app/network/responses/jira_user.h"

namespace orvane::responses::jira_user {

AvatarUrls AvatarUrls::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AvatarUrls a;
    a.avatar48 = node.optText("48x48");
    a.avatar24 = node.optText("24x24");
    a.avatar32 = node.optText("32x32");
    return a;
}

json::JsonValue AvatarUrls::toJson() const
{
    json::ObjectWriter o;
    o.add("48x48", avatar48).add("24x24", avatar24).add("32x32", avatar32);
    return std::move(o).build();
}

void JiraUser::readCommon(const json::Node &node)
{
    self = node.optText("self");
    key = node.optText("key");
    name = node.optText("name");
    emailAddress = node.optText("emailAddress");
    avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    displayName = node.optText("displayName");
    active = node.optFlag("active");
    timeZone = node.optText("timeZone");
}

JiraUser JiraUser::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    JiraUser u;
    u.readCommon(node);
    u.accountId = node.optText("accountId");
    return u;
}

JiraUser JiraUser::empty()
{
    JiraUser u;
    u.accountId = QStringLiteral("-1");
    u.name = QStringLiteral("-1");
    u.displayName = QStringLiteral("Unassigned");
    return u;
}

json::JsonValue JiraUser::toJson() const
{
    json::ObjectWriter o;
    o.add("self", self)
        .add("key", key)
        .add("displayName", displayName)
        .add("accountId", accountId)
        .add("name", name)
        .add("emailAddress", emailAddress)
        .add("avatarUrls", avatarUrls ? avatarUrls->toJson() : json::JsonValue())
        .add("active", active)
        .add("timeZone", timeZone);
    return std::move(o).build();
}

namespace {

// A key missing from the object reads as the empty text; null as absent.
std::optional<QString> emptyWhenMissing(const json::Node &node, std::string_view key)
{
    if (!node.has(key))
        return QString();
    return node.optText(key);
}

} // namespace

Assignee Assignee::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Assignee u;
    u.name = emptyWhenMissing(node, "name");
    u.accountId = emptyWhenMissing(node, "accountId");
    u.key = emptyWhenMissing(node, "key");
    u.self = node.optText("self");
    u.emailAddress = node.optText("emailAddress");
    u.displayName = node.optText("displayName");
    u.timeZone = node.optText("timeZone");
    u.active = node.optFlag("active");
    u.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    return u;
}

Reporter Reporter::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Reporter u;
    u.readCommon(node);
    return u;
}

Creator Creator::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Creator u;
    u.readCommon(node);
    return u;
}

Author Author::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Author u;
    u.readCommon(node);
    return u;
}

Voter Voter::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Voter u;
    u.self = node.optText("self");
    u.key = node.optText("key").value_or(QString());
    u.accountId = node.optText("accountId");
    u.name = node.optText("name").value_or(QString());
    u.avatarUrls = node.object("avatarUrls", AvatarUrls::fromJson);
    u.displayName = node.optText("displayName");
    u.active = node.optFlag("active");
    return u;
}

Watcher Watcher::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Watcher u;
    u.self = node.optText("self");
    u.name = node.optText("name");
    u.key = node.optText("key");
    u.accountId = node.optText("accountId");
    u.emailAddress = node.optText("emailAddress");
    // Jira sends watchers without pictures (its own example does); such a
    // watcher is still listed.
    u.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    u.displayName = node.optText("displayName");
    u.active = node.optFlag("active");
    u.timeZone = node.optText("timeZone");
    return u;
}

Watcher Watcher::copyWith(bool newIsWatching) const
{
    Watcher w = *this;
    w.isWatching = newIsWatching;
    return w;
}

} // namespace orvane::responses::jira_user
