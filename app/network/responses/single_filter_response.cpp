#include "app/network/responses/single_filter_response.h"

#include <QLoggingCategory>

namespace orvane::responses::single_filter_response {

Q_LOGGING_CATEGORY(lcFilters, "orvane.models")

Owner Owner::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Owner o;
    node.optText("self");
    o.key = node.optText("key");
    o.name = node.optText("name");
    o.avatarUrls = node.optObject("avatarUrls", jira_user::AvatarUrls::fromJson);
    o.displayName = node.optText("displayName");
    node.optFlag("active");
    return o;
}

SharedUsersSubscriptions SharedUsersSubscriptions::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SharedUsersSubscriptions s;
    s.size = node.optInt("size");
    node.optInt("max-results");
    node.optInt("start-index");
    node.optInt("end-index");
    node.with("items", [](const json::Node &items) {
        if (!items.isList() || items.size() == 0)
            return;
        try {
            items.items(jira_user::JiraUser::fromJson);
        } catch (const json::JsonError &e) {
            qCDebug(lcFilters).noquote() << "e 2 : " << e.toString();
        }
    });
    return s;
}

SharePermissions SharePermissions::fromJson(const json::Node &node)
{
    SharePermissions p;
    try {
        node.expect(json::Kind::Object);
        p.id = node.optInt("id");
        node.optText("type");
        try {
            node.optObject("user", jira_user::JiraUser::fromJson);
        } catch (const json::JsonError &e) {
            qCDebug(lcFilters).noquote() << "eeeee :" << e.toString();
        }
        node.optObject("group", [](const json::Node &group) {
            group.optText("name");
            group.optText("self");
            return 0;
        });
        node.optFlag("view");
        node.optFlag("edit");
    } catch (const json::JsonError &) {
        // Keeps what it read.
    }
    return p;
}

SingleFilter SingleFilter::fromJson(const json::Node &node)
{
    SingleFilter f;
    try {
        node.expect(json::Kind::Object);
        node.optText("self");
        f.id = node.optText("id");
        f.name = node.optText("name");
        f.description = node.optText("description");
        f.owner = node.optObject("owner", Owner::fromJson);
        f.jql = node.optText("jql");
        node.optText("viewUrl");
        node.optText("searchUrl");
        node.optFlag("favourite");
        f.editable = node.optFlag("editable");
        node.optObject("sharedUsers", SharedUsersSubscriptions::fromJson);
        f.subscriptions = node.optObject("subscriptions", SharedUsersSubscriptions::fromJson);
        node.with("sharePermissions", [&](const json::Node &list) {
            if (list.isNull() || (list.isList() && list.size() == 0))
                return;
            try {
                f.sharePermissions = list.items(SharePermissions::fromJson);
            } catch (const json::JsonError &e) {
                f.sharePermissions.reset();
                qCDebug(lcFilters).noquote() << "e : " << e.toString();
            }
        });
    } catch (const json::JsonError &e) {
        qCDebug(lcFilters).noquote() << "ERROR 1 : " << e.toString();
    }
    return f;
}

} // namespace orvane::responses::single_filter_response
