/*
 * Converts Tempo issues, work logs, plans and plan allocations between JSON and models, and writes
 * the body that describes a plan to be saved. The readers accept several shapes: a nested Jira
 * issue or Tempo's flat one, and alternative key names for the same value. Writers emit a single
 * flat shape, except TempoPlanData, which has one per account kind. Issues and work logs turn a
 * JSON error into an empty object, while plans and allocations let it reach the caller.
 */
#include "app/network/tempo_responses/tempo_models.h"

namespace orvane::models::tempo {

using field_io::optIntOrText;
using field_io::readFirst;
using field_io::readInto;

namespace {

// `issue.fields.<object>.<key>` as text; absent when any step is missing.
std::optional<QString> fieldsText(const json::Node &issue, std::string_view object, std::string_view key)
{
    // optObject wraps the callback's own optional in a second one, and each value_or removes a
    // layer. For "project" and "key", {"fields": {"project": {"key": "AB"}}} gives "AB".
    return issue
        .optObject("fields",
                   [&](const json::Node &fields) {
                       return fields.optObject(object, [&](const json::Node &o) { return o.optText(key); })
                           .value_or(std::nullopt);
                   })
        .value_or(std::nullopt);
}

// The summary lies directly under "fields", one level higher than fieldsText reaches, so a single
// layer has to be removed.
std::optional<QString> fieldsSummary(const json::Node &issue)
{
    return issue.optObject("fields", [](const json::Node &fields) { return fields.optText("summary"); })
        .value_or(std::nullopt);
}

// `issue.fields.project.id`, an integer or a text holding one.
std::optional<qint64> fieldsProjectId(const json::Node &issue)
{
    return issue
        .optObject("fields",
                   [](const json::Node &fields) {
                       return fields.optObject("project", [](const json::Node &p) { return optIntOrText(p, "id"); })
                           .value_or(std::nullopt);
                   })
        .value_or(std::nullopt);
}

// Absent is written as an explicit null, so the key is in the output either way; the two helpers
// below do the same for their types.
void put(json::ObjectWriter &w, std::string_view key, const std::optional<RawObject> &v)
{
    if (v)
        w.add(key, v->value);
    else
        w.addNull(key);
}

void put(json::ObjectWriter &w, std::string_view key, const std::optional<RawList> &v)
{
    if (v)
        w.add(key, v->value);
    else
        w.addNull(key);
}

// Takes any model that has a toJson; used for the issue, the location and the plan item info.
template <class T>
void putModel(json::ObjectWriter &w, std::string_view key, const std::optional<T> &v)
{
    if (v)
        w.add(key, v->toJson());
    else
        w.addNull(key);
}

} // namespace

// --- TempoIssue -------------------------------------------------------------

TempoIssue TempoIssue::fromJson(const json::Node &node, const std::optional<TempoAccount> &account)
{
    // One value of the wrong type discards the whole issue, including what was already read.
    // Because the error stops here, a work log with such an issue is still read and holds an empty
    // issue.
    try {
        node.expect(json::Kind::Object);
        TempoIssue issue;
        readInto(node, "estimatedRemainingSeconds", issue.estimatedRemainingSeconds);
        readInto(node, "originalEstimateSeconds", issue.originalEstimateSeconds);
        if (node.present("fields")) {
            // A Jira issue.
            json::ObjectWriter type;
            // Wrapped in a map so that issueType has one stored form whichever shape came in. In
            // this branch it is always set, even when the icon URL is missing.
            type.add("iconUrl", fieldsText(node, "issuetype", "iconUrl"));
            issue.issueType = RawObject{std::move(type).build()};
            issue.projectId = fieldsProjectId(node);
            issue.projectKey = fieldsText(node, "project", "key");
            issue.summary = fieldsSummary(node);
            issue.reporterKey = fieldsText(node, "reporter", "self");
            issue.issueStatus = fieldsText(node, "status", "name");
        } else {
            // Null leaves issueType empty, a text is wrapped in a map and an object is kept as it
            // is. Anything else fails the expect below, and the whole issue comes back empty.
            node.with("issueType", [&](const json::Node &type) {
                if (type.isNull())
                    return;
                if (type.isText()) {
                    // Tempo Server names the type and gives its icon path.
                    json::ObjectWriter map;
                    map.add("issueType", type.toText());
                    const auto icon = node.optText("iconUrl");
                    // The account's base URL goes directly in front of the path with no separator
                    // added: base "B" and path "/i.png" give "B/i.png". Without an account the
                    // path stands alone. The parentheses are needed because + binds tighter than
                    // the conditional.
                    if (icon)
                        map.add("iconUrl", (account ? account->baseUrl : QString()) + *icon);
                    else
                        map.addNull("iconUrl");
                    issue.issueType = RawObject{std::move(map).build()};
                    return;
                }
                type.expect(json::Kind::Object);
                issue.issueType = RawObject{type.toValue()};
            });
            readInto(node, "projectId", issue.projectId);
            readInto(node, "projectKey", issue.projectKey);
            readInto(node, "summary", issue.summary);
            readInto(node, "reporterKey", issue.reporterKey);
            readInto(node, "issueStatus", issue.issueStatus);
        }
        // key and id stand outside "fields" in both shapes, so they are read once for both. An id
        // of 10001 and one of "10001" give the same number.
        readInto(node, "key", issue.key);
        issue.id = optIntOrText(node, "id");
        return issue;
    } catch (const json::JsonError &) {
        return {};
    }
}

json::JsonValue TempoIssue::toJson() const
{
    // Writes the flat shape with no "fields" key, so reading it back takes the second branch of
    // fromJson, where issueType is an object or null.
    json::ObjectWriter w;
    w.add("estimatedRemainingSeconds", estimatedRemainingSeconds);
    w.add("originalEstimateSeconds", originalEstimateSeconds);
    put(w, "issueType", issueType);
    w.add("projectId", projectId);
    w.add("projectKey", projectKey);
    w.add("summary", summary);
    w.add("reporterKey", reporterKey);
    w.add("issueStatus", issueStatus);
    w.add("key", key);
    w.add("id", id);
    return std::move(w).build();
}

// --- TempoWorkLog -----------------------------------------------------------

TempoWorkLog TempoWorkLog::fromJson(const json::Node &node, const std::optional<TempoAccount> &account)
{
    // The account kind decides how attributes and author are read, so nothing is parsed without
    // one. The result is the same empty log as after a JSON error, and a caller cannot tell the
    // two cases apart.
    if (!account)
        return {};
    const bool isCloud = account->isCloud;
    try {
        node.expect(json::Kind::Object);
        TempoWorkLog log;
        // Here and in the other readFirst calls the keys stand in order of preference, so their
        // order matters.
        readFirst(node, {"billableSeconds", "billedSeconds"}, log.billableSeconds);
        readInto(node, "timeSpent", log.timeSpent);
        readInto(node, "timeSpentSeconds", log.timeSpentSeconds);
        log.issue = node.optObject("issue", [&account](const json::Node &n) { return TempoIssue::fromJson(n, account); });
        // Despite the member's name, the Jira work log id is preferred over Tempo's own.
        readFirst(node, {"jiraWorklogId", "tempoWorklogId"}, log.tempoWorklogId);
        readInto(node, "id", log.id);
        readInto(node, "startTime", log.startTime);
        readFirst(node, {"description", "comment"}, log.comment);
        readInto(node, "location", log.location);
        readInto(node, "workAttributeValues", log.workAttributeValues);
        if (isCloud) {
            // Tempo Cloud always sends the attributes object.
            log.editCloudWorkAttributeValues = node.object("attributes", [](const json::Node &attributes) {
                std::optional<RawList> values;
                readInto(attributes, "values", values);
                return values;
            });
        }
        // Read for both account kinds, so a Cloud log has the whole attributes value here and its
        // list in editCloudWorkAttributeValues.
        readInto(node, "attributes", log.serverWorkAttributeValues);
        readFirst(node, {"startDate", "dateStarted", "started"}, log.started);
        readInto(node, "originTaskId", log.originTaskId);
        readInto(node, "dateCreated", log.dateCreated);
        readInto(node, "dateUpdated", log.dateUpdated);
        // An author is an object whose identifying key depends on the account kind; the plain
        // worker key is the fallback. Once an author is present, worker is not consulted, even if
        // the author lacks that key.
        if (node.present("author"))
            log.worker = node.object("author", [isCloud](const json::Node &author) {
                return author.optText(isCloud ? "accountId" : "key");
            });
        else
            readInto(node, "worker", log.worker);
        readInto(node, "updater", log.updater);
        readInto(node, "originId", log.originId);
        return log;
    } catch (const json::JsonError &) {
        return {};
    }
}

json::JsonValue TempoWorkLog::toJson() const
{
    // Values go out under the member names, such as started and comment. fromJson lists these
    // names among its alternatives, so it can read them back.
    json::ObjectWriter w;
    w.add("billableSeconds", billableSeconds);
    w.add("timeSpent", timeSpent);
    w.add("timeSpentSeconds", timeSpentSeconds);
    putModel(w, "issue", issue);
    w.add("tempoWorklogId", tempoWorklogId);
    w.add("comment", comment);
    putModel(w, "location", location);
    put(w, "workAttributeValues", workAttributeValues);
    put(w, "editCloudWorkAttributeValues", editCloudWorkAttributeValues);
    put(w, "serverWorkAttributeValues", serverWorkAttributeValues);
    w.add("started", started);
    w.add("originTaskId", originTaskId);
    w.add("dateCreated", dateCreated);
    w.add("dateUpdated", dateUpdated);
    w.add("worker", worker);
    w.add("updater", updater);
    w.add("originId", originId);
    w.add("startTime", startTime);
    return std::move(w).build();
}

// --- TempoPlan --------------------------------------------------------------

TempoPlan TempoPlan::fromJson(const json::Node &node)
{
    // There is no catch in this reader: a plan of the wrong shape raises an error that the caller
    // has to handle.
    node.expect(json::Kind::Object);
    TempoPlan plan;
    readInto(node, "key", plan.key);
    plan.id = optIntOrText(node, "id");
    readInto(node, "type", plan.type);
    if (node.present("fields")) {
        // For a Jira issue the plan's name is that of the project, while the issue's own title
        // goes to summary.
        plan.name = fieldsText(node, "project", "name");
        plan.summary = fieldsSummary(node);
        plan.iconUrl = fieldsText(node, "issuetype", "iconUrl");
        plan.projectKey = fieldsText(node, "project", "key");
        plan.projectId = fieldsProjectId(node);
    } else {
        readInto(node, "name", plan.name);
        readInto(node, "summary", plan.summary);
        readInto(node, "iconUrl", plan.iconUrl);
        readInto(node, "projectKey", plan.projectKey);
        readInto(node, "projectId", plan.projectId);
    }
    readInto(node, "iconName", plan.iconName);
    readInto(node, "projectColor", plan.projectColor);
    node.with("avatarUrls", [&plan](const json::Node &urls) {
        if (urls.isNull())
            return;
        // Sizes are kept as pairs in a list, not in a map, so they stay in the order in which they
        // are visited: {"48x48": "a", "24x24": "b"} gives the 48x48 pair first.
        urls.forEachMember([&plan](std::string_view size, const json::Node &url) {
            plan.avatarUrls.push_back({QString::fromUtf8(size.data(), qsizetype(size.size())), url.toText()});
        });
    });
    readInto(node, "planItemUrl", plan.planItemUrl);
    readInto(node, "issueStatus", plan.issueStatus);
    return plan;
}

json::JsonValue TempoPlan::toJson() const
{
    // With no avatars this writes an empty object, not null, and fromJson turns that back into an
    // empty list.
    json::ObjectWriter urls;
    for (const auto &[size, url] : avatarUrls)
        urls.add(size.toStdString(), url);

    json::ObjectWriter w;
    w.add("key", key);
    w.add("id", id);
    w.add("type", type);
    w.add("name", name);
    w.add("summary", summary);
    w.add("iconName", iconName);
    w.add("iconUrl", iconUrl);
    w.add("projectKey", projectKey);
    w.add("projectId", projectId);
    w.add("projectColor", projectColor);
    w.add("avatarUrls", std::move(urls));
    w.add("planItemUrl", planItemUrl);
    put(w, "issueStatus", issueStatus);
    return std::move(w).build();
}

// --- TempoPlanAllocation ----------------------------------------------------

TempoPlanAllocation TempoPlanAllocation::fromJson(const json::Node &node, bool isCloud)
{
    node.expect(json::Kind::Object);
    TempoPlanAllocation a;
    readFirst(node, {"id", "allocationId"}, a.allocationId);
    readInto(node, "assignee", a.assigneeKey);
    readInto(node, "assigneeType", a.assigneeType);
    readInto(node, "planItemId", a.planItemId);
    readInto(node, "planItem", a.planItem);
    // On Cloud the type lies inside planItem, so that key is read twice: above as a whole and here
    // for its type. Otherwise the type has a key of its own.
    if (isCloud)
        a.planItemType = node.optObject("planItem", [](const json::Node &item) { return item.optText("type"); })
                             .value_or(std::nullopt);
    else
        readInto(node, "planItemType", a.planItemType);
    readInto(node, "planItemInfo", a.planItemInfo);
    readFirst(node, {"description", "planDescription"}, a.description);
    readInto(node, "day", a.day);
    // The first key wins when it is there at all, even holding null.
    a.plannedSecondsPerDay = node.has("plannedSecondsPerDay") ? node.optReal("plannedSecondsPerDay")
                                                               : node.optReal("timePlannedSeconds");
    readInto(node, "secondsPerDay", a.secondsPerDay);
    readInto(node, "includeNonWorkingDays", a.includeNonWorkingDays);
    readFirst(node, {"startDate", "planStart"}, a.start);
    readFirst(node, {"startTime", "planStartTime"}, a.startTime);
    readFirst(node, {"endDate", "planEnd"}, a.end);
    readInto(node, "location", a.location);

    // A throwaway target for values the model has no member for. It is reused because its content
    // is never looked at.
    std::optional<QString> unused;
    readInto(node, "planCreator", unused);
    readFirst(node, {"createdAt", "dateCreated"}, unused);
    readFirst(node, {"updatedAt", "dateUpdated"}, unused);
    return a;
}

json::JsonValue TempoPlanAllocation::toJson() const
{
    // The keys follow the member names and not the request's: start for startDate or planStart,
    // assigneeKey for assignee.
    json::ObjectWriter w;
    w.add("allocationId", allocationId);
    w.add("assigneeKey", assigneeKey);
    w.add("assigneeType", assigneeType);
    putModel(w, "planItemInfo", planItemInfo);
    put(w, "planItem", planItem);
    w.add("planItemId", planItemId);
    w.add("plannedSecondsPerDay", plannedSecondsPerDay);
    w.add("planItemType", planItemType);
    w.add("description", description);
    w.add("day", day);
    w.add("secondsPerDay", secondsPerDay);
    w.add("includeNonWorkingDays", includeNonWorkingDays);
    w.add("start", start);
    w.add("startTime", startTime);
    w.add("end", end);
    return std::move(w).build();
}

// --- TempoPlanData ----------------------------------------------------------

json::JsonValue TempoPlanData::toJson(const TempoAccount &account) const
{
    json::ObjectWriter w;
    // The two account kinds expect different key names for the same members, so each branch writes
    // its full set. end goes out as endDate or end, and secondsPerDay as plannedSecondsPerDay or
    // secondsPerDay.
    if (account.isCloud) {
        // The Cloud assignee is the account passed in, not the assigneeKey member, which only the
        // other branch writes.
        w.add("assigneeId", account.accountId);
        w.add("assigneeType", QStringLiteral("USER"));
        w.add("description", description);
        w.add("endDate", end);
        // The form's switch is sent as set: always sending true would plan
        // non-working days the user switched off. Unset counts as Tempo's default.
        w.add("includeNonWorkingDays", includeNonWorkingDays.value_or(true));
        w.add("planItemId", planItemId);
        w.add("planItemType", planItemType);
        w.add("plannedSecondsPerDay", secondsPerDay);
        w.add("startDate", start);
    } else {
        w.add("allocationId", allocationId);
        w.add("assigneeKey", assigneeKey);
        w.add("day", day);
        w.add("description", description);
        w.add("end", end);
        // Unset is passed on as unset here, with no default filled in as on Cloud.
        w.add("includeNonWorkingDays", includeNonWorkingDays);
        w.add("planApproval", planApproval);
        w.add("planItemId", planItemId);
        w.add("planItemType", planItemType);
        w.add("secondsPerDay", secondsPerDay);
        w.add("start", start);
    }
    return std::move(w).build();
}

// TempoLocation takes its definitions from the shared macro instead of hand-written ones like the
// models above.
ORVANE_FIELD_MODEL_DEFINITIONS(TempoLocation)

} // namespace orvane::models::tempo
