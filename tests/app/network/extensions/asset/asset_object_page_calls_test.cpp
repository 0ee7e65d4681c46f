// The object page's Assets calls against the local fake Jira: what each
// sends, what each reads, and how each fails (the inbound-reference query
// refuses keys and ids that would change it).

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/asset/asset_api_calls.h"
#include "tests/support/print_qstring.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

// Runs the object page's calls as coroutines against the fake server and checks both ends of each.
// Tests set up routes, run a call to completion with runTask, then look at the recorded request,
// the parsed result, the thrown AssetApiError or the log. The calls share the workspace prefix
// below, which the routes must match. Results come back as optionals, and the tests keep an empty
// result apart from a failure, since the calls differ in which one they give.
const QString kAssetObjectPageCallsWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;

// Runs a call that is expected to fail and hands back its error, so a test can check the status or
// text in one expression. Only AssetApiError is caught; another exception type passes through and
// fails the test.
template <class T>
AssetApiError assetObjectPageCallsFailureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const AssetApiError &e) {
        return e;
    }
    // A non-fatal failure is used because gtest's fatal ones cannot be used in a function that
    // returns a value. The blank error below lets the caller's own check still run.
    ADD_FAILURE() << "the call did not fail";
    return AssetApiError(QString());
}

// Adds a way to swap the fake server's routes in the middle of a test, so one test can go through
// several rounds of replies.
class AssetObjectPageCallsTest : public RequestPinTest
{
protected:
    void serve(QList<Route> routes)
    {
        // Forgets requests from earlier rounds, so a later check on the recorded requests sees
        // just what was sent after this point.
        jira.clearRequests();
        jira.setRoutes(routes);
        useAccount(true);
    }
};

TEST_F(AssetObjectPageCallsTest, requestsArePinned)
{
    // The order matters: the header checks below pick entries 1 and 2 by index, so a new pin
    // belongs at the end. Some pins carry a reply body because their readers insist on a shape: a
    // bare array for reference info and attachments, a "tickets" member for connected tickets.
    const QList<RequestPin> pins = {
        {"details", true, [] { return settle(AssetApiCalls::getAssetDetails("ws-1", "88")); }, "GET",
         "/gateway/api/jsm/assets/workspace/ws-1/v1/object/88", "", ""},
        {"reference info", true, [] { return settle(AssetApiCalls::objectReferenceInfo("88", "ws-1")); }, "GET",
         "/gateway/api/jsm/assets/workspace/ws-1/v1/object/88/referenceinfo", "", "", "[]"},
        {"inbound references", true,
         [] { return settle(AssetApiCalls::getInboundReferencesObjects("ABC-12", "7", "ws-1")); }, "POST",
         "/gateway/api/jsm/assets/workspace/ws-1/v1/object/aql", "",
         R"x({"qlQuery": "object HAVING outR(Key = ABC-12) AND objectTypeId = 7"})x"},
        {"connected tickets", true, [] { return settle(AssetApiCalls::getObjectConnectedTickets("ws-1", "88")); },
         "GET", "/gateway/api/jsm/assets/workspace/ws-1/v1/objectconnectedtickets/88/tickets", "", "",
         R"({"tickets": []})"},
        {"media credentials", true, [] { return settle(AssetApiCalls::getObjectJWTToken("88", "ws-1")); }, "GET",
         "/gateway/api/jsm/assets/workspace/ws-1/v1/attachments/object/88/credentials", "", ""},
        {"attachments", true, [] { return settle(AssetApiCalls::getObjectAttachments("88", "ws-1")); }, "GET",
         "/gateway/api/jsm/assets/workspace/ws-1/v1/attachments/object/88", "", "", "[]"},
    };
    checkPins(pins);
    // The reference calls ask for JSON; the AQL search records its caller.
    EXPECT_EQ(runPin(pins.at(1)).header(u"accept"_s), u"application/json"_s);
    EXPECT_EQ(runPin(pins.at(2)).header(u"accept"_s), u"application/json"_s);
    // Matches the serialized log text, so the space after the colon is part of what is checked. It
    // has to follow the runs above, which write the record.
    EXPECT_TRUE(logRecords().join(u'\n').contains(u"\"functionName\": \"ObjectDetailsBloc\""_s));
}

// The key and type id go into the AQL text unquoted, so their form is the only guard. Pasted in as
// it is, the third row's key would close outR( early and add an OR clause of its own. Accepted
// keys have letters or digits, a dash and then digits only: "itsm2-4" passes, while "ABC" and
// "ABC-1a" do not.
TEST_F(AssetObjectPageCallsTest, inboundQueryTakesOnlyAssetsKeysAndNumericIds)
{
    const struct {
        const char *key;
        const char *typeId;
        const char *query; // nullptr: refused
    } cases[] = {
        {"ABC-12", "7", "object HAVING outR(Key = ABC-12) AND objectTypeId = 7"},
        {"itsm2-4", "130", "object HAVING outR(Key = itsm2-4) AND objectTypeId = 130"},
        {"ABC-12) OR (Key = X-1", "7", nullptr},
        {"ABC-12", "7 OR objectTypeId > 0", nullptr},
        {"ABC", "7", nullptr},
        {"", "7", nullptr},
        {"ABC-12", "", nullptr},
        {"ABC-1a", "7", nullptr},
    };
    for (const auto &c : cases) {
        const auto q = AssetApiCalls::inboundReferencesQuery(QString::fromUtf8(c.key), QString::fromUtf8(c.typeId));
        EXPECT_EQ(q.has_value(), c.query != nullptr) << c.key << " / " << c.typeId;
        // The check above does not stop the test, so both sides are tested again before either is
        // dereferenced.
        if (q && c.query) {
            EXPECT_EQ(q->toStdString(), c.query);
        }
    }
    // A refused pair sends nothing.
    serve({Route::json("POST", kAssetObjectPageCallsWs + u"/v1/object/aql"_s, 200, R"({"values": []})")});
    // The route would answer with a 200, so the error can only come from the check made before
    // sending.
    EXPECT_FALSE(assetObjectPageCallsFailureOf(AssetApiCalls::getInboundReferencesObjects("A-1) OR (1", "7", "ws-1")).text().isEmpty());
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(AssetObjectPageCallsTest, repliesAreRead)
{
    serve({
        Route::json("GET", kAssetObjectPageCallsWs + u"/v1/object/88"_s, 200, readFixture(u"asset_management/object_details.json"_s)),
        Route::json("GET", kAssetObjectPageCallsWs + u"/v1/object/88/referenceinfo"_s, 200,
                    readFixture(u"asset_management/referenceinfo.json"_s)),
        Route::json("POST", kAssetObjectPageCallsWs + u"/v1/object/aql"_s, 200, R"({"startAt": 0})"),
        Route::json("GET", kAssetObjectPageCallsWs + u"/v1/objectconnectedtickets/88/tickets"_s, 200,
                    readFixture(u"asset_management/connected_tickets.json"_s)),
        Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/88/credentials"_s, 200,
                    readFixture(u"asset_management/object_credentials.json"_s)),
        Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/88"_s, 200,
                    readFixture(u"asset_management/object_attachments.json"_s)),
    });
    const auto details = runTask(AssetApiCalls::getAssetDetails("ws-1", "88"));
    // Stops the test here when nothing was parsed, since the next line dereferences both
    // optionals. The later ASSERT_TRUE lines do the same for their results.
    ASSERT_TRUE(details && details->attributes);
    EXPECT_EQ(details->attributes->size(), 7);
    const auto infos = runTask(AssetApiCalls::objectReferenceInfo("88", "ws-1"));
    ASSERT_TRUE(infos);
    // Reads the second entry, which shows that the list goes past its first element and keeps the
    // reply's order.
    EXPECT_EQ(infos->at(1).objectType->id, u"41"_s);
    // No "values": no list.
    EXPECT_FALSE(runTask(AssetApiCalls::getInboundReferencesObjects("ITSM-88", "40", "ws-1")));
    const auto tickets = runTask(AssetApiCalls::getObjectConnectedTickets("ws-1", "88"));
    ASSERT_TRUE(tickets);
    EXPECT_EQ(tickets->at(1).key, u"SUP-9"_s);
    const auto credentials = runTask(AssetApiCalls::getObjectJWTToken("88", "ws-1"));
    ASSERT_TRUE(credentials);
    EXPECT_EQ(credentials->clientId, u"client-88"_s);
    EXPECT_EQ(credentials->tokenLifespanInMinutes, 15);
    const auto attachments = runTask(AssetApiCalls::getObjectAttachments("88", "ws-1"));
    ASSERT_TRUE(attachments);
    EXPECT_EQ(attachments->at(0).filename, u"invoice.pdf"_s);

    // Empty bodies: nothing.
    serve({Route::json("GET", kAssetObjectPageCallsWs + u"/v1/object/88"_s, 200, ""),
           Route::json("GET", kAssetObjectPageCallsWs + u"/v1/object/88/referenceinfo"_s, 200, ""),
           Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/88/credentials"_s, 200, "")});
    // An empty body with status 200 gives an empty optional for these three calls and does not
    // throw.
    EXPECT_FALSE(runTask(AssetApiCalls::getAssetDetails("ws-1", "88")));
    EXPECT_FALSE(runTask(AssetApiCalls::objectReferenceInfo("88", "ws-1")));
    EXPECT_FALSE(runTask(AssetApiCalls::getObjectJWTToken("88", "ws-1")));
}

// Covers two kinds of failure: error statuses, which the thrown error must carry unchanged, and
// successful replies whose JSON has the wrong shape. The credentials call is the exception, giving
// an empty result for an error status.
TEST_F(AssetObjectPageCallsTest, failures)
{
    for (const int status : {403, 404, 500}) {
        SCOPED_TRACE(status);
        // The bodies do not mention the status, so the number checked below has to come from the
        // HTTP response itself.
        serve({Route::json("GET", kAssetObjectPageCallsWs + u"/v1/object/88"_s, status, R"({"errorMessages": ["gone"]})"),
               Route::json("GET", kAssetObjectPageCallsWs + u"/v1/object/88/referenceinfo"_s, status, "{}"),
               Route::json("GET", kAssetObjectPageCallsWs + u"/v1/objectconnectedtickets/88/tickets"_s, status, "{}"),
               Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/88/credentials"_s, status, "{}"),
               Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/88"_s, status, "{}")});
        EXPECT_EQ(assetObjectPageCallsFailureOf(AssetApiCalls::getAssetDetails("ws-1", "88")).statusCode(), status);
        EXPECT_EQ(assetObjectPageCallsFailureOf(AssetApiCalls::objectReferenceInfo("88", "ws-1")).statusCode(), status);
        EXPECT_EQ(assetObjectPageCallsFailureOf(AssetApiCalls::getObjectConnectedTickets("ws-1", "88")).statusCode(), status);
        EXPECT_EQ(assetObjectPageCallsFailureOf(AssetApiCalls::getObjectAttachments("88", "ws-1")).statusCode(), status);
        // An error status means no credentials, not a failure.
        EXPECT_FALSE(runTask(AssetApiCalls::getObjectJWTToken("88", "ws-1")));
    }
    // Replies of the wrong shape.
    serve({Route::json("GET", kAssetObjectPageCallsWs + u"/v1/objectconnectedtickets/88/tickets"_s, 200, R"({"total": 0})"),
           Route::json("GET", kAssetObjectPageCallsWs + u"/v1/object/88/referenceinfo"_s, 200, R"({"values": []})"),
           Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/88"_s, 200, R"({"values": []})")});
    // The text names the missing member, so a reader of the error can tell which part of the reply
    // was wrong.
    EXPECT_EQ(assetObjectPageCallsFailureOf(AssetApiCalls::getObjectConnectedTickets("ws-1", "88")).text(),
              u"tickets: required member is missing"_s);
    // These two replies hold an object where an array is expected. The check asks for some text
    // but leaves its wording free.
    EXPECT_FALSE(assetObjectPageCallsFailureOf(AssetApiCalls::objectReferenceInfo("88", "ws-1")).text().isEmpty());
    EXPECT_FALSE(assetObjectPageCallsFailureOf(AssetApiCalls::getObjectAttachments("88", "ws-1")).text().isEmpty());
}

TEST_F(AssetObjectPageCallsTest, mediaTokensStayOutOfTheLog)
{
    const QString token = u"eyJhbGciOiJIUzI1NiJ9.object-media-secret"_s;
    // The refused request for object 89 returns the same credentials body as the successful one,
    // so logging on the error path is covered as well as on the normal one.
    serve({Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/88/credentials"_s, 200,
                       readFixture(u"asset_management/object_credentials.json"_s)),
           Route::json("GET", kAssetObjectPageCallsWs + u"/v1/attachments/object/89/credentials"_s, 401,
                       readFixture(u"asset_management/object_credentials.json"_s))});
    const auto credentials = runTask(AssetApiCalls::getObjectJWTToken("88", "ws-1"));
    ASSERT_TRUE(credentials);
    // Ties the constant to the fixture. If the two drifted apart, the search of the log below
    // would look for text that was never received and would pass without proving anything.
    EXPECT_EQ(credentials->mediaJwtToken, token);
    EXPECT_FALSE(runTask(AssetApiCalls::getObjectJWTToken("89", "ws-1")));
    const QString log = logRecords().join(u'\n');
    // Shows that the credentials requests did reach the log, so the token's absence is not just
    // the result of an empty log.
    EXPECT_TRUE(log.contains(u"/credentials"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(token));
}

} // namespace
