#include "app/network/responses/issue.h"
#include "app/network/responses/issue_links.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace issue_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::json::JsonValue;
using orvane::test::readFixture;

namespace {

issue::Issue readIssue(QByteArrayView text) { return readAs(text, issue::Issue::fromJson); }

} // namespace

TEST(IssueModel, readsEveryKeptMemberOfADataCenterIssue)
{
    const auto issue = readIssue(readFixture(u"responses/data_center/issue.json"_s));
    EXPECT_EQ(issue.id, u"20417"_s);
    EXPECT_EQ(issue.key, u"OPS-88"_s);
    ASSERT_TRUE(issue.fields);
    const issue::Fields &f = *issue.fields;

    EXPECT_EQ(f.resolution->name, u"Fixed"_s);
    EXPECT_EQ(*f.labels, (QList<QString>{u"backend"_s, u"2024"_s}));
    ASSERT_EQ(f.issuelinks->size(), 1);
    const auto &link = f.issuelinks->at(0);
    EXPECT_EQ(link.type.outward, u"blocks"_s);
    ASSERT_TRUE(link.outwardIssue);
    EXPECT_FALSE(link.inwardIssue);
    EXPECT_EQ(link.outwardIssue->fields.status->statusCategory->id, 2);
    EXPECT_EQ(link.outwardIssue->fields.issuetype->avatarId, 10318);

    EXPECT_EQ(f.assignee->name, u"hkowal"_s);
    EXPECT_EQ(f.assignee->accountId, QString()); // Data Center sends no account id
    EXPECT_EQ(f.assignee->avatarUrls->avatar24, u"https://jira.example.org/secure/useravatar?size=small&avatarId=10341"_s);
    EXPECT_EQ(f.components->at(0).name, u"Gateway"_s);
    ASSERT_EQ(f.subtasks->size(), 1);
    EXPECT_EQ(f.subtasks->at(0).fields.status.id, u"3"_s);
    EXPECT_EQ(f.reporter->key, u"JIRAUSER10401"_s);
    EXPECT_EQ(f.votes->votes, 3);
    EXPECT_TRUE(f.votes->voters.isEmpty());
    EXPECT_EQ(f.issuetype->name, u"Bug"_s);
    EXPECT_EQ(f.project->projectTypeKey, u"service_desk"_s);
    EXPECT_EQ(f.watches->watchCount, 2);
    EXPECT_EQ(f.watches->isWatching, true);
    EXPECT_EQ(f.summary, u"Gateway drops long uploads"_s);
    EXPECT_EQ(f.duedate, u"2024-03-15"_s);
    EXPECT_EQ(f.comment->comments->size(), 2);
    EXPECT_EQ(f.priority->id, u"2"_s);
    EXPECT_EQ(f.status->toString(), u"Done"_s);
    ASSERT_EQ(f.attachment->size(), 1);
    EXPECT_EQ(f.attachment->at(0).size, 48213);
    EXPECT_EQ(f.attachment->at(0).thumbnail, QString());
}

TEST(IssueModel, missingFieldsAndEmptyFields)
{
    const auto bare = readIssue(R"({"id": "1", "key": "A-1"})");
    EXPECT_FALSE(bare.fields);
    EXPECT_EQ(bare.toJson(), jsonOf(R"({"expand": null, "id": "1", "self": null, "key": "A-1",
                                        "fields": null, "isCreateScreen": null})"));

    const auto empty = readIssue(R"({"fields": {}})");
    ASSERT_TRUE(empty.fields);
    EXPECT_FALSE(empty.fields->labels);
    EXPECT_FALSE(empty.fields->issuelinks);
    EXPECT_FALSE(empty.fields->components);
    EXPECT_FALSE(empty.fields->subtasks);
    EXPECT_FALSE(empty.fields->attachment); // not said: unknown, not none
    EXPECT_FALSE(empty.fields->comment);

    const auto nulls = readIssue(R"({"fields": {"labels": null, "attachment": null, "summary": null}})");
    EXPECT_FALSE(nulls.fields->labels);
    EXPECT_FALSE(nulls.fields->attachment);
    EXPECT_FALSE(nulls.fields->summary);
}

TEST(IssueModel, equalityIsByIdAndKeyOnly)
{
    const auto a = readIssue(R"({"id": "7", "key": "A-7", "fields": {"summary": "one"}})");
    const auto b = readIssue(R"({"id": "7", "key": "A-7", "self": "x", "fields": {"summary": "two"}})");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, readIssue(R"({"id": "8", "key": "A-7"})"));

    issue::Issue byKey;
    byKey.key = u"A-7"_s;
    issue::Issue sameKey;
    sameKey.key = u"A-7"_s;
    EXPECT_EQ(byKey, sameKey);
    EXPECT_NE(byKey, a); // a has an id too
}

TEST(IssueModel, fieldsWriterWritesOnlyTheFourShownMembers)
{
    const auto issue = readIssue(readFixture(u"responses/data_center/issue.json"_s));
    const JsonValue expected = jsonOf(R"({
        "summary": "Gateway drops long uploads",
        "status": {"self": "https://jira.example.org/rest/api/2/status/10001", "description": "",
                   "iconUrl": "https://jira.example.org/", "name": "Done", "id": "10001",
                   "statusCategory": {"self": "https://jira.example.org/rest/api/2/statuscategory/3", "id": 3,
                                      "key": "done", "colorName": "green", "name": "Done"}},
        "priority": {"self": "https://jira.example.org/rest/api/2/priority/2",
                     "iconUrl": "https://jira.example.org/images/icons/priorities/critical.svg",
                     "name": "Critical", "id": "2"},
        "issuetype": {"self": "https://jira.example.org/rest/api/2/issuetype/10004", "id": "10004",
                      "description": "A problem.", "iconUrl": "https://jira.example.org/images/icons/bug.svg",
                      "name": "Bug", "subtask": false, "avatarId": 10303}})");
    EXPECT_EQ(issue.fields->toJson(), expected);

    issue::Fields blank;
    EXPECT_EQ(blank.toJson(), jsonOf(R"({"summary": null, "status": null, "priority": null, "issuetype": null})"));
}

TEST(IssueModel, labelsTakeTextsAndNumbers)
{
    const auto issue = readIssue(R"({"fields": {"labels": ["ui", 42, 1.5]}})");
    EXPECT_EQ(*issue.fields->labels, (QList<QString>{u"ui"_s, u"42"_s, u"1.5"_s}));
}

TEST(IssueModel, searchPages)
{
    const auto dc = readAs(readFixture(u"responses/data_center/search.json"_s), issue::IssueList::fromJson);
    EXPECT_EQ(dc.total, 22);
    EXPECT_FALSE(dc.nextPageToken);
    ASSERT_EQ(dc.issues.size(), 2);
    EXPECT_EQ(dc.issues[0].key, u"OPS-88"_s);
    EXPECT_TRUE(dc.issues[1].fields->labels->isEmpty());
    ASSERT_TRUE(dc.issues[0].fields->attachment);
    EXPECT_TRUE(dc.issues[0].fields->attachment->isEmpty()); // said: none
    EXPECT_FALSE(dc.issues[1].fields->attachment);           // null: not said

    const auto cloud = readAs(readFixture(u"responses/cloud_search_page.json"_s), issue::IssueList::fromJson);
    EXPECT_FALSE(cloud.total);
    EXPECT_EQ(cloud.nextPageToken, u"CAEaAggD"_s);
    ASSERT_EQ(cloud.issues.size(), 1);
    const auto &f = *cloud.issues[0].fields;
    EXPECT_EQ(f.assignee->accountId, u"5b10a2844c20165700ede21g"_s);
    EXPECT_EQ(f.assignee->name, QString()); // missing on Cloud: the empty text
    EXPECT_FALSE(f.reporter->accountId);     // a reporter never keeps an account id
    EXPECT_EQ(f.comment->comments->size(), 1);
    EXPECT_EQ(f.attachment->at(0).mediaClientConfig->tokenLifespanInMinutes, 60);

    const auto empty = readAs("{}", issue::IssueList::fromJson);
    EXPECT_TRUE(empty.issues.isEmpty());
    EXPECT_FALSE(empty.total);
}

TEST(IssueModel, refusedBodiesNameTheMember)
{
    struct Case {
        const char *body;
        const char *error;
    };
    // A page that is not the expected shape at its top is refused whole.
    const Case pages[] = {
        {R"({"startAt": "0"})", "startAt: expected integer, found text"},
        {R"({"maxResults": 20.0})", "maxResults: expected integer, found real"},
        {R"({"total": "22"})", "total: expected integer, found text"},
        {R"({"issues": {"key": "A-1"}})", "issues: expected list, found object"},
        {R"([{"key": "A-1"}])", "expected object, found list"},
    };
    for (const auto &c : pages)
        EXPECT_EQ(errorOf(c.body, issue::IssueList::fromJson), QString::fromUtf8(c.error)) << c.body;

    // An issue that breaks the rules is left out of its page and named with
    // what is wrong, and where.
    const Case cases[] = {
        {R"({"issues": [{"fields": {"labels": "ui"}}]})", "issues[0].fields.labels: expected list, found text"},
        {R"({"issues": [{"fields": {"labels": [true]}}]})",
         "issues[0].fields.labels[0]: expected text or number, found flag"},
        {R"({"issues": [7]})", "issues[0]: expected object, found integer"},
        {R"({"issues": [{"key": 5}]})", "issues[0].key: expected text, found integer"},
        {R"({"issues": [{"fields": []}]})", "issues[0].fields: expected object, found list"},
        {R"({"issues": [{"fields": {"status": "Done"}}]})", "issues[0].fields.status: expected object, found text"},
        {R"({"issues": [{"fields": {"issuelinks": [null]}}]})",
         "issues[0].fields.issuelinks[0]: expected object, found null"},
        {R"({"issues": [{"fields": {"issuelinks": [{"id": "1"}]}}]})",
         "issues[0].fields.issuelinks[0].type: required member is missing"},
        {R"({"issues": [{"fields": {"subtasks": [{"id": "2"}]}}]})",
         "issues[0].fields.subtasks[0].fields: required member is missing"},
        {R"({"issues": [{"fields": {"attachment": [{"author": {}}]}}]})",
         "issues[0].fields.attachment[0].size: required member is missing"},
        // Members read only for their types still refuse a wrong one.
        {R"({"issues": [{"fields": {"updated": 1}}]})", "issues[0].fields.updated: expected text, found integer"},
        {R"({"issues": [{"fields": {"workratio": "-1"}}]})",
         "issues[0].fields.workratio: expected integer, found text"},
        {R"({"issues": [{"fields": {"progress": {"percent": "9"}}}]})",
         "issues[0].fields.progress.percent: expected integer, found text"},
        {R"({"issues": [{"fields": {"creator": {"active": "yes"}}}]})",
         "issues[0].fields.creator.active: expected flag, found text"},
        {R"({"issues": [{"fields": {"timetracking": {"timeSpentSeconds": "60"}}}]})",
         "issues[0].fields.timetracking.timeSpentSeconds: expected integer, found text"},
        {R"({"issues": [{"fields": {"worklog": []}}]})", "issues[0].fields.worklog: expected object, found list"},
        {R"({"issues": [{"fields": {"project": {"projectCategory": "Run"}}}]})",
         "issues[0].fields.project.projectCategory: expected object, found text"},
    };
    for (const auto &c : cases) {
        const issue::IssueList page = readAs(c.body, issue::IssueList::fromJson);
        EXPECT_TRUE(page.issues.isEmpty()) << c.body;
        ASSERT_EQ(page.skipped.size(), 1) << c.body;
        EXPECT_EQ(page.skipped[0].error.toString(), QString::fromUtf8(c.error)) << c.body;
    }

    EXPECT_EQ(errorOf("null", issue::Fields::fromJson), u"expected object, found null"_s);
}

TEST(IssueModel, aRecordedPageShowsEveryIssueItCanRead)
{
    // A Data Center page: OPS-101's sub-task has no priority (hidden by its
    // project's field configuration), OPS-103 carries a work ratio beyond the
    // 64-bit range, OPS-104 is plain.
    const issue::IssueList page =
        readAs(readFixture(u"responses/data_center/search_odd_issues.json"_s), issue::IssueList::fromJson);
    ASSERT_EQ(page.issues.size(), 2);
    EXPECT_EQ(page.issues[0].key, u"OPS-101"_s);
    EXPECT_EQ(page.issues[1].key, u"OPS-104"_s);
    EXPECT_EQ(page.total, 3);

    const auto &subtasks = page.issues[0].fields->subtasks;
    ASSERT_TRUE(subtasks && subtasks->size() == 1);
    EXPECT_EQ(subtasks->at(0).key, u"OPS-102"_s);
    EXPECT_FALSE(subtasks->at(0).fields.priority);
    ASSERT_TRUE(subtasks->at(0).fields.issuetype);
    EXPECT_EQ(subtasks->at(0).fields.issuetype->name, u"Sub-task"_s);

    ASSERT_EQ(page.skipped.size(), 1);
    EXPECT_EQ(page.skipped[0].name, u"OPS-103"_s);
    EXPECT_TRUE(page.skipped[0].error.toString().startsWith(u"issues[1].fields.workratio: "_s))
        << page.skipped[0].error.toString().toStdString();
}

TEST(IssueModel, aLongPageReadsAsEachIssueAlone)
{
    // Long enough to be read in parts at once: the issues come back in page
    // order, each as read alone, and a refused page names its first wrong issue.
    const QByteArray one = readFixture(u"responses/data_center/issue.json"_s).trimmed();
    QByteArray page = "{\"total\": 400, \"issues\": [";
    for (int i = 0; i < 400; ++i)
        page += (i ? "," : "") + QByteArray(one).replace("\"OPS-88\"", QByteArray("\"OPS-" + QByteArray::number(i) + "\""));
    page += "]}";
    const issue::IssueList list = readAs(page, issue::IssueList::fromJson);
    ASSERT_EQ(list.issues.size(), 400);
    issue::Issue alone = readIssue(one);
    ASSERT_TRUE(alone.fields.has_value());
    ASSERT_TRUE(alone.fields->summary.has_value()) << "the fixture's issue has its fields";
    for (int i = 0; i < 400; ++i) {
        alone.key = u"OPS-%1"_s.arg(i);
        // Every member, the fields included: Issue's == names the issue only.
        EXPECT_EQ(list.issues[i], alone) << i;
        EXPECT_EQ(list.issues[i].expand, alone.expand) << i;
        EXPECT_EQ(list.issues[i].self, alone.self) << i;
        EXPECT_TRUE(list.issues[i].fields == alone.fields) << "issue " << i << " lost or changed fields";
        EXPECT_TRUE(list.issues[i].toJson() == alone.toJson()) << i;
    }

    // Issues that cannot be read, wherever their part of the page, are left
    // out and named in page order; the rest keep their order.
    QByteArray odd = page;
    const auto keyOf = [](int i) -> QByteArray { return "\"key\": \"OPS-" + QByteArray::number(i) + "\""; };
    odd.replace(keyOf(377), "\"key\": 377").replace(keyOf(251), "\"key\": 251");
    const issue::IssueList read = readAs(odd, issue::IssueList::fromJson);
    ASSERT_EQ(read.issues.size(), 398);
    EXPECT_EQ(orvane::json::skippedNames(read.skipped), (QStringList{u"251"_s, u"377"_s}));
    EXPECT_EQ(read.skipped[0].error.toString(), u"issues[251].key: expected text, found integer"_s);
    EXPECT_EQ(read.issues[251].key, u"OPS-252"_s);
    EXPECT_EQ(read.issues[397].key, u"OPS-399"_s);
}

TEST(IssueModel, wideFieldsObjectsReadAsNarrowOnes)
{
    // A search asks for more fields than it keeps: custom fields put the
    // fields object well past the size scanned member by member. Read on the
    // parsed document and, with a repeated key, the way Boost.JSON reads it.
    const QByteArray narrow = readFixture(u"responses/data_center/issue.json"_s);
    QByteArray custom;
    for (int i = 0; i < 40; ++i)
        custom += "\"customfield_" + QByteArray::number(10000 + i) + "\": \"value " + QByteArray::number(i) + "\", ";
    const qsizetype at = narrow.indexOf("\"fields\": {") + qsizetype(sizeof("\"fields\": {") - 1);
    const QByteArray wide = QByteArray(narrow).insert(at, custom);
    const QByteArray repeated = QByteArray(narrow).insert(at, custom + "\"customfield_10000\": \"value 0\", ");

    const issue::Fields expected = *readIssue(narrow).fields;
    for (const QByteArray &body : {wide, repeated}) {
        const issue::Fields f = *readIssue(body).fields;
        EXPECT_EQ(f, expected);
        EXPECT_EQ(f.status->name, expected.status->name);
        EXPECT_EQ(f.assignee->name, u"hkowal"_s);
        EXPECT_EQ(f.labels, expected.labels);
        EXPECT_EQ(f.attachment, expected.attachment);
        EXPECT_EQ(f.comment->comments, expected.comment->comments);
        EXPECT_EQ(f.duedate, expected.duedate);
        EXPECT_EQ(f.summary, expected.summary);
    }

    // Two wrong members: the one read first is named, whatever the document order.
    const auto firstSkipped = [](const QByteArray &page) {
        const issue::IssueList read = readAs(page, issue::IssueList::fromJson);
        return read.skipped.isEmpty() ? QString() : read.skipped.first().error.toString();
    };
    QByteArray fields = R"({"issues": [{"fields": {"status": "Done", )" + custom + R"("resolution": 5}}]})";
    EXPECT_EQ(firstSkipped(fields), u"issues[0].fields.resolution: expected object, found integer"_s);
    fields.replace(R"("resolution": 5)", R"("workratio": 1.5)");
    EXPECT_EQ(firstSkipped(fields), u"issues[0].fields.status: expected object, found text"_s);
}

} // namespace issue_test
