/*
 * Turns the idea-insights reply into nested value objects and back; each fromJson and toJson hands
 * the work to readMembers and writeMembers, which walk the type's members() table. Reading goes
 * top down: the reply's fromJson finds "data", its reader calls Data::fromJson, and so on down to
 * the inline nodes of a description. Types that call traceJson log their node before parsing it,
 * so a nested object shows up again inside the output of its traced parents.
 */
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"

namespace orvane::responses::jpd_issue_insights {

using jpd::readMembers;
using jpd::traceJson;
using jpd::writeMembers;

SubContent SubContent::fromJson(const json::Node &node) { return readMembers<SubContent>(node); }
json::JsonValue SubContent::toJson() const { return writeMembers(*this); }

Content Content::fromJson(const json::Node &node) { return readMembers<Content>(node); }
json::JsonValue Content::toJson() const { return writeMembers(*this); }

JPDIssueInsightDescription JPDIssueInsightDescription::fromJson(const json::Node &node)
{
    // Traced ahead of readMembers, so with tracing on the node is on record even when a member of
    // the wrong type makes the read fail.
    traceJson("JPDIssueInsightDescription json : ", node);
    return readMembers<JPDIssueInsightDescription>(node);
}
json::JsonValue JPDIssueInsightDescription::toJson() const { return writeMembers(*this); }

AppInfo AppInfo::fromJson(const json::Node &node) { return readMembers<AppInfo>(node); }
json::JsonValue AppInfo::toJson() const { return writeMembers(*this); }

Refresh Refresh::fromJson(const json::Node &node) { return readMembers<Refresh>(node); }
json::JsonValue Refresh::toJson() const { return writeMembers(*this); }

Snippet Snippet::fromJson(const json::Node &node)
{
    traceJson("Snippet json : ", node);
    return readMembers<Snippet>(node);
}
json::JsonValue Snippet::toJson() const { return writeMembers(*this); }

Account Account::fromJson(const json::Node &node)
{
    traceJson("ACcount json : ", node);
    return readMembers<Account>(node);
}
json::JsonValue Account::toJson() const { return writeMembers(*this); }

JPDIssuePolarisInsight JPDIssuePolarisInsight::fromJson(const json::Node &node)
{
    // Runs once per insight, because the list reader calls fromJson for each item: a reply with 3
    // insights gives 3 of these traces.
    traceJson("JPDIssuePolarisInsight json : ", node);
    return readMembers<JPDIssuePolarisInsight>(node);
}
json::JsonValue JPDIssuePolarisInsight::toJson() const { return writeMembers(*this); }

PolarisLabel PolarisLabel::fromJson(const json::Node &node)
{
    traceJson("PolarisLabel json : ", node);
    return readMembers<PolarisLabel>(node);
}
json::JsonValue PolarisLabel::toJson() const { return writeMembers(*this); }

Data Data::fromJson(const json::Node &node)
{
    traceJson("Data json : ", node);
    return readMembers<Data>(node);
}
json::JsonValue Data::toJson() const { return writeMembers(*this); }

Gateway Gateway::fromJson(const json::Node &node) { return readMembers<Gateway>(node); }
json::JsonValue Gateway::toJson() const { return writeMembers(*this); }

Extensions Extensions::fromJson(const json::Node &node) { return readMembers<Extensions>(node); }
json::JsonValue Extensions::toJson() const { return writeMembers(*this); }

JPDIssueInsights JPDIssueInsights::fromJson(const json::Node &node)
{
    traceJson("JPDIssueInsights json : ", node);
    // No type here declares buildsFromNull, so a null reply fails the object check in readMembers
    // instead of giving an empty model.
    return readMembers<JPDIssueInsights>(node);
}
json::JsonValue JPDIssueInsights::toJson() const { return writeMembers(*this); }

} // namespace orvane::responses::jpd_issue_insights
