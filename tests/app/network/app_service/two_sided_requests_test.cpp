// The two-sided operations: which statuses give which side, per operation.

#include "tests/app/network/app_service/rest_test_support.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::FakeJira;
using orvane::fake::Route;

namespace {

const char *kJiraError = R"({"errorMessages":["Issue does not exist or you do not have permission"],"errors":{}})";

struct Key {
    QString key;
    friend bool operator==(const Key &, const Key &) = default;
};

Key readKey(const json::Node &n) { return Key{n.text("key")}; }

class TwoSidedTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(jira.httpUrl()));
    }
    QString url(const char *path) const { return jira.httpUrl() + QString::fromUtf8(path); }
    FakeJira jira;
};

enum class Side { Right, Left };

struct StatusCase {
    int status;
    const char *body;
    Side side;
    int leftStatus;        // when left
    const char *leftStart; // the message starts with this (when left)
};

TEST_F(TwoSidedTest, getRequestAcceptsOnlySuccessAndNeverReadsAnErrorBody)
{
    const StatusCase cases[] = {
        {200, R"({"key":"PRJ-1"})", Side::Right, 0, ""},
        {203, R"({"key":"PRJ-2"})", Side::Right, 0, ""},
        {404, kJiraError, Side::Left, 500, "Bad response: status 404"},
        {401, R"({"statusCode":401,"message":"nope"})", Side::Left, 500, "Bad response: status 401"},
        {200, R"([{"key":"PRJ-1"}])", Side::Left, 500, "expected object"},
        {200, R"({"key":7})", Side::Left, 500, "key: expected text, found integer"},
        {200, "<html></html>", Side::Left, 500, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.status));
        jira.setRoutes({Route::json("GET", "/rest/api/2/issue/PRJ-1", c.status, c.body)});
        const auto r = runTask(ApiService::getRequest<Key>(url("/rest/api/2/issue/PRJ-1"), &readKey));
        ASSERT_EQ(r.isRight(), c.side == Side::Right);
        if (c.side == Side::Left) {
            EXPECT_EQ(r.leftValue().statusCode, c.leftStatus);
            EXPECT_TRUE(r.leftValue().message.contains(QString::fromUtf8(c.leftStart))) << r.leftValue().message.toStdString();
            EXPECT_FALSE(r.leftValue().message.isEmpty());
        }
    }
    EXPECT_TRUE(logRecords().isEmpty()); // the router is not involved
}

TEST_F(TwoSidedTest, postRequestReadsJiraErrorBodiesFor400_401_404)
{
    const StatusCase cases[] = {
        {201, R"({"key":"PRJ-9"})", Side::Right, 0, ""},
        {400, R"({"errorMessages":["summary is required"],"errors":{}})", Side::Left, 500, "summary is required"},
        {401, R"({"statusCode":401,"message":"Client must be authenticated"})", Side::Left, 401,
         "Client must be authenticated"},
        {404, R"({"errorMessages":[],"message":"gone"})", Side::Left, 500, "gone"},
        {403, kJiraError, Side::Left, 500, "Bad response: status 403"},
        {500, kJiraError, Side::Left, 500, "Bad response: status 500"},
        {400, "not json", Side::Left, 500, "error body is not JSON"},
        {400, R"({"statusCode":"400"})", Side::Left, 500, "statusCode: expected integer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.status));
        jira.setRoutes({Route::json("POST", "/rest/api/2/issue", c.status, c.body)});
        const auto r = runTask(ApiService::postRequest<Key>(
            url("/rest/api/2/issue"), [](const json::JsonValue &v) { return readKey(v.node()); },
            json::JsonValue::parse(R"({"fields":{}})").rightValue()));
        ASSERT_EQ(r.isRight(), c.side == Side::Right);
        if (c.side == Side::Right)
            EXPECT_EQ(r.rightValue().key, QStringLiteral("PRJ-9"));
        else {
            EXPECT_EQ(r.leftValue().statusCode, c.leftStatus);
            EXPECT_TRUE(r.leftValue().message.startsWith(QString::fromUtf8(c.leftStart)) ||
                        r.leftValue().message.contains(QString::fromUtf8(c.leftStart)))
                << r.leftValue().message.toStdString();
        }
    }
    const auto sent = jira.requests();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first().body, QByteArray(R"({"fields":{}})"));
}

TEST_F(TwoSidedTest, postRequestHandsFromJsonTheBodyAsItCame)
{
    jira.setRoutes({Route::json("POST", "/rest/api/2/empty", 201, ""),
                    Route::json("POST", "/rest/api/2/list", 200, "[1,2]")});
    QList<json::Kind> kinds;
    auto kindOf = [&](const json::JsonValue &v) { kinds << v.kind(); return v.kind() == json::Kind::Text ? v.node().toText() : QString(); };
    const auto empty = runTask(ApiService::postRequest<QString>(url("/rest/api/2/empty"), kindOf));
    ASSERT_TRUE(empty.isRight());
    EXPECT_EQ(empty.rightValue(), QString());
    EXPECT_TRUE(runTask(ApiService::postRequest<QString>(url("/rest/api/2/list"), kindOf)).isRight());
    EXPECT_EQ(kinds, (QList<json::Kind>{json::Kind::Text, json::Kind::List}));

    // A reader that fails turns the success into a left side with its text.
    const auto failed = runTask(ApiService::postRequest<Key>(
        url("/rest/api/2/empty"), [](const json::JsonValue &v) { return readKey(v.node()); }));
    ASSERT_TRUE(failed.isLeft());
    EXPECT_EQ(failed.leftValue().statusCode, 500);
    EXPECT_TRUE(failed.leftValue().message.contains("expected object")) << failed.leftValue().message.toStdString();
}

TEST_F(TwoSidedTest, putAndDeleteFollowTheirStatusRules)
{
    struct Case {
        const char *method;
        int status;
        const char *body;
        Side side;
        const char *leftMessage; // nullptr: only "starts with Bad response"
        bool onDataCalled;
    };
    const Case cases[] = {
        {"PUT", 204, "", Side::Right, nullptr, true},
        {"PUT", 200, R"({"ok":true})", Side::Right, nullptr, true},
        {"PUT", 400, kJiraError, Side::Left, nullptr, false},
        {"DELETE", 204, "", Side::Right, nullptr, true},
        {"DELETE", 200, "{}", Side::Left, nullptr, false},
        {"DELETE", 403, R"({"errorMessages":[]})", Side::Left, "", false},
        {"DELETE", 403, R"({"errorMessages":["You may not delete"]})", Side::Left, "You may not delete", false},
        {"DELETE", 404, kJiraError, Side::Left, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.status) + " " + c.body);
        jira.setRoutes({Route::json(c.method, "/rest/api/2/issue/PRJ-1", c.status, c.body)});
        bool called = false;
        auto onData = [&](const json::JsonValue &) { called = true; };
        const auto r = QString::fromUtf8(c.method) == "PUT"
                           ? runTask(ApiService::putRequest(url("/rest/api/2/issue/PRJ-1"),
                                                            json::JsonValue::parse(R"({"update":{}})").rightValue(), onData))
                           : runTask(ApiService::deleteRequest(url("/rest/api/2/issue/PRJ-1"), onData));
        EXPECT_EQ(r.isRight(), c.side == Side::Right);
        EXPECT_EQ(called, c.onDataCalled);
        if (c.side == Side::Left) {
            EXPECT_EQ(r.leftValue().statusCode, 500);
            if (c.leftMessage)
                EXPECT_EQ(r.leftValue().message, QString::fromUtf8(c.leftMessage));
            else
                EXPECT_TRUE(r.leftValue().message.startsWith("Bad response")) << r.leftValue().message.toStdString();
        }
    }
}

TEST_F(TwoSidedTest, getListReadsEachElementAndSendsItsExtraHeaders)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/project", 200, R"([{"key":"A"},{"key":"B"}])"),
                    Route::json("GET", "/rest/api/2/notalist", 200, R"({"key":"A"})")});
    const auto list = runTask(ApiService::getList<Key>(url("/rest/api/2/project"), &readKey,
                                                       {{"contentType", "application/json; charset=utf-8"},
                                                        {"X-ExperimentalApi", "opt-in"}}));
    ASSERT_TRUE(list.isRight());
    EXPECT_EQ(list.rightValue(), (QList<Key>{{"A"}, {"B"}}));
    const auto r = jira.requests().first();
    EXPECT_EQ(r.header("content-type"), QStringLiteral("application/json; charset=utf-8"));
    EXPECT_EQ(r.header("x-experimentalapi"), QStringLiteral("opt-in"));
    EXPECT_EQ(r.header("authorization"), QStringLiteral("Basic dXNlcjpzM2NyZXQ="));

    const auto notList = runTask(ApiService::getList<Key>(url("/rest/api/2/notalist"), &readKey));
    ASSERT_TRUE(notList.isLeft());
    EXPECT_EQ(notList.leftValue().statusCode, 500);
    EXPECT_TRUE(notList.leftValue().message.contains("expected list")) << notList.leftValue().message.toStdString();
}

TEST_F(TwoSidedTest, aSiteThatIsNotTheAccountsGetsNoCredential)
{
    FakeJira other;
    other.setRoutes({Route::json("GET", "/rest/api/2/project", 200, "[]")});
    const auto list = runTask(ApiService::getList<Key>(other.httpUrl() + "/rest/api/2/project", &readKey));
    ASSERT_TRUE(list.isRight());
    EXPECT_FALSE(other.requests().first().hasHeader("authorization"));
}

// ---- ErrorDataModel ----

TEST(ErrorDataModelTest, readsStatusAndTheFirstMessage)
{
    struct Case {
        const char *body;
        bool ok;
        int status;
        const char *message;
    };
    const Case cases[] = {
        {R"({"statusCode":401,"message":"Unauthorized"})", true, 401, "Unauthorized"},
        {R"({"statusCode":401,"message":"Unauthorized","errorMessages":["first","second"]})", true, 401, "first"},
        {R"({"errorMessages":["Issue does not exist"],"errors":{}})", true, 500, "Issue does not exist"},
        {R"({"errorMessages":[],"message":"fallback"})", true, 500, "fallback"},
        {R"({"errorMessages":null})", true, 500, ""},
        {R"({"statusCode":null})", true, 500, ""},
        {R"({})", true, 500, ""},
        {R"({"statusCode":"401"})", false, 0, "statusCode: expected integer"},
        {R"({"statusCode":401.0})", false, 0, "statusCode: expected integer"},
        {R"({"message":12})", false, 0, "message: expected text"},
        {R"({"errorMessages":[1]})", false, 0, "errorMessages[0]: expected text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = json::parseWith(QByteArray(c.body), &ErrorDataModel::fromJson);
        ASSERT_EQ(r.isRight(), c.ok);
        if (c.ok)
            EXPECT_EQ(r.rightValue(), (ErrorDataModel{c.status, QString::fromUtf8(c.message)}));
        else
            EXPECT_TRUE(r.leftValue().toString().startsWith(QString::fromUtf8(c.message)))
                << r.leftValue().toString().toStdString();
    }
}

} // namespace
