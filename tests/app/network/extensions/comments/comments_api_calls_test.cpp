// Comments against the fake site: paths, the comment body (signature,
// internal flag, visibility) and the refusals.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/comments/comments_api_calls.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

const QByteArray kComment = R"({"id": "10100", "body": "Looks good", "author": {"name": "mia"}})";

class CommentsApiCallsTest : public ExtensionsTest
{
protected:
    void SetUp() override
    {
        ExtensionsTest::SetUp();
        CommentsApiCalls::setSignatureProvider([] { return QStringLiteral("Mia, Ops"); });
    }
    void TearDown() override
    {
        CommentsApiCalls::setSignatureProvider(nullptr);
        ExtensionsTest::TearDown();
    }
};

TEST_F(CommentsApiCallsTest, requestsArePinned)
{
    checkRequests({
        {"all comments", true, [] { run(CommentsApiCalls::getAllComments("SD-7")); }, "GET",
         "/rest/api/2/issue/SD-7/comment", {{"expand", "renderedBody,properties.sd.public.comment"}}, {},
         R"({"comments": []})"},
        {"add, unrestricted, with signature", false,
         [] { run(CommentsApiCalls::addAComment(true, "SD-7", "Looks good")); }, "POST",
         "/rest/api/2/issue/SD-7/comment", {},
         R"({"body": "Looks good\n\n {color:#172b4d}Mia, Ops{color}",
             "properties": [{"key": "sd.public.comment", "value": {"internal": true}}],
             "visibility": {"role": "default", "value": "All Users"}})",
         kComment, 201},
        {"add, restricted to a role", true,
         [] { run(CommentsApiCalls::addAComment(std::nullopt, "SD-7", "Secret", "Developers")); }, "POST",
         "/rest/api/2/issue/SD-7/comment", {},
         R"({"body": "Secret\n\n {color:#172b4d}Mia, Ops{color}",
             "properties": [{"key": "sd.public.comment", "value": {"internal": null}}],
             "visibility": {"type": "role", "value": "Developers"}})",
         kComment, 201},
        {"edit keeps the text as given and lifts a restriction", false,
         [] { run(CommentsApiCalls::editComment("10100", false, "SD-7", "Edited", "All Users")); }, "PUT",
         "/rest/api/2/issue/SD-7/comment/10100", {},
         R"({"body": "Edited", "properties": [{"key": "sd.public.comment", "value": {"internal": false}}],
             "visibility": {"role": "default", "value": "All Users"}})",
         kComment},
        {"delete", true, [] { run(CommentsApiCalls::deleteComment("10100", "SD-7")); }, "DELETE",
         "/rest/api/2/issue/SD-7/comment/10100", {}, {}, "", 204},
        {"canned responses", false, [] { run(CommentsApiCalls::getCannedResponse("SD-7", "refund & return")); },
         "GET", "/rest/servicedesk/canned-responses/1/search/SD", {{"query", "refund & return"}}, {},
         R"({"cannedResponses": []})"},
        {"visibility roles", false, [] { run(CommentsApiCalls::getAllVisibility("SD-7")); }, "GET",
         "/rest/projectconfig/latest/roles/SD", {}, {}, R"({"roles": []})"},
    });
}

// Without a signature a comment is sent as typed: no empty colour block
// after it.
TEST_F(CommentsApiCallsTest, anEmptySignatureAddsNoSignatureBlock)
{
    EXPECT_EQ(CommentsApiCalls::withSignature("Looks good", ""), QStringLiteral("Looks good"));
    EXPECT_EQ(CommentsApiCalls::withSignature("Looks good", "  "), QStringLiteral("Looks good"));
    EXPECT_EQ(CommentsApiCalls::withSignature("Looks good", "Mia"),
              QStringLiteral("Looks good\n\n {color:#172b4d}Mia{color}"));
    CommentsApiCalls::setSignatureProvider([] { return QString(); });
    checkRequests({
        {"add without a signature", false, [] { run(CommentsApiCalls::addAComment(false, "SD-7", "Looks good")); },
         "POST", "/rest/api/2/issue/SD-7/comment", {},
         R"({"body": "Looks good", "properties": [{"key": "sd.public.comment", "value": {"internal": false}}],
             "visibility": {"role": "default", "value": "All Users"}})",
         kComment, 201},
    });
}

// Both unrestricted values send the visibility that names no group or role:
// an edit that left "visibility" out would keep a restriction the comment had.
TEST_F(CommentsApiCallsTest, theTwoUnrestrictedValuesSendTheAllUsersVisibility)
{
    for (const QString &value : {QString(), QStringLiteral("All Users")}) {
        const auto body = CommentsApiCalls::commentBody("x", std::nullopt, value);
        ASSERT_TRUE(body.node().has("visibility")) << value.toStdString();
        EXPECT_EQ(QString::fromUtf8(body.node().with("visibility", [](const json::Node &n) { return n.toValue(); }).serialize()),
                  uR"({"role":"default","value":"All Users"})"_s) << value.toStdString();
    }
    const auto restricted = CommentsApiCalls::commentBody("x", std::nullopt, "Administrators");
    EXPECT_EQ(QString::fromUtf8(restricted.node().with("visibility", [](const json::Node &n) { return n.toValue(); }).serialize()),
              uR"({"type":"role","value":"Administrators"})"_s);
}

TEST_F(CommentsApiCallsTest, aRefusedCommentFailsWithJirasReason)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        QString expected;
    } cases[] = {
        {"comment level", 400, R"({"errorMessages": [], "errors": {"commentLevel": "You are not in role Dev"}})",
         "You are not in role Dev"},
        {"error messages", 403, R"({"errorMessages": ["You cannot comment on this issue"], "errors": {}})",
         "You cannot comment on this issue"},
        {"field errors", 400, R"({"errorMessages": [], "errors": {"comment": "Comment body can not be empty!"}})",
         "Comment body can not be empty!"},
        {"no reason given", 500, R"(<html>oops</html>)",
         "The site had a problem and could not do this (status 500). Try again later."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(false);
        jira->setRoutes({fake::Route::json("POST", "/rest/api/2/issue/SD-7/comment", c.status, c.body)});
        EXPECT_EQ(failureOf(CommentsApiCalls::addAComment(false, "SD-7", "text")), c.expected);
    }
}

TEST_F(CommentsApiCallsTest, readsAndFixedFailureTexts)
{
    useSite(true);
    answer("GET", "/rest/api/2/issue/SD-7/comment", 200, R"({"comments": [)" + kComment + R"(, {"id": "2"}]})");
    answer("PUT", "/rest/api/2/issue/SD-7/comment/1", 400, R"({"errorMessages": ["no"]})");
    answer("DELETE", "/rest/api/2/issue/SD-7/comment/1", 403, R"({"errorMessages": ["no"]})");
    answer("POST", "/rest/api/2/issue/SD-7/comment", 201, kComment);

    const auto comments = runTask(CommentsApiCalls::getAllComments("SD-7")).comments;
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments.first().body, QStringLiteral("Looks good"));
    EXPECT_EQ(runTask(CommentsApiCalls::addAComment(false, "SD-7", "Looks good")).id, QStringLiteral("10100"));
    // Jira's reason; the screen names the action that failed.
    EXPECT_EQ(failureOf(CommentsApiCalls::editComment("1", false, "SD-7", "x", "")), QStringLiteral("no"));
    EXPECT_EQ(failureOf(CommentsApiCalls::deleteComment("1", "SD-7")), QStringLiteral("no"));
    EXPECT_TRUE(failureOf(CommentsApiCalls::getAllComments("SD-8")).startsWith("Error Error "));
}

TEST_F(CommentsApiCallsTest, cannedResponsesByStatus)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        QString failure;
        qsizetype count;
    } cases[] = {
        {"found", 200, R"({"cannedResponses": [{"id": 1, "title": "Refund"}, {"id": 2, "title": "Return"}]})", {}, 2},
        {"forbidden even with messages", 403, R"({"errors": [{"errorMessage": "nope"}]})",
         "Canned Responses are not available", 0},
        {"other errors joined", 404, R"({"errors": [{"errorMessage": "No project. "}, {"errorMessage": "Try again"}]})",
         "No project. Try again", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(false);
        jira->setRoutes(
            {fake::Route::json("GET", "/rest/servicedesk/canned-responses/1/search/SD", c.status, c.body)});
        if (c.failure.isEmpty()) {
            const auto list = runTask(CommentsApiCalls::getCannedResponse("SD-7", "refund"));
            EXPECT_EQ(list.size(), c.count);
            EXPECT_EQ(list.first().title, QStringLiteral("Refund"));
        } else {
            EXPECT_EQ(failureOf(CommentsApiCalls::getCannedResponse("SD-7", "refund")), c.failure);
        }
        // The credential goes along explicitly as well.
        EXPECT_EQ(requests().last().header("authorization"), QStringLiteral("Basic dXNlcjpzM2NyZXQ="));
    }
}

TEST_F(CommentsApiCallsTest, visibilityReadsTheBodyWhateverTheStatus)
{
    useSite(false);
    answer("GET", "/rest/projectconfig/latest/roles/SD", 200,
           R"({"roles": [{"id": 10002, "name": "Administrators", "total": 1}]})");
    answer("GET", "/rest/projectconfig/latest/roles/XX", 404, R"({"errorMessages": ["No project"]})");
    const auto roles = runTask(CommentsApiCalls::getAllVisibility("SD-7"));
    ASSERT_EQ(roles.size(), 1);
    EXPECT_EQ(roles.first().name, QStringLiteral("Administrators"));
    EXPECT_TRUE(failureOf(CommentsApiCalls::getAllVisibility("XX-1")).startsWith("Error "));
    // No log record for it: the plain request bypasses the router.
    EXPECT_TRUE(logRecords().isEmpty());
}

} // namespace
