#include "app/network/responses/issue.h"

#include "app/core/json/json_parts.h"
#include "app/network/responses/issue_links.h"
#include "app/network/responses/response_reading.h"

#include <vector>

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

// The keys of an issue's fields that are read: a fields object of a search
// has dozens of members (custom fields among them), and its members are taken
// out of their document order, so all of them are found in one pass.
constexpr auto kFieldKeys = json::keySet("resolution", "labels", "issuelinks", "assignee", "components", "subtasks",
                                         "attachment", "reporter", "votes", "issuetype", "project", "watches",
                                         "summary", "duedate", "comment", "priority", "status", "lastViewed",
                                         "resolutiondate", "updated", "description", "aggregatetimeoriginalestimate",
                                         "timeoriginalestimate", "timeestimate", "workratio", "progress",
                                         "aggregateprogress", "creator", "timetracking", "worklog");

std::optional<qint64> optIntOf(const json::Node &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

template <class F>
auto optListOf(const json::Node &value, F &&read) -> std::optional<decltype(value.items(read))>
{
    if (value.isNull())
        return std::nullopt;
    return value.items(read);
}

// Reads the fields into `f`, a new Fields: the issue reads them in place
// rather than moving a whole record about.
void readFields(const json::Node &node, Fields &f)
{
    node.expect(json::Kind::Object);
    const json::Members m(node, kFieldKeys);
    // The records that repeat from issue to issue share their texts and records.
    using detail::objectInto;
    using detail::optTextOf;
    using detail::sharedObjectInto;
    sharedObjectInto(m.at(kFieldKeys.index("resolution")), issue_parts::Resolution::fromJson, f.resolution);
    f.labels = optListOf(m.at(kFieldKeys.index("labels")), labelText);
    f.issuelinks = optListOf(m.at(kFieldKeys.index("issuelinks")), issue_links::IssueLinks::fromJson);
    sharedObjectInto(m.at(kFieldKeys.index("assignee")), jira_user::Assignee::fromJson, f.assignee);
    {
        const json::ShareTexts sharing;
        f.components = optListOf(m.at(kFieldKeys.index("components")), issue_parts::Component::fromJson);
    }
    f.subtasks = optListOf(m.at(kFieldKeys.index("subtasks")), issue_parts::SubTask::fromJson);
    f.attachment = optListOf(m.at(kFieldKeys.index("attachment")), issue_parts::Attachment::fromJson);
    sharedObjectInto(m.at(kFieldKeys.index("reporter")), jira_user::Reporter::fromJson, f.reporter);
    objectInto(m.at(kFieldKeys.index("votes")), votes::Votes::fromJson, f.votes);
    sharedObjectInto(m.at(kFieldKeys.index("issuetype")), issue_parts::IssueType::fromJson, f.issuetype);
    sharedObjectInto(m.at(kFieldKeys.index("project")), issue_parts::Project::fromJson, f.project);
    objectInto(m.at(kFieldKeys.index("watches")), watchers::Watches::fromJson, f.watches);
    f.summary = optTextOf(m.at(kFieldKeys.index("summary")));
    {
        // Many issues of a page fall due on the same day.
        const json::ShareTexts sharing;
        f.duedate = optTextOf(m.at(kFieldKeys.index("duedate")));
    }
    objectInto(m.at(kFieldKeys.index("comment")), comment::Comment::fromJson, f.comment);
    sharedObjectInto(m.at(kFieldKeys.index("priority")), issue_parts::Priority::fromJson, f.priority);
    sharedObjectInto(m.at(kFieldKeys.index("status")), issue_parts::Status::fromJson, f.status);

    // Read for their types only.
    detail::checkTextValue(m.at(kFieldKeys.index("lastViewed")));
    detail::checkTextValue(m.at(kFieldKeys.index("resolutiondate")));
    detail::checkTextValue(m.at(kFieldKeys.index("updated")));
    detail::checkTextValue(m.at(kFieldKeys.index("description")));
    optIntOf(m.at(kFieldKeys.index("aggregatetimeoriginalestimate")));
    optIntOf(m.at(kFieldKeys.index("timeoriginalestimate")));
    optIntOf(m.at(kFieldKeys.index("timeestimate")));
    optIntOf(m.at(kFieldKeys.index("workratio")));
    detail::checkObjectValue(m.at(kFieldKeys.index("progress")), issue_parts::Progress::fromJson);
    detail::checkObjectValue(m.at(kFieldKeys.index("aggregateprogress")), issue_parts::AggregateProgress::fromJson);
    detail::checkObjectValue(m.at(kFieldKeys.index("creator")), jira_user::Creator::fromJson);
    detail::checkObjectValue(m.at(kFieldKeys.index("timetracking")), checkTimeTracking);
    detail::checkObjectValue(m.at(kFieldKeys.index("worklog")), checkWorkLog);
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
    // The issues' own texts (keys, summaries, addresses) in a few blocks.
    const json::PackTexts packing;
    IssueList l;
    node.optInt("startAt");
    node.optInt("maxResults");
    l.nextPageToken = node.optText("nextPageToken");
    l.total = node.optInt("total");
    node.with("issues", [&l](const json::Node &issues) {
        if (issues.isNull())
            return;
        issues.expect(json::Kind::List); // before sizing the list by it
        // A page's issues read apart from each other, so a long page is read
        // in parts at once, each issue into its own slot.
        // An issue that cannot be read is left out and named, never the page.
        const qsizetype n = issues.size();
        l.issues.resize(n);
        std::vector<std::optional<json::SkippedItem>> failed(static_cast<size_t>(n));
        Issue *into = l.issues.data();
        std::optional<json::SkippedItem> *failedAt = failed.data();
        json::readItemsInParts(issues, [into, failedAt](const json::Node &item, qsizetype i) {
            try {
                readIssue(item, into[i]);
            } catch (const json::JsonError &e) {
                failedAt[i].emplace(json::SkippedItem{json::itemName(item, i, {"key", "id"}), e});
            }
        });
        QList<json::SkippedItem> skipped;
        for (qsizetype i = n - 1; i >= 0; --i) {
            if (failed[size_t(i)]) {
                skipped.prepend(*failed[size_t(i)]);
                l.issues.removeAt(i);
            }
        }
        if (!skipped.isEmpty()) {
            json::noteSkipped("issues", skipped);
            l.skipped = std::move(skipped);
        }
    });
    return l;
}

} // namespace orvane::responses::issue
