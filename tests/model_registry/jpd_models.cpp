// The Product Discovery reply models. Those without a writer of their own are
// written through their member tables.

#include "tests/model_registry/model_registry.h"

#include "app/network/extensions/users/user_permissions.h"
#include "app/network/jira_product_discovery_responses/jira_product_discovery_polaris_responses.h"
#include "app/network/jira_product_discovery_responses/jira_product_discovery_responses.h"
#include "app/network/jira_product_discovery_responses/jpd_history_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_details_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"
#include "app/network/jira_product_discovery_responses/polaris_delivery_data.h"
#include "app/network/jira_product_discovery_responses/polaris_description.h"
#include "app/network/jira_product_discovery_responses/polaris_plays_insights.h"

namespace jpd_models {

namespace {

using namespace orvane;
using namespace orvane::responses;
using json::Node;

// The registrations sit in an anonymous namespace here, which works because the macro names its
// registration type from the global namespace.
ORVANE_REGISTER_MODEL("JPDIssueInsights",
                      [](const Node &n) { return jpd_issue_insights::JPDIssueInsights::fromJson(n).toJson(); });
// Puts the answer together from its three parts, each written by its own toJson. They are plain
// members, so all three keys are added without a check.
ORVANE_REGISTER_MODEL("JPDIssueDetailsResponse", [](const Node &n) {
    const auto r = jpd_issue_details_response::JPDIssueDetailsResponse::fromJson(n);
    json::ObjectWriter out;
    out.add("issue", r.issue.toJson());
    out.add("statuses", r.statuses.toJson());
    out.add("issueTypes", r.issueTypes.toJson());
    return std::move(out).build();
});
// writeMembers goes by the model's member table, so a member missing from that table does not show
// up in the output either.
ORVANE_REGISTER_MODEL("JPDHistoryResponse",
                      [](const Node &n) { return jpd::writeMembers(jpd_history_response::JPDHistoryResponse::fromJson(n)); });
ORVANE_REGISTER_MODEL("PolarisPlays",
                      [](const Node &n) { return jpd::writeMembers(polaris_plays_insights::PolarisPlays::fromJson(n)); });
// Written by hand so that an unset insights list shows as null, while a set list without entries
// shows as an empty one.
ORVANE_REGISTER_MODEL("PolarisInsightsData", [](const Node &n) {
    const auto data = polaris_plays_insights::PolarisInsightsData::fromJson(n);
    json::ObjectWriter out;
    out.add("id", data.id);
    if (data.insights)
        out.add("insights", json::writeList(*data.insights, [](const auto &i) { return jpd::writeMembers(i); }));
    else
        out.addNull("insights");
    return std::move(out).build();
});
ORVANE_REGISTER_MODEL("PolarisDeliveryData",
                      [](const Node &n) { return polaris_delivery_data::PolarisDeliveryData::fromJson(n).toJson(); });
ORVANE_REGISTER_MODEL("PolarisDescription",
                      [](const Node &n) { return polaris_description::PolarisDescription::fromJson(n).toJson(); });


// ---- project configuration, views, ideas and fields ----

namespace polaris = jira_product_discovery_polaris_responses;
namespace ideas = jira_product_discovery_responses;

// The "node" of a view or view-set mutation's answer, read as its model.
template <class Model>
json::JsonValue mutationNode(const Node &n, std::string_view mutation)
{
    // Steps down one object per callback, and the innermost result is returned outwards through
    // all three. For "createPolarisView" the model is read from
    // {"data":{"createPolarisView":{"node":{...}}}}. What a missing level gives is decided by
    // Node::object, as nothing is tested here. The mutation name is captured by reference, which
    // holds because the callbacks are used within this call.
    return n.object("data", [&](const Node &data) {
        return data.object(mutation, [](const Node &answer) {
            return answer.object("node", [](const Node &node) { return jpd::writeMembers(Model::fromJson(node)); });
        });
    });
}

// A named function, so that writeList can take it directly for the options of a field.
json::JsonValue jpdModelsWriteOption(const ideas::Option &o) { return o.toJson(); }

// backgroundColor and emoji are handed to the writer as they are, but the logic key is left out
// altogether when it is unset.
json::JsonValue writeDecoration(const ideas::ValueDecoration &d)
{
    json::ObjectWriter out;
    out.add("backgroundColor", d.backgroundColor).add("emoji", d.emoji);
    if (d.logic)
        out.add("logic", *d.logic);
    return std::move(out).build();
}

// Every kept member of a project field, with its starting state.
json::JsonValue writeField(const ideas::ProjectField &f)
{
    // The field is reached through a pointer-like handle that is not tested, so f has to refer to
    // a field.
    json::ObjectWriter out;
    out.add("key", f->key).add("name", f->name).add("type", f->type);
    out.add("isEditable", f->isEditable).add("isSelectable", f->isSelectable);
    // From here on an unset member leaves its key out, while a set but empty list is written as
    // []. A reader of the output can tell the two apart.
    if (f->clauseNames)
        out.add("clauseNames", json::writeList(*f->clauseNames, [](const QString &c) { return c; }));
    if (f->options)
        out.add("options", json::writeList(*f->options, jpdModelsWriteOption));
    // The configuration is tested first because the decorations are reached through it. They are
    // written at the top level of the field, not inside a "configuration" object.
    if (f->configuration && f->configuration->valueDecorations)
        out.add("valueDecorations", json::writeList(*f->configuration->valueDecorations, writeDecoration));
    if (f->filterOperators)
        out.add("filterOperators", json::writeList(*f->filterOperators, [](const QString &o) { return o; }));
    // Shows just that the list is set: the output is an empty array whatever the list holds.
    // chosenStatuses is treated the same way.
    if (f->chosenUsers)
        out.add("chosenUsers", json::ArrayWriter());
    if (f->chosenStatuses)
        out.add("chosenStatuses", json::ArrayWriter());
    return std::move(out).build();
}

// The avatar addresses go through their member table, and the other members are added by hand, so
// a new user member needs a line here.
json::JsonValue writeUser(const ideas::JPDUsers &u)
{
    json::ObjectWriter out;
    out.add("key", u.key).add("name", u.name).add("displayName", u.displayName).add("active", u.active);
    out.add("accountId", u.accountId).add("avatarUrls", jpd::writeMembers(u.avatarUrls));
    return std::move(out).build();
}

ORVANE_REGISTER_MODEL("JiraPolarisProjectConfiguration",
                      [](const Node &n) { return polaris::JiraPolarisProjectConfiguration::fromJson(n).toJson(); });
// In the four mutation models the part of the name before the dot is the key looked up under
// "data", and the part after it is the model read from the node. The string given to mutationNode
// has to match the key in the body.
ORVANE_REGISTER_MODEL("createPolarisView.Views",
                      [](const Node &n) { return mutationNode<polaris::Views>(n, "createPolarisView"); });
ORVANE_REGISTER_MODEL("updatePolarisView.Views",
                      [](const Node &n) { return mutationNode<polaris::Views>(n, "updatePolarisView"); });
ORVANE_REGISTER_MODEL("createPolarisViewSet.ViewSetsViewsets",
                      [](const Node &n) { return mutationNode<polaris::ViewSetsViewsets>(n, "createPolarisViewSet"); });
ORVANE_REGISTER_MODEL("updatePolarisViewSet.ViewSetsViewsets",
                      [](const Node &n) { return mutationNode<polaris::ViewSetsViewsets>(n, "updatePolarisViewSet"); });
ORVANE_REGISTER_MODEL("UserPermissions", [](const Node &n) { return network::UserPermissions::fromJson(n).toJson(); });
// readProjectFields takes the whole body and yields a list, so the result is a bare array with one
// object per field.
ORVANE_REGISTER_MODEL("JiraProductDiscoveryField.list",
                      [](const Node &n) { return json::writeList(ideas::readProjectFields(n), writeField); });
// Users go through writeUser, and the other three lists through the member tables of their items.
// All four keys are added, also when a list is empty.
ORVANE_REGISTER_MODEL("JpdIdeaSearch", [](const Node &n) {
    const auto search = ideas::JpdIdeaSearch::fromJson(n);
    json::ObjectWriter out;
    out.add("statuses", json::writeList(search.statuses, [](const auto &s) { return jpd::writeMembers(s); }));
    out.add("issueTypes", json::writeList(search.issueTypes, [](const auto &t) { return jpd::writeMembers(t); }));
    out.add("users", json::writeList(search.users, writeUser));
    out.add("issues", json::writeList(search.issues, [](const auto &i) { return jpd::writeMembers(i); }));
    return std::move(out).build();
});

} // namespace

} // namespace jpd_models
