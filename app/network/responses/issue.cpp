#include "app/network/responses/issue.h"

#include "app/network/responses/issue_links.h"
#include "app/network/responses/response_reading.h"

namespace orvane::responses::issue {

using detail::writeOptional;

namespace {

// The time tracking and work log of an issue are not kept here, but a body whose
// values there have the wrong types is refused like any other.
void checkTimeTracking(const json::Node &node)
{
    node.expect(json::Kind::Object);
    node.optText("originalEstimate");
    node.optText("remainingEstimate");
    node.optText("timeSpent");
    node.optInt("timeSpentSeconds");
    node.optInt("originalEstimateSeconds");
    node.optInt("remainingEstimateSeconds");
}

void checkWorkLog(const json::Node &node)
{
    node.expect(json::Kind::Object);
    node.optInt("startAt");
    node.optInt("maxResults");
    node.optInt("total");
    node.optList("worklogs", [](const json::Node &item) {
        item.expect(json::Kind::Object);
        return 0;
    });
}

// Calls f(item) for each item of a list node, each with its own path.
template <class F>
void forEachItem(const json::Node &list, F &&f)
{
    list.items([&](const json::Node &item) {
        f(item);
        return char(0);
    });
}

QString labelText(const json::Node &item)
{
    if (item.isText() || item.isNumber())
        return detail::textForm(item);
    item.fail(QStringLiteral("expected text or number, found %1").arg(json::kindName(item.kind())));
}

} // namespace

Fields::Fields() = default;
Fields::Fields(const Fields &) = default;
Fields::Fields(Fields &&) noexcept = default;
Fields &Fields::operator=(const Fields &) = default;
Fields &Fields::operator=(Fields &&) noexcept = default;
Fields::~Fields() = default;
bool Fields::operator==(const Fields &other) const = default;

namespace {

// Reads the fields into `f`, a new Fields: the issue reads them in place
// rather than moving a whole record about.
void readFields(const json::Node &node, Fields &f)
{
    node.expect(json::Kind::Object);
    // The records that repeat from issue to issue share their texts and records.
    using detail::sharedObject;
    f.resolution = sharedObject(node, "resolution", issue_parts::Resolution::fromJson);
    f.labels = node.optList("labels", labelText);
    f.issuelinks = node.optList("issuelinks", issue_links::IssueLinks::fromJson);
    f.assignee = sharedObject(node, "assignee", jira_user::Assignee::fromJson);
    f.components = [&] {
        const json::ShareTexts sharing;
        return node.optList("components", issue_parts::Component::fromJson);
    }();
    f.subtasks = node.optList("subtasks", issue_parts::SubTask::fromJson);
    f.attachment = node.optList("attachment", issue_parts::Attachment::fromJson).value_or(QList<issue_parts::Attachment>());
    f.reporter = sharedObject(node, "reporter", jira_user::Reporter::fromJson);
    f.votes = node.optObject("votes", votes::Votes::fromJson);
    f.issuetype = sharedObject(node, "issuetype", issue_parts::IssueType::fromJson);
    f.project = sharedObject(node, "project", issue_parts::Project::fromJson);
    f.watches = node.optObject("watches", watchers::Watches::fromJson);
    f.summary = node.optText("summary");
    f.duedate = node.optText("duedate");
    f.comment = node.optObject("comment", comment::Comment::fromJson);
    f.priority = sharedObject(node, "priority", issue_parts::Priority::fromJson);
    f.status = sharedObject(node, "status", issue_parts::Status::fromJson);

    // Read for their types only.
    detail::checkText(node, "lastViewed");
    detail::checkText(node, "resolutiondate");
    detail::checkText(node, "updated");
    detail::checkText(node, "description");
    node.optInt("aggregatetimeoriginalestimate");
    node.optInt("timeoriginalestimate");
    node.optInt("timeestimate");
    node.optInt("workratio");
    detail::checkObject(node, "progress", issue_parts::Progress::fromJson);
    detail::checkObject(node, "aggregateprogress", issue_parts::AggregateProgress::fromJson);
    detail::checkObject(node, "creator", jira_user::Creator::fromJson);
    detail::checkObject(node, "timetracking", checkTimeTracking);
    detail::checkObject(node, "worklog", checkWorkLog);
}

// Reads the issue into `i`, a new Issue.
void readIssue(const json::Node &node, Issue &i)
{
    node.expect(json::Kind::Object);
    {
        const json::ShareTexts sharing;
        i.expand = node.optText("expand");
    }
    i.id = node.optText("id");
    i.self = node.optText("self");
    i.key = node.optText("key");
    node.with("fields", [&i](const json::Node &fields) {
        if (fields.isNull())
            return;
        fields.expect(json::Kind::Object);
        readFields(fields, i.fields.emplace());
    });
}

} // namespace

Fields Fields::fromJson(const json::Node &node)
{
    Fields f;
    readFields(node, f);
    return f;
}

json::JsonValue Fields::toJson() const
{
    json::ObjectWriter o;
    o.add("summary", summary)
        .add("status", writeOptional(status))
        .add("priority", writeOptional(priority))
        .add("issuetype", writeOptional(issuetype));
    return std::move(o).build();
}

Issue Issue::fromJson(const json::Node &node)
{
    Issue i;
    readIssue(node, i);
    return i;
}

json::JsonValue Issue::toJson() const
{
    json::ObjectWriter o;
    o.add("expand", expand)
        .add("id", id)
        .add("self", self)
        .add("key", key)
        .add("fields", writeOptional(fields))
        .add("isCreateScreen", isCreateScreen);
    return std::move(o).build();
}

IssueList IssueList::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    // Statuses, users and the like repeat across the page: each distinct text once.
    const json::SharedTextsPage sharing;
    IssueList l;
    node.optInt("startAt");
    node.optInt("maxResults");
    l.nextPageToken = node.optText("nextPageToken");
    l.total = node.optInt("total");
    node.with("issues", [&l](const json::Node &issues) {
        if (issues.isNull())
            return;
        l.issues.reserve(issues.size());
        forEachItem(issues, [&l](const json::Node &item) { readIssue(item, l.issues.emplace_back()); });
    });
    return l;
}

} // namespace orvane::responses::issue
