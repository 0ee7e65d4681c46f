// Worklog, time-tracking, dashboard, notification, service-desk and Tempo
// models. Models whose reader depends on the account kind are registered once
// per kind ("….cloud", "….dc"). Models without a writer of their own are shown
// through their field table or a small dump of what was read.

#include "tests/model_registry/model_registry.h"

#include "app/network/dashboard_responses/dashboard_response.h"
#include "app/network/notification_responses/notification_list_response.h"
#include "app/network/service_desk_responses/canned_response.h"
#include "app/network/service_desk_responses/customer_check_response.h"
#include "app/network/service_desk_responses/queue_response.h"
#include "app/network/service_desk_responses/related_article_response.h"
#include "app/network/service_desk_responses/request_type_response.h"
#include "app/network/service_desk_responses/sla_response.h"
#include "app/network/tempo_responses/tempo_models.h"
#include "app/network/worklog_responses/worklog_response.h"

using namespace orvane::models;
using orvane::json::JsonValue;
using orvane::json::Node;
using orvane::json::ObjectWriter;
using orvane::json::writeList;

// For models with a toJson of their own. The lambda is itself a macro argument, and braces do not
// shield commas from the preprocessor, so a comma in such a function has to stand inside
// parentheses.
#define ORVANE_REGISTER_WRITABLE(name, Type) \
    ORVANE_REGISTER_MODEL(name, [](const Node &n) { return Type::fromJson(n).toJson(); })
// For models described by a field table: what is read is written back through
// field_io::writeFields, with no dump function needed.
#define ORVANE_REGISTER_TABLE(name, Type) \
    ORVANE_REGISTER_MODEL(name, [](const Node &n) { return field_io::writeFields(Type::fromJson(n)); })

namespace {

using namespace service_desk;

// columns is a list, so it is turned into a JSON value by field_io before it is added. The other
// members go to the writer directly.
JsonValue dumpQueue(const Queue &q)
{
    ObjectWriter w;
    w.add("id", q.id).add("name", q.name).add("jql", q.jql).add("completeJql", q.completeJql).add("order", q.order);
    w.add("columns", field_io::toValue(q.columns));
    return std::move(w).build();
}

// Nests the queues through dumpQueue, so a queue looks the same here as under the "Queue" name.
JsonValue dumpCategory(const QueueCategory &c)
{
    ObjectWriter w;
    w.add("name", c.name).add("queues", writeList(c.queues, dumpQueue));
    return std::move(w).build();
}

// The model holds the counts as a list, and this turns them into an object keyed by queue id. An
// entry with queueId "12" and issueCount 5 comes out as {"issueCounts":{"12":{"issueCount":5}}}.
JsonValue dumpCloudCounts(const QueueCloudCountResponse &r)
{
    ObjectWriter counts;
    for (const auto &c : r.issueCounts) {
        // A fresh writer for each entry, because it is moved into counts at the end of the round.
        ObjectWriter one;
        one.add("issueCount", c.issueCount);
        counts.add(c.queueId.toStdString(), std::move(one));
    }
    // The outer object is made last, since counts has to be complete before it is moved in.
    ObjectWriter w;
    w.add("issueCounts", std::move(counts));
    return std::move(w).build();
}

// The lowest of the three dump levels for the data center counts: response, group, item. Only
// params has a field table, so the key and label are added by hand.
JsonValue dumpDCItem(const QueueDCCountConfigurationItem &item)
{
    ObjectWriter i;
    i.add("key", item.key).add("label", item.label);
    i.add("params", field_io::writeFields(item.params));
    return std::move(i).build();
}

JsonValue dumpDCGroup(const QueueDCCount &group)
{
    ObjectWriter w;
    w.add("label", group.label);
    w.add("items", writeList(group.items, dumpDCItem));
    return std::move(w).build();
}

// Gives a bare array of groups, unlike the cloud counts, which are wrapped in an "issueCounts"
// object.
JsonValue dumpDCCounts(const QueueDCCountResponse &r) { return writeList(r.counts, dumpDCGroup); }

// The icon addresses are kept as a JSON value and passed on as they were read, without a model in
// between. When there are none, the key is still written, as null.
JsonValue dumpRequestType(const RequestType &t)
{
    ObjectWriter w;
    w.add("id", t.id).add("name", t.name).add("descriptionHtml", t.descriptionHtml).add("icon", t.icon).add("key", t.key);
    if (t.iconUrlsJson)
        w.add("iconUrls", t.iconUrlsJson->value);
    else
        w.addNull("iconUrls");
    return std::move(w).build();
}

// Used for both account kinds, so the ".cloud" and ".dc" outputs differ just by what the reader
// made of the body.
JsonValue dumpRequestTypes(const RequestTypesResponse &r)
{
    ObjectWriter w;
    w.add("validRequestTypes", writeList(r.validRequestTypes, dumpRequestType));
    return std::move(w).build();
}

// Returns an optional because that is what the Tempo readers are given here, though it is set on
// each call. The site and account id are fixed, so the output does not depend on a signed-in user;
// cloud alone tells the two kinds apart.
std::optional<tempo::TempoAccount> worklogModelsAccount(bool cloud)
{
    return tempo::TempoAccount{cloud, QStringLiteral("https://jira.example.test"), QStringLiteral("557058:account")};
}

} // namespace

// Worklogs and time tracking
ORVANE_REGISTER_WRITABLE("WorkLog", WorkLog);
ORVANE_REGISTER_WRITABLE("WorklogItem", WorklogItem);
ORVANE_REGISTER_WRITABLE("TimeTracking", TimeTracking);

// Dashboards
ORVANE_REGISTER_WRITABLE("DashboardResponse", DashboardResponse);
ORVANE_REGISTER_WRITABLE("DashboardsModel", DashboardsModel);

// Notifications
ORVANE_REGISTER_WRITABLE("NotificationListResponse", notifications::NotificationListResponse);
// The prefix in the registered name marks the namespace of a type whose own name is too general
// for a registry shared by all model areas.
ORVANE_REGISTER_WRITABLE("notifications.Data", notifications::Data);
ORVANE_REGISTER_WRITABLE("SingleJiraNotification", notifications::SingleJiraNotification);

// Service desk: queues
ORVANE_REGISTER_MODEL("Queue", [](const Node &n) { return dumpQueue(Queue::fromJson(n)); });
ORVANE_REGISTER_MODEL("QueueCategory", [](const Node &n) { return dumpCategory(QueueCategory::fromJson(n)); });
// Cloud queues arrive grouped in categories, so there is one more level here than in the data
// center response below, which holds the queues directly.
ORVANE_REGISTER_MODEL("QueueCloudResponse", [](const Node &n) {
    ObjectWriter w;
    w.add("categories", writeList(QueueCloudResponse::fromJson(n).categories, dumpCategory));
    return std::move(w).build();
});
ORVANE_REGISTER_MODEL("QueueDCResponse", [](const Node &n) {
    ObjectWriter w;
    w.add("queues", writeList(QueueDCResponse::fromJson(n).queues, dumpQueue));
    return std::move(w).build();
});
ORVANE_REGISTER_MODEL("QueueCloudCountResponse", [](const Node &n) { return dumpCloudCounts(QueueCloudCountResponse::fromJson(n)); });
ORVANE_REGISTER_MODEL("QueueDCCountResponse", [](const Node &n) { return dumpDCCounts(QueueDCCountResponse::fromJson(n)); });
// Group, item and params are also registered on their own, so each level can be checked with a
// small body instead of a whole response.
ORVANE_REGISTER_MODEL("QueueDCCount", [](const Node &n) { return dumpDCGroup(QueueDCCount::fromJson(n)); });
ORVANE_REGISTER_MODEL("QueueDCCountConfigurationItem", [](const Node &n) {
    return dumpDCItem(QueueDCCountConfigurationItem::fromJson(n));
});
ORVANE_REGISTER_TABLE("QueueDCCountConfigurationItemParams", QueueDCCountConfigurationItemParams);

// Service desk: customer check
ORVANE_REGISTER_WRITABLE("CustomerCheck", CustomerCheck);
// User and the types below are found without their namespace because of the using-directive inside
// the anonymous namespace above, which also takes effect in the file scope around it.
ORVANE_REGISTER_WRITABLE("service_desk.User", User);
ORVANE_REGISTER_WRITABLE("service_desk.Avatars", Avatars);
ORVANE_REGISTER_WRITABLE("service_desk.TimeZone", TimeZone);
ORVANE_REGISTER_WRITABLE("service_desk.Language", Language);

// Service desk: SLAs
ORVANE_REGISTER_TABLE("SlaResponse", SlaResponse);
// Each part of the SLA answer has its own name besides the whole response, so a failing field can
// be narrowed down to the level it sits in.
ORVANE_REGISTER_TABLE("SlaValues", SlaValues);
ORVANE_REGISTER_TABLE("OngoingCycle", OngoingCycle);
ORVANE_REGISTER_TABLE("CompletedCycles", CompletedCycles);
ORVANE_REGISTER_TABLE("GoalDuration", GoalDuration);
ORVANE_REGISTER_TABLE("StartTime", StartTime);

// Service desk: request types
ORVANE_REGISTER_MODEL("RequestType.cloud", [](const Node &n) { return dumpRequestType(RequestType::fromJson(n, true)); });
// The flag tells the reader the account kind: true for cloud, false for data center. One body can
// be run under both names to compare the readings.
ORVANE_REGISTER_MODEL("RequestType.dc", [](const Node &n) { return dumpRequestType(RequestType::fromJson(n, false)); });
ORVANE_REGISTER_MODEL("RequestTypesResponse.cloud", [](const Node &n) { return dumpRequestTypes(RequestTypesResponse::fromJson(n, true)); });
ORVANE_REGISTER_MODEL("RequestTypesResponse.dc", [](const Node &n) { return dumpRequestTypes(RequestTypesResponse::fromJson(n, false)); });
ORVANE_REGISTER_WRITABLE("CustomerRequestType", CustomerRequestType);

// Service desk: canned responses and related articles
ORVANE_REGISTER_WRITABLE("CannedResponse", CannedResponse);
ORVANE_REGISTER_WRITABLE("service_desk.Content", Content);
ORVANE_REGISTER_TABLE("RelatedArticlesResponse", RelatedArticlesResponse);
ORVANE_REGISTER_TABLE("RelatedArticle", RelatedArticle);

// Tempo
ORVANE_REGISTER_MODEL("TempoWorkLog.cloud", [](const Node &n) { return tempo::TempoWorkLog::fromJson(n, worklogModelsAccount(true)).toJson(); });
// The account differs from the cloud one in its flag alone, so a difference between the two
// outputs for one body comes from the account kind.
ORVANE_REGISTER_MODEL("TempoWorkLog.dc", [](const Node &n) { return tempo::TempoWorkLog::fromJson(n, worklogModelsAccount(false)).toJson(); });
ORVANE_REGISTER_MODEL("TempoIssue.cloud", [](const Node &n) { return tempo::TempoIssue::fromJson(n, worklogModelsAccount(true)).toJson(); });
ORVANE_REGISTER_MODEL("TempoIssue.dc", [](const Node &n) { return tempo::TempoIssue::fromJson(n, worklogModelsAccount(false)).toJson(); });
ORVANE_REGISTER_WRITABLE("TempoLocation", tempo::TempoLocation);
ORVANE_REGISTER_WRITABLE("TempoPlan", tempo::TempoPlan);
// This reader takes just the cloud flag, not an account, so worklogModelsAccount is not needed.
ORVANE_REGISTER_MODEL("TempoPlanAllocation.cloud", [](const Node &n) { return tempo::TempoPlanAllocation::fromJson(n, true).toJson(); });
ORVANE_REGISTER_MODEL("TempoPlanAllocation.dc", [](const Node &n) { return tempo::TempoPlanAllocation::fromJson(n, false).toJson(); });
ORVANE_REGISTER_TABLE("TimesheetReviewer", tempo::TimesheetReviewer);
ORVANE_REGISTER_TABLE("TempoAccountField", tempo::TempoAccountField);

#undef ORVANE_REGISTER_WRITABLE
#undef ORVANE_REGISTER_TABLE
