// The Product Discovery reply models. Those without a writer of their own are
// written through their member tables.

#include "tests/model_registry/model_registry.h"

#include "app/network/jira_product_discovery_responses/jpd_history_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_details_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"
#include "app/network/jira_product_discovery_responses/polaris_delivery_data.h"
#include "app/network/jira_product_discovery_responses/polaris_description.h"
#include "app/network/jira_product_discovery_responses/polaris_plays_insights.h"

namespace {

using namespace orvane;
using namespace orvane::responses;
using json::Node;

ORVANE_REGISTER_MODEL("JPDIssueInsights",
                      [](const Node &n) { return jpd_issue_insights::JPDIssueInsights::fromJson(n).toJson(); });
ORVANE_REGISTER_MODEL("JPDIssueDetailsResponse", [](const Node &n) {
    const auto r = jpd_issue_details_response::JPDIssueDetailsResponse::fromJson(n);
    json::ObjectWriter out;
    out.add("issue", r.issue.toJson());
    out.add("statuses", r.statuses.toJson());
    out.add("issueTypes", r.issueTypes.toJson());
    return std::move(out).build();
});
ORVANE_REGISTER_MODEL("JPDHistoryResponse",
                      [](const Node &n) { return jpd::writeMembers(jpd_history_response::JPDHistoryResponse::fromJson(n)); });
ORVANE_REGISTER_MODEL("PolarisPlays",
                      [](const Node &n) { return jpd::writeMembers(polaris_plays_insights::PolarisPlays::fromJson(n)); });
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

} // namespace
