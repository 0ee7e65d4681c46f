#include "app/network/tempo_responses/tempo_models.h"

#include "tests/app/network/board_responses/model_test_support.h"

namespace tempo_models_test {

using namespace orvane::models::tempo;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;
using orvane::json::Node;

namespace {

const TempoAccount kCloud{true, u"https://example.atlassian.net"_s, u"557058:account"_s};
const TempoAccount kServer{false, u"https://jira.example.test"_s, QString()};

TempoWorkLog readWorklog(QByteArrayView text, const std::optional<TempoAccount> &account)
{
    return readAs(text, [&](const Node &n) { return TempoWorkLog::fromJson(n, account); });
}

} // namespace

TEST(TempoWorkLog, CloudShapeFillsFromTheCloudKeys)
{
    const JsonValue source = fixtureJson(u"tempo_responses/cloud_worklog.json"_s);
    const auto log = TempoWorkLog::fromJson(source.node(), kCloud);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.billableSeconds, 3600);
    EXPECT_EQ(log.tempoWorklogId, 10210); // the Jira worklog id wins
    EXPECT_EQ(log.comment, u"Pairing on the board cache"_s);
    EXPECT_EQ(log.started, u"2026-12-14"_s);
    EXPECT_EQ(log.worker, u"557058:account"_s);
    EXPECT_EQ(log.issue->id, 10020);
    EXPECT_TRUE(sameJson(log.editCloudWorkAttributeValues->value, R"([{"key":"_Activity_","value":"Development"}])"));
    EXPECT_TRUE(log.serverWorkAttributeValues.has_value());
}

TEST(TempoWorkLog, ServerShapeFillsFromTheServerKeys)
{
    const JsonValue source = fixtureJson(u"tempo_responses/server_worklog.json"_s);
    const auto log = TempoWorkLog::fromJson(source.node(), kServer);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.billableSeconds, 1800);
    EXPECT_EQ(log.tempoWorklogId, 311);
    EXPECT_EQ(log.comment, u"Review"_s);
    EXPECT_EQ(log.started, u"2026-12-14 00:00:00.000"_s);
    EXPECT_EQ(log.worker, u"JIRAUSER10000"_s); // the author's key, over "worker"
    EXPECT_EQ(log.location->name, u"Office"_s);
    EXPECT_FALSE(log.editCloudWorkAttributeValues.has_value());
    EXPECT_EQ(memberOf(memberOf(log.serverWorkAttributeValues->value, "_Activity_"), "value"),
              JsonValue::fromText(u"Development"_s));

    // The issue type text becomes a map with the site's icon URL.
    ASSERT_TRUE(log.issue.has_value());
    EXPECT_TRUE(sameJson(log.issue->issueType->value,
              R"({"issueType":"Story","iconUrl":"https://jira.example.test/images/icons/issuetypes/story.svg"})"));
    EXPECT_EQ(log.issue->estimatedRemainingSeconds, 7200);

    EXPECT_EQ(readWorklog(R"({"worker": "JIRAUSER1"})", kServer).worker, u"JIRAUSER1"_s);
}

TEST(TempoWorkLog, MisfitsReadAsAnEmptyWorklog)
{
    struct Case {
        const char *body;
        bool cloud;
    };
    const Case cases[] = {
        {R"({"timeSpentSeconds": 60, "attributes": []})", false},
        {R"({"timeSpentSeconds": 60, "attributes": []})", true},
        {R"({"timeSpentSeconds": 60})", true}, // Cloud always has "attributes"
        {R"({"timeSpentSeconds": "60", "attributes": {}})", true},
        {R"({"billableSeconds": 1.5})", false},
        {R"({"author": "ada"})", false},
        {R"({"issue": "PLAT-7"})", false},
        {R"({"location": {"id": "2"}})", false},
        {R"({"attributes": {"values": {}}})", true},
        {R"([])", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_TRUE(readWorklog(c.body, c.cloud ? kCloud : kServer).isEmpty());
    }
    EXPECT_TRUE(readWorklog(R"({"timeSpentSeconds": 60})", std::nullopt).isEmpty());
    EXPECT_FALSE(readWorklog(R"({"timeSpentSeconds": 60})", kServer).isEmpty());
    EXPECT_FALSE(readWorklog(R"({"timeSpentSeconds": 60, "attributes": {}})", kCloud).isEmpty());
    // A misfit inside the issue empties the issue, not the worklog.
    const auto log = readWorklog(R"({"timeSpentSeconds": 60, "issue": {"id": "x"}})", kServer);
    EXPECT_EQ(log.timeSpentSeconds, 60);
    EXPECT_TRUE(log.issue->isEmpty());
}

TEST(TempoWorkLog, WriterKeySet)
{
    const JsonValue source = fixtureJson(u"tempo_responses/server_worklog.json"_s);
    const auto log = TempoWorkLog::fromJson(source.node(), kServer);
    const JsonValue written = log.toJson();
    EXPECT_EQ(keysOf(written),
              (QStringList{u"billableSeconds"_s, u"timeSpent"_s, u"timeSpentSeconds"_s, u"issue"_s, u"tempoWorklogId"_s,
                           u"comment"_s, u"location"_s, u"workAttributeValues"_s, u"editCloudWorkAttributeValues"_s,
                           u"serverWorkAttributeValues"_s, u"started"_s, u"originTaskId"_s, u"dateCreated"_s,
                           u"dateUpdated"_s, u"worker"_s, u"updater"_s, u"originId"_s, u"startTime"_s}));
    EXPECT_EQ(memberOf(written, "workAttributeValues"), memberOf(source, "workAttributeValues"));
    EXPECT_TRUE(memberOf(TempoWorkLog{}.toJson(), "issue").isNull());
    EXPECT_EQ(keysOf(TempoWorkLog{}.toJson()).size(), 18);
}

TEST(TempoIssue, JiraIssueAndTempoObjectForms)
{
    const JsonValue jira = fixtureJson(u"tempo_responses/jira_issue.json"_s);
    const auto fromJira = TempoIssue::fromJson(jira.node(), kServer);
    EXPECT_EQ(fromJira.projectId, 10000);
    EXPECT_EQ(fromJira.id, 10020);
    EXPECT_EQ(fromJira.projectKey, u"PLAT"_s);
    EXPECT_EQ(fromJira.summary, u"Cache board columns"_s);
    EXPECT_EQ(fromJira.reporterKey, u"https://jira.example.test/rest/api/2/user?username=ada"_s);
    EXPECT_EQ(fromJira.issueStatus, u"In Progress"_s);
    EXPECT_TRUE(sameJson(fromJira.issueType->value, R"({"iconUrl":"https://jira.example.test/images/icons/issuetypes/story.svg"})"));

    const auto tempoObject = readAs(R"({"issueType": {"name": "Bug", "iconUrl": "x"}, "id": 7, "projectId": 3})",
                                    [](const Node &n) { return TempoIssue::fromJson(n, kCloud); });
    EXPECT_TRUE(sameJson(tempoObject.issueType->value, R"({"name":"Bug","iconUrl":"x"})"));
    EXPECT_EQ(tempoObject.projectId, 3);

    // A type name without an icon path gets no icon URL rather than a broken one.
    const auto noIcon = readAs(R"({"issueType": "Bug"})", [](const Node &n) { return TempoIssue::fromJson(n, kServer); });
    EXPECT_TRUE(sameJson(noIcon.issueType->value, R"({"issueType":"Bug","iconUrl":null})"));

    for (const char *bad : {R"({"fields": {"project": {"id": "ten"}}})", R"({"projectId": "3"})", R"({"issueType": 4})",
                            R"({"fields": {"summary": 1}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(readAs(bad, [](const Node &n) { return TempoIssue::fromJson(n, kServer); }).isEmpty());
    }
    EXPECT_EQ(keysOf(fromJira.toJson()).size(), 10);
}

TEST(TempoPlanAllocation, CloudAndServerShapes)
{
    const JsonValue cloudSource = fixtureJson(u"tempo_responses/cloud_allocation.json"_s);
    const auto cloud = TempoPlanAllocation::fromJson(cloudSource.node(), true);
    EXPECT_EQ(cloud.allocationId, 77);
    EXPECT_EQ(cloud.planItemType, u"PROJECT"_s);
    EXPECT_EQ(cloud.plannedSecondsPerDay, 14400.0);
    EXPECT_EQ(cloud.start, u"2026-12-14"_s);
    EXPECT_EQ(cloud.end, u"2026-12-18"_s);
    EXPECT_EQ(cloud.assigneeKey->kind(), orvane::json::Kind::Object);

    const JsonValue serverSource = fixtureJson(u"tempo_responses/server_allocation.json"_s);
    const auto server = TempoPlanAllocation::fromJson(serverSource.node(), false);
    EXPECT_EQ(server.allocationId, 55);
    EXPECT_EQ(server.planItemType, u"ISSUE"_s);
    EXPECT_EQ(server.description, u"Finish cache"_s);
    EXPECT_EQ(server.plannedSecondsPerDay, 7200.0);
    EXPECT_EQ(server.startTime, u"09:00"_s);
    EXPECT_EQ(server.assigneeKey, JsonValue::fromText(u"JIRAUSER10000"_s));
    ASSERT_TRUE(server.planItemInfo.has_value());
    EXPECT_EQ(server.planItemInfo->id, 10020);
    EXPECT_EQ(server.planItemInfo->avatarUrls.size(), 2);
    EXPECT_EQ(server.location->id, 2);

    // A present null "plannedSecondsPerDay" wins over "timePlannedSeconds".
    const auto nullFirst = readAs(R"({"plannedSecondsPerDay": null, "timePlannedSeconds": 3600})",
                                  [](const Node &n) { return TempoPlanAllocation::fromJson(n, false); });
    EXPECT_FALSE(nullFirst.plannedSecondsPerDay.has_value());

    const JsonValue written = server.toJson();
    EXPECT_EQ(keysOf(written),
              (QStringList{u"allocationId"_s, u"assigneeKey"_s, u"assigneeType"_s, u"planItemInfo"_s, u"planItem"_s,
                           u"planItemId"_s, u"plannedSecondsPerDay"_s, u"planItemType"_s, u"description"_s, u"day"_s,
                           u"secondsPerDay"_s, u"includeNonWorkingDays"_s, u"start"_s, u"startTime"_s, u"end"_s}));

    for (const char *bad : {R"({"id": "77"})", R"({"plannedSecondsPerDay": "1"})", R"({"planCreator": 3})",
                            R"({"planItemInfo": {"projectId": "1"}})", R"({"planItemInfo": {"avatarUrls": {"48x48": 1}}})",
                            R"({"createdAt": 5})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(readErrorWith(bad, [](const Node &n) { return TempoPlanAllocation::fromJson(n, false); }).has_value());
    }
}

TEST(TempoPlan, JiraIssueForm)
{
    const JsonValue jira = fixtureJson(u"tempo_responses/jira_issue.json"_s);
    const auto plan = TempoPlan::fromJson(jira.node());
    EXPECT_EQ(plan.id, 10020);
    EXPECT_EQ(plan.name, u"Platform"_s);
    EXPECT_EQ(plan.projectId, 10000);
    EXPECT_EQ(plan.iconUrl, u"https://jira.example.test/images/icons/issuetypes/story.svg"_s);
    EXPECT_TRUE(plan.avatarUrls.isEmpty());
    EXPECT_TRUE(sameJson(memberOf(plan.toJson(), "avatarUrls"), "{}"));
}

TEST(TempoPlanData, WriterKeySetsFollowTheAccountKind)
{
    TempoPlanData data;
    data.allocationId = 55;
    data.assigneeKey = u"JIRAUSER10000"_s;
    data.day = u"2026-12-14"_s;
    data.description = u"Finish cache"_s;
    data.end = u"2026-12-15"_s;
    data.includeNonWorkingDays = false;
    data.planItemId = u"10020"_s;
    data.planItemType = u"ISSUE"_s;
    data.secondsPerDay = 7200;
    data.start = u"2026-12-14"_s;

    EXPECT_TRUE(sameJson(data.toJson(kCloud),
              R"({"assigneeId":"557058:account","assigneeType":"USER","description":"Finish cache","endDate":"2026-12-15",)"
              R"("includeNonWorkingDays":false,"planItemId":"10020","planItemType":"ISSUE","plannedSecondsPerDay":7200,)"
              R"("startDate":"2026-12-14"})"));
    EXPECT_TRUE(sameJson(data.toJson(kServer),
              R"({"allocationId":55,"assigneeKey":"JIRAUSER10000","day":"2026-12-14","description":"Finish cache",)"
              R"("end":"2026-12-15","includeNonWorkingDays":false,"planApproval":null,"planItemId":"10020",)"
              R"("planItemType":"ISSUE","secondsPerDay":7200,"start":"2026-12-14"})"));
    EXPECT_EQ(nullMembers(TempoPlanData{}.toJson(kServer)), 11);
    EXPECT_EQ(memberOf(TempoPlanData{}.toJson(kCloud), "includeNonWorkingDays"), JsonValue::fromFlag(true));
}

TEST(TempoReviewerAndAccountField, Read)
{
    const auto reviewer = readModel<TimesheetReviewer>(
        R"({"username": "ada", "userKey": "JIRAUSER10000", "displayName": "Ada Admin", "selectedSupervisor": true, "accountId": "5b10"})");
    EXPECT_EQ(reviewer.userKey, u"JIRAUSER10000"_s);
    EXPECT_EQ(reviewer.selectedSupervisor, true);
    EXPECT_EQ(readError<TimesheetReviewer>(R"({"selectedSupervisor": "yes"})")->path(), u"selectedSupervisor"_s);

    const auto field = readModel<TempoAccountField>(R"({"id": "3", "key": "ACME", "name": "Acme", "self": "https://x"})");
    EXPECT_EQ(field.key, u"ACME"_s);
    EXPECT_EQ(readError<TempoAccountField>(R"({"self": 1})")->path(), u"self"_s);
}

} // namespace tempo_models_test
