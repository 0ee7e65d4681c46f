#include "app/network/responses/issue_parts.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace issue_parts_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses::issue_parts;
using namespace orvane::test::responses;
using orvane::test::readFixture;

TEST(IssuePartsModel, statusIdIsTheTextFormOfWhatItHolds)
{
    struct Case {
        const char *body;
        const char *id;
    };
    const Case cases[] = {
        {R"({"id": "10001"})", "10001"},
        {R"({"id": 3})", "3"},
        {R"({"id": 2.5})", "2.5"},
        {R"({})", "null"},
        {R"({"id": null})", "null"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readAs(c.body, Status::fromJson).id, QString::fromUtf8(c.id)) << c.body;
    EXPECT_EQ(errorOf(R"({"id": {"v": 1}})", Status::fromJson), u"id: expected text or number, found object"_s);
}

TEST(IssuePartsModel, statusTextAndWriter)
{
    EXPECT_EQ(readAs("{}", Status::fromJson).toString(), QString());
    const auto status = readAs(readFixture(u"responses/cloud/status.json"_s), Status::fromJson);
    EXPECT_EQ(status.toString(), u"In Progress"_s);
    // Written and read back, a status is the same.
    EXPECT_EQ(readAs(status.toJson().serialize(), Status::fromJson), status);
    EXPECT_EQ(readAs(R"({"name": "Open"})", Status::fromJson).toJson(),
              jsonOf(R"({"self": null, "description": null, "iconUrl": null, "name": "Open", "id": "null",
                         "statusCategory": null})"));
    EXPECT_EQ(errorOf(R"({"statusCategory": {"id": "2"}})", Status::fromJson),
              u"statusCategory.id: expected integer, found text"_s);
}

TEST(IssuePartsModel, cloudExamplesOfTheSmallParts)
{
    const auto priority = readAs(readFixture(u"responses/cloud/priority.json"_s), Priority::fromJson);
    EXPECT_EQ(priority.name, u"Major"_s);
    const auto type = readAs(readFixture(u"responses/cloud/issuetype.json"_s), IssueType::fromJson);
    EXPECT_EQ(type.avatarId, 1);
    EXPECT_EQ(type.subtask, false);
    const auto project = readAs(readFixture(u"responses/cloud/project.json"_s), Project::fromJson);
    EXPECT_EQ(project.key, u"EX"_s);
    EXPECT_TRUE(project.avatarUrls->avatar48);
    const auto resolution = readAs(readFixture(u"responses/cloud/resolution.json"_s), Resolution::fromJson);
    EXPECT_EQ(resolution.name, u"Fixed"_s);
    const auto component = readAs(readFixture(u"responses/cloud/component.json"_s), Component::fromJson);
    EXPECT_EQ(component.name, u"Component 1"_s);
    const auto version = readAs(readFixture(u"responses/cloud/version.json"_s), Version::fromJson);
    EXPECT_EQ(version.name, u"New Version 1"_s);
}

TEST(IssuePartsModel, issueTypeWriterKeepsTypes)
{
    EXPECT_EQ(readAs(R"({"id": "3", "subtask": true, "avatarId": 10318})", IssueType::fromJson).toJson(),
              jsonOf(R"({"self": null, "id": "3", "description": null, "iconUrl": null, "name": null,
                         "subtask": true, "avatarId": 10318})"));
    EXPECT_EQ(readAs("{}", IssueType::fromJson).toJson(),
              jsonOf(R"({"self": null, "id": null, "description": null, "iconUrl": null, "name": null,
                         "subtask": null, "avatarId": null})"));
}

TEST(IssuePartsModel, droppedKeysStillCheckTheirTypes)
{
    EXPECT_EQ(errorOf(R"({"released": "yes"})", Version::fromJson), u"released: expected flag, found text"_s);
    EXPECT_EQ(errorOf(R"({"description": 1})", Security::fromJson), u"description: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"disabled": "no"})", CustomField::fromJson), u"disabled: expected flag, found text"_s);
    EXPECT_EQ(errorOf(R"({"self": 1})", Project::fromJson), u"self: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"self": 1})", SubTask::fromJson), u"self: expected text, found integer"_s);
}

TEST(IssuePartsModel, cascadingOptionsNestToAnyDepth)
{
    const auto option = readAs(R"({"value": "EU", "id": "1", "child": {"value": "DE", "id": "2",
                                  "child": {"value": "Berlin", "id": "3", "disabled": false}}})",
                               OptionWithChild::fromJson);
    ASSERT_TRUE(option.child);
    ASSERT_TRUE(option.child->child);
    EXPECT_EQ(option.child->child->value, u"Berlin"_s);
    EXPECT_FALSE(option.child->child->child);
    EXPECT_EQ(errorOf(R"({"child": {"child": {"id": 3}}})", OptionWithChild::fromJson),
              u"child.child.id: expected text, found integer"_s);
}

TEST(IssuePartsModel, subTasks)
{
    const char *fields = R"("fields": {"summary": "s", "status": {"id": 1}, "priority": {}, "issuetype": {}})";
    const auto task = readAs(QByteArray(QByteArray("{") + fields + "}"), SubTask::fromJson);
    EXPECT_EQ(task.key, QString());
    EXPECT_EQ(task.id, QString());
    EXPECT_EQ(task.fields.status.id, u"1"_s);

    EXPECT_EQ(errorOf(R"({"key": "A-2"})", SubTask::fromJson), u"fields: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({"fields": {"priority": {}, "issuetype": {}}})", SubTask::fromJson),
              u"fields.status: required member is missing"_s);

    // Jira leaves "priority" out of a sub-task that has none, and a site may
    // leave "issuetype" out too: both are then absent, not a refusal.
    const auto bare = readAs(R"({"key": "A-3", "fields": {"status": {"id": "1"}}})", SubTask::fromJson);
    EXPECT_FALSE(bare.fields.priority);
    EXPECT_FALSE(bare.fields.issuetype);
    const auto nulls = readAs(R"({"fields": {"status": {}, "priority": null, "issuetype": null}})", SubTask::fromJson);
    EXPECT_FALSE(nulls.fields.priority);
    EXPECT_FALSE(nulls.fields.issuetype);
    ASSERT_TRUE(task.fields.priority);
    ASSERT_TRUE(task.fields.issuetype);
    EXPECT_EQ(errorOf(R"({"fields": {"status": {}, "priority": "Major"}})", SubTask::fromJson),
              u"fields.priority: expected object, found text"_s);
}

TEST(IssuePartsModel, attachments)
{
    const auto minimal = readAs(R"({"author": {}, "size": 0})", Attachment::fromJson);
    EXPECT_EQ(minimal.filename, QString());
    EXPECT_EQ(minimal.id, QString());
    EXPECT_FALSE(minimal.mediaClientConfig);

    struct Case {
        const char *body;
        const char *error;
    };
    const Case refused[] = {
        {R"({"size": 1})", "author: required member is missing"},
        {R"({"author": null, "size": 1})", "author: required member is missing"},
        {R"({"author": {}})", "size: required member is missing"},
        {R"({"author": {}, "size": "12"})", "size: expected integer, found text"},
        {R"({"author": {}, "size": 1, "filename": 7})", "filename: expected text, found integer"},
        {R"({"author": {}, "size": 1, "mediaClientConfig": "x"})", "mediaClientConfig: expected object, found text"},
        {R"({"author": {}, "size": 1, "mediaClientConfig": {"tokenLifespanInMinutes": "60"}})",
         "mediaClientConfig.tokenLifespanInMinutes: expected integer, found text"},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(c.body, Attachment::fromJson), QString::fromUtf8(c.error)) << c.body;

    const auto a = readAs(R"({"id": "9", "filename": "a.png", "author": {}, "size": 1})", Attachment::fromJson);
    const auto b = readAs(R"({"id": "9", "filename": "b.png", "author": {}, "size": 2})", Attachment::fromJson);
    EXPECT_EQ(a, b);
}

TEST(IssuePartsModel, attachmentRoundTripWithMediaSettings)
{
    const char *body = R"({"self": "s", "id": "10", "filename": "f.txt",
        "author": {"self": "u/1", "key": "k", "displayName": "Pat", "accountId": null, "name": "pat",
                   "emailAddress": null, "avatarUrls": null, "active": true, "timeZone": null},
        "created": "2024-01-01T00:00:00.000+0000", "size": 12, "mimeType": "text/plain", "content": "c",
        "thumbnail": "t",
        "mediaClientConfig": {"clientId": "c-1", "issuer": null, "mediaBaseUrl": "https://m", "mediaJwtToken": "jwt",
                              "fileId": "f-1", "tokenLifespanInMinutes": 60}})";
    const auto attachment = readAs(body, Attachment::fromJson);
    EXPECT_EQ(attachment.toJson(), jsonOf(body));
    EXPECT_EQ(attachment.mediaClientConfig->mediaJwtToken, u"jwt"_s);
    EXPECT_FALSE(attachment.mediaClientConfig->issuer);
}

} // namespace issue_parts_test
