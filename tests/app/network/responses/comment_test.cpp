#include "app/network/responses/comment.h"
#include "app/network/responses/comment_list.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace comment_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::test::readFixture;

TEST(CommentModel, innerPageKeepsTheCount)
{
    EXPECT_TRUE(readAs(R"({"comments": []})", comment::Comment::fromJson).comments->isEmpty());
    EXPECT_FALSE(readAs(R"({"total": 0})", comment::Comment::fromJson).comments);

    // The Cloud comment page: rich-text bodies are accepted and dropped.
    const auto page = readAs(readFixture(u"responses/cloud/comment_page.json"_s), comment::Comment::fromJson);
    ASSERT_EQ(page.comments->size(), 1);
    EXPECT_EQ(page.comments->at(0).id, u"10000"_s);

    EXPECT_EQ(errorOf(R"({"comments": [{"author": {"name": 1}}]})", comment::Comment::fromJson),
              u"comments[0].author.name: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"comments": [{"updateAuthor": {"active": "y"}}]})", comment::Comment::fromJson),
              u"comments[0].updateAuthor.active: expected flag, found text"_s);
    EXPECT_EQ(errorOf(R"({"total": "1"})", comment::Comment::fromJson), u"total: expected integer, found text"_s);
    EXPECT_EQ(errorOf(R"({"comments": {}})", comment::Comment::fromJson), u"comments: expected list, found object"_s);
}

TEST(CommentModel, innerUpdateAuthor)
{
    const auto a = readAs(R"({"self": "u/1", "name": "pat", "active": true, "avatarUrls": {"48x48": "p"},
                             "timeZone": "UTC"})",
                          comment::UpdateAuthor::fromJson);
    EXPECT_EQ(a.name, u"pat"_s);
    EXPECT_EQ(a.avatarUrls->avatar48, u"p"_s);
    EXPECT_EQ(errorOf(R"({"self": 5})", comment::UpdateAuthor::fromJson), u"self: expected text, found integer"_s);
}

TEST(CommentListModel, dataCenterCommentWithServiceDeskProperty)
{
    const auto c = readAs(readFixture(u"responses/data_center/comment.json"_s), comment_list::CommentList::fromJson);
    EXPECT_EQ(c.body, u"Checked with *support*: internal only."_s);
    EXPECT_EQ(c.renderedBody, u"<p>Checked with <b>support</b>: internal only.</p>"_s);
    ASSERT_TRUE(c.author);
    EXPECT_EQ(c.author->avatarUrls->avatar16, u"https://jira.example.org/a16"_s);
    EXPECT_EQ(c.author->avatarUrls->avatar32, u"https://jira.example.org/a32"_s);
    EXPECT_EQ(c.updateAuthor->name, u"hkowal"_s);
    EXPECT_FALSE(c.visibility);
    ASSERT_EQ(c.properties->size(), 1);
    EXPECT_EQ(c.properties->at(0).key, u"sd.public.comment"_s);
    EXPECT_EQ(c.properties->at(0).value->internal, orvane::json::JsonValue::fromFlag(true));

    const auto written = c.toJson();
    EXPECT_TRUE(written.node().with("visibility", [](const orvane::json::Node &n) { return n.isNull(); }));
    EXPECT_EQ(readAs(written.serialize(), comment_list::CommentList::fromJson), c);
    EXPECT_EQ(written.node().object("author", [](const orvane::json::Node &n) { return n.toValue(); })
                  .node()
                  .object("avatarUrls", [](const orvane::json::Node &n) { return n.toValue(); }),
              jsonOf(R"({"48x48": "https://jira.example.org/a48", "24x24": "https://jira.example.org/a24",
                         "16x16": "https://jira.example.org/a16", "32x32": "https://jira.example.org/a32"})"));
}

TEST(CommentListModel, writerKeysAndNulls)
{
    const auto c = readAs(R"({"id": "1", "body": "b", "visibility": {"type": "role", "value": "Developers"}})",
                          comment_list::CommentList::fromJson);
    EXPECT_EQ(c.toJson(), jsonOf(R"({"self": null, "id": "1", "author": null, "body": "b", "renderedBody": null,
        "updateAuthor": null, "created": null, "updated": null,
        "visibility": {"type": "role", "value": "Developers"}, "properties": null})"));
}

TEST(CommentListModel, refusedComments)
{
    // A version 3 body is a rich-text object: the comments screen reads version 2.
    EXPECT_EQ(errorOf(readFixture(u"responses/cloud/comment.json"_s), comment_list::CommentList::fromJson),
              u"body: expected text, found object"_s);
    EXPECT_EQ(errorOf(R"({"properties": {}})", comment_list::CommentList::fromJson),
              u"properties: expected list, found object"_s);
    EXPECT_EQ(errorOf(R"({"properties": ["sd"]})", comment_list::CommentList::fromJson),
              u"properties[0]: expected object, found text"_s);
    EXPECT_EQ(errorOf(R"({"properties": [{"value": true}]})", comment_list::CommentList::fromJson),
              u"properties[0].value: expected object, found flag"_s);
    EXPECT_EQ(errorOf(R"({"visibility": {"type": 1}})", comment_list::CommentList::fromJson),
              u"visibility.type: expected text, found integer"_s);
}

} // namespace comment_test
