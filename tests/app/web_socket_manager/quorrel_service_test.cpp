// The AI add-on's socket against the local stand-in: connect headers per kind
// of sign-in, frames sent before the handshake, the outgoing "userInput", how
// every kind of incoming message is read, refused handshakes, bad endpoints,
// sends after the end, and no credential in any log line.

#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/fake_ai/fake_ai.h"
#include "tests/support/test_support.h"

#include "app/app_util/common_functions.h"
#include "app/web_socket_manager/ai_service.h"
#include "app/web_socket_manager/ai_settings.h"
#include "app/web_socket_manager/quorrel_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSettings>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace quorrel_service_test {

using namespace orvane;
using namespace orvane::ai;
using namespace orvane::fake;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every event of the three streams, in arrival order.
struct QuorrelServiceRecorder {
    // Each entry is prefixed with its stream's name, so one list comparison checks both the
    // content and the order across streams. The end of the streams goes into closed instead and
    // leaves no entry here.
    QStringList events;
    bool closed = false;
    // The connections are made without a context object, so they last as long as the service does.
    // The recorder must therefore stay at its address for as long as the service may still emit.
    explicit QuorrelServiceRecorder(QuorrelService &s)
    {
        QObject::connect(&s, &QuorrelService::webSocketStream, [this](const QString &t) { events << u"text:"_s + t; });
        // The flag that comes with the signal is dropped, so a test sees that an answer ended but
        // not which value was sent with it.
        QObject::connect(&s, &QuorrelService::completionStream, [this](bool) { events << u"done"_s; });
        QObject::connect(&s, &QuorrelService::errorStream, [this](const QString &t) { events << u"error:"_s + t; });
        QObject::connect(&s, &QuorrelService::streamsClosed, [this] { closed = true; });
    }
};

// Gives each test its own local AI server over TLS, plus the trust in the test CA that the
// handshake needs. The certificates are made once for the suite, and both the trust and the server
// are built from that one set.
class QuorrelServiceTest : public RestTest
{
protected:
    static void SetUpTestSuite()
    {
        certificates = std::make_unique<TestCertificates>();
    }
    static void TearDownTestSuite() { certificates.reset(); }
    void SetUp() override
    {
        // The base class goes first, so that its environment is ready before this fixture writes a
        // setting.
        RestTest::SetUp();
        trust = std::make_unique<TrustTestCa>(*certificates);
        ai = std::make_unique<FakeAi>(*certificates);
        // The endpoint is built from this setting, so it has to be written before a test opens a
        // socket.
        QSettings().setValue(AiSettings::kHostKey, ai->host());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the server ends while its CA is still trusted, and
        // the base class comes last.
        ai.reset();
        trust.reset();
        RestTest::TearDown();
    }
    // The credential is the whole stored text, including a scheme word such as "Basic " where
    // there is one. The account counts as Cloud until the caller changes isCloud.
    static network::ActiveAccount cloudAccount(const QString &type, const QString &credential)
    {
        auto a = basicAccount(u"https://acme.example"_s);
        a.isCloud = true;
        a.authenticationType = type;
        a.authentication = credential;
        return a;
    }
    // Returns the text under "userInput" and records a failure if the frame has any other key or
    // lacks that one. The expectation does not stop the test: a frame that is not a JSON object is
    // reported and then gives an empty text.
    static QString userInputOf(const QString &frame)
    {
        const auto doc = QJsonDocument::fromJson(frame.toUtf8()).object();
        EXPECT_EQ(doc.keys(), QStringList{u"userInput"_s}) << frame.toStdString();
        return doc.value(u"userInput"_s).toString();
    }

    static inline std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<TrustTestCa> trust;
    std::unique_ptr<FakeAi> ai;
};

TEST_F(QuorrelServiceTest, sendsTheConnectHeadersOfEachKindOfSignIn)
{
    struct Case {
        const char *name;
        QString type, credential;
        // Holds just the headers whose names start with "jira_", since the loop below removes the
        // others before comparing.
        QMap<QByteArray, QByteArray> expected;
        bool cloud = true;
    };
    // The API token is expected without its "Basic " prefix in jira_auth_x, while the cookie text
    // goes unchanged into jira_cookie_x. The two Data Center cases expect the site address alone,
    // so a credential sent for them fails the comparison.
    const QList<Case> cases{
        {"api token", u"generate_token"_s, u"Basic bWlhQGV4OnRvaw=="_s,
         {{"jira_url", "https://acme.example"}, {"jira_auth_x", "bWlhQGV4OnRvaw=="}}},
        {"web sign-in", u"Cookie"_s, u"cloud.session.token=abc; other=1"_s,
         {{"jira_url", "https://acme.example"}, {"jira_cookie_x", "cloud.session.token=abc; other=1"}}},
        {"personal access token", u"PAT"_s, u"Bearer pat-123"_s, {{"jira_url", "https://acme.example"}}, false},
        {"user name and password on Data Center", u"Basic"_s, u"Basic dXNlcjpzM2NyZXQ="_s,
         {{"jira_url", "https://acme.example"}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto account = cloudAccount(c.type, c.credential);
        account.isCloud = c.cloud;
        network::CurrentAccount::set(account);
        // The server keeps the handshakes of earlier cases, so each case waits for one more than
        // it found instead of for a fixed number.
        const qsizetype before = ai->handshakes().size();
        auto service = ai::AIService::getWebSocket();
        // The connection is made while the event loop runs. Without this wait, last() would give
        // the previous case's headers, or be called on an empty list in the first case.
        ASSERT_TRUE(waitUntil([&] { return ai->handshakes().size() == before + 1; }));
        auto got = ai->handshakes().last();
        // Removes the headers that belong to the WebSocket handshake itself. The loop has no step
        // of its own because erase() already returns the next iterator.
        for (auto it = got.begin(); it != got.end();)
            it = it.key().startsWith("jira_") ? std::next(it) : got.erase(it);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(service->endpoint(), u"wss://"_s + ai->host() + u"/getGptResponse"_s);
        service->disconnect();
    }
}

TEST_F(QuorrelServiceTest, withoutAnAccountTheSocketOpensWithNoCredential)
{
    network::CurrentAccount::set(std::nullopt);
    auto service = ai::AIService::getWebSocket();
    ASSERT_TRUE(waitUntil([&] { return ai->handshakes().size() == 1; }));
    const auto got = ai->handshakes().last();
    // value() gives an empty result for a missing key as well, so this holds whether the header is
    // sent empty or left out.
    EXPECT_EQ(got.value("jira_url"), QByteArray());
    EXPECT_FALSE(got.contains("jira_auth_x"));
    EXPECT_FALSE(got.contains("jira_cookie_x"));
    service->disconnect();
}

TEST_F(QuorrelServiceTest, aFrameSentBeforeTheHandshakeArrivesAndOnlyTheLastThreePromptsGo)
{
    network::CurrentAccount::set(cloudAccount(u"generate_token"_s, u"Basic abc"_s));
    auto service = ai::AIService::getWebSocket();
    service->sendMessage({u"p1"_s}); // the handshake has not even started yet
    // The handshake can finish only while this wait runs the event loop, so the service must have
    // held the frame until then and sent it exactly once.
    ASSERT_TRUE(waitUntil([&] { return ai->frames().size() == 1; }));
    EXPECT_EQ(userInputOf(ai->frames()[0]), u"newMessage: p1\n"_s);
    // Of five prompts p1 and p2 are dropped, p3 and p4 go as oldMessage, and p5 goes as
    // newMessage. The quotes and the line break in p5 show that the text survives JSON escaping.
    service->sendMessage({u"p1"_s, u"p2"_s, u"p3"_s, u"p4"_s, u"p5 \"quoted\"\nline"_s});
    ASSERT_TRUE(waitUntil([&] { return ai->frames().size() == 2; }));
    EXPECT_EQ(userInputOf(ai->frames()[1]), u"oldMessage: p3\noldMessage: p4\nnewMessage: p5 \"quoted\"\nline\n"_s);
}

TEST_F(QuorrelServiceTest, readsEachKindOfIncomingMessage)
{
    const QByteArray noChoices = R"({"gptResponse":{"id":"x","object":"chat.completion.chunk","choices":[]}})";
    // Both choices carry content, so a reader that joined them or took the last one would give
    // something other than "first".
    const QByteArray severalChoices =
        R"({"gptResponse":{"object":"chat.completion.chunk","choices":[{"delta":{"content":"first"},"finish_reason":null},{"delta":{"content":"second"},"finish_reason":null}]}})";
    const QByteArray noContent =
        R"({"gptResponse":{"object":"chat.completion.chunk","choices":[{"delta":{},"finish_reason":null}]}})";
    const QByteArray contentAndFinish =
        R"({"gptResponse":{"object":"chat.completion.chunk","choices":[{"delta":{"content":" end."},"finish_reason":"stop"}]}})";
    // Has usable content, but its object is "chat.completion" and not "chat.completion.chunk". It
    // must give no event at all.
    const QByteArray completion =
        R"({"gptResponse":{"object":"chat.completion","choices":[{"delta":{"content":"whole"},"finish_reason":null}]}})";
    // Valid JSON of the right kind whose delta is a text instead of an object. The created number
    // contains the digits 200, which in plain text mark a successful answer, so this shows that
    // the digits do not count inside a JSON message.
    const QByteArray brokenChunk =
        R"({"gptResponse":{"object":"chat.completion.chunk","created":1718200000,"choices":[{"delta":"oops"}]}})";
    // Cut off in the middle of a key, so it does not parse. It still holds the digits 200 in its
    // created number and must be reported as an error, not shown as an answer.
    const QByteArray halfJson = R"({"gptResponse":{"object":"chat.completion.chunk","created":1718200000,"choi)";

    struct Case {
        const char *name;
        // The steps the server plays after the frame of this case arrives, without the closing
        // marker that the loop adds.
        QList<AiStep> script;
        QStringList expected;
    };
    // Text that is not JSON takes one of two ways: with 200 in it, it is an answer and gives a
    // text event followed by done; without it, it is an error. In a chunk, missing content gives
    // done alone, whereas an empty content gives an empty text event and no end.
    const QList<Case> cases{
        {"chunks then the end", aiAnswer({u"Hel"_s, u"lo"_s}), {u"text:Hel"_s, u"text:lo"_s, u"done"_s}},
        {"an empty piece", {AiStep::text(aiChunk(u""_s))}, {u"text:"_s}},
        {"no content ends the answer", {AiStep::text(noContent)}, {u"done"_s}},
        {"content with finish_reason adds it, then ends", {AiStep::text(contentAndFinish)},
         {u"text: end."_s, u"done"_s}},
        {"a whole completion is ignored", {AiStep::text(completion)}, {}},
        {"only the first choice counts", {AiStep::text(severalChoices)}, {u"text:first"_s}},
        {"no choices", {AiStep::text(noChoices)}, {u"error:No GPT choices available."_s}},
        {"no gptResponse", {AiStep::text(R"({"status":"ok"})")}, {u"error:No GPT response found."_s}},
        {"a null gptResponse", {AiStep::text(R"({"gptResponse":null})")}, {u"error:No GPT response found."_s}},
        {"a message cut into frames", {AiStep::fragmented(aiChunk(u"fragmented piece of an answer"_s), 7)},
         {u"text:fragmented piece of an answer"_s}},
        {"binary", {AiStep::binary("\x01\x02")},
         {u"error:Invalid message format: a binary message of 2 bytes is not text"_s}},
        {"plain text with 200", {AiStep::text("Status 200: all good")},
         {u"text:Status 200: all good"_s, u"done"_s}},
        {"plain text without it", {AiStep::text("API key is missing")}, {u"error:API key is missing"_s}},
        {"half a JSON document holding 200", {AiStep::text(halfJson)}, {u"error:"_s + QString::fromUtf8(halfJson)}},
        {"a broken chunk holding 200", {AiStep::text(brokenChunk)}, {u"error:"_s + QString::fromUtf8(brokenChunk)}},
        {"order kept across the streams",
         {AiStep::text(aiChunk(u"a"_s)), AiStep::text("oops"), AiStep::text(aiChunk(u"b"_s), 20),
          AiStep::text(aiChunk({}, true))},
         {u"text:a"_s, u"error:oops"_s, u"text:b"_s, u"done"_s}},
    };
    network::CurrentAccount::set(cloudAccount(u"generate_token"_s, u"Basic abc"_s));
    auto service = ai::AIService::getWebSocket();
    // One socket and one recorder serve all the cases, which also shows that neither an error nor
    // a finished answer ends the connection.
    QuorrelServiceRecorder r(*service);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        r.events.clear();
        // Each script ends with a marker, so a case that gives nothing is seen to end.
        ai->setScript(c.script + QList{AiStep::text("marker", 30)});
        service->sendMessage({u"go"_s});
        // The marker is plain text without 200, so it comes back as an error event. Messages are
        // handled in order, so once it is seen, the events of the case itself have all arrived.
        ASSERT_TRUE(waitUntil([&] { return r.events.contains(u"error:marker"_s); })) << r.events.join(u'|').toStdString();
        r.events.removeAll(u"error:marker"_s);
        EXPECT_EQ(r.events, c.expected);
    }
}

TEST_F(QuorrelServiceTest, aRefusedHandshakeNamesItsStatus)
{
    for (const int status : {403, 404}) {
        // The listener answers the handshake with a plain HTTP status instead of accepting it. It
        // uses the suite's certificates, so the failure comes from the status and not from TLS.
        RefusingTlsListener refusing(*certificates, status, status == 403 ? "Forbidden" : "Not Found");
        // Has to come before AiSettings::endpoint() below, which would otherwise still name the
        // fixture's server.
        QSettings().setValue(AiSettings::kHostKey, refusing.host());
        QuorrelService service(AiSettings::endpoint(), {{u"JIRA_URL"_s, u"https://acme.example"_s}});
        QuorrelServiceRecorder r(service);
        // The error comes before the end of the streams, so after this wait the list is complete
        // and the size check also rules out a second report.
        ASSERT_TRUE(waitUntil([&] { return r.closed; }));
        ASSERT_EQ(r.events.size(), 1) << r.events.join(u'|').toStdString();
        EXPECT_TRUE(r.events.first().startsWith(u"error:WebSocket Error: "_s)) << r.events.first().toStdString();
        EXPECT_TRUE(r.events.first().contains(QString::number(status))) << r.events.first().toStdString();
    }
}

TEST_F(QuorrelServiceTest, aHostThatCannotBeReachedReportsItsErrorBeforeTheEnd)
{
    // A port nothing listens on: the socket ends before it names the
    // failure, and the failure must still arrive, ahead of the end.
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one. Closing the probe then
    // leaves a known port with no listener.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port is read before close(), because serverPort() gives 0 once the server no longer
    // listens.
    const QString host = u"127.0.0.1:"_s + QString::number(probe.serverPort());
    probe.close();
    QuorrelService service(u"wss://"_s + host + u"/getGptResponse"_s, {});
    // The recorder keeps the end as a flag without a position, so this test writes both signals
    // into one list to compare their order.
    QStringList order;
    QObject::connect(&service, &QuorrelService::errorStream, [&order](const QString &t) { order << u"error:"_s + t; });
    QObject::connect(&service, &QuorrelService::streamsClosed, [&order] { order << u"closed"_s; });
    ASSERT_TRUE(waitUntil([&] { return order.contains(u"closed"_s); }));
    ASSERT_EQ(order.size(), 2) << order.join(u'|').toStdString();
    EXPECT_TRUE(order[0].startsWith(u"error:WebSocket Error: "_s)) << order[0].toStdString();
    EXPECT_EQ(order[1], u"closed"_s);
}

TEST_F(QuorrelServiceTest, aBadEndpointFailsAndSoDoesALaterSend)
{
    for (const QString &host : {u"bad host/with spaces"_s, u""_s}) {
        QSettings().setValue(AiSettings::kHostKey, host);
        QuorrelService service(u"wss://"_s + host + u"/getGptResponse"_s, {});
        // The recorder is connected after the constructor has returned and still sees the failure,
        // so the service must report a bad endpoint later, from the event loop, and not while it
        // is being built.
        QuorrelServiceRecorder r(service);
        service.sendMessage({u"hello"_s});
        // Two events are due: the failed connection first, then the failed send, each with its own
        // prefix.
        ASSERT_TRUE(waitUntil([&] { return r.events.size() == 2; })) << r.events.join(u'|').toStdString();
        EXPECT_TRUE(r.events[0].startsWith(u"error:WebSocket connection failed: "_s)) << r.events[0].toStdString();
        EXPECT_TRUE(r.events[1].startsWith(u"error:Send message failed: "_s)) << r.events[1].toStdString();
    }
    QuorrelService plain(u"ws://127.0.0.1:1/getGptResponse"_s, {});
    QuorrelServiceRecorder r(plain);
    ASSERT_TRUE(waitUntil([&] { return !r.events.isEmpty(); }));
    EXPECT_TRUE(r.events[0].startsWith(u"error:WebSocket connection failed: "_s));
}

TEST_F(QuorrelServiceTest, sendsAfterTheEndNeitherThrowNorReport)
{
    network::CurrentAccount::set(cloudAccount(u"generate_token"_s, u"Basic abc"_s));
    auto service = ai::AIService::getWebSocket();
    QuorrelServiceRecorder r(*service);
    service->sendMessage({u"first"_s});
    // The frame's arrival proves that the connection was open, so what follows tests a socket that
    // ended and not one that never started.
    ASSERT_TRUE(waitUntil([&] { return ai->frames().size() == 1; }));
    ai->closeAll();
    ASSERT_TRUE(waitUntil([&] { return r.closed; }));
    // The first send meets a socket closed by the server, the second one closed by disconnect() as
    // well. Neither may throw or add an event.
    service->sendMessage({u"after the server closed"_s});
    service->disconnect();
    service->sendMessage({u"after disconnect"_s});
    // Nothing is expected, so there is no condition to wait for. The pause gives a late frame or
    // error time to show up before the checks.
    spin(100);
    EXPECT_EQ(ai->frames().size(), 1);
    EXPECT_TRUE(r.events.isEmpty()) << r.events.join(u'|').toStdString();
}

TEST_F(QuorrelServiceTest, theCredentialReachesNoLogLine)
{
    // Static because the message handler must be a plain function pointer, and a lambda converts
    // to one only if it captures nothing. It keeps its content between runs in one process, hence
    // the clear().
    static QStringList lines;
    lines.clear();
    // Turns on debug lines for every category, so that the most detailed output is searched too.
    QLoggingCategory::setFilterRules(u"*.debug=true"_s);
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        lines << m;
    });
    {
        network::CurrentAccount::set(cloudAccount(u"Cookie"_s, u"tenant.session.token=SECRET-COOKIE"_s));
        auto service = ai::AIService::getWebSocket();
        QuorrelServiceRecorder r(*service);
        ai->setScript(aiAnswer({u"hi"_s}));
        service->sendMessage({u"hello"_s});
        ASSERT_TRUE(waitUntil([&] { return r.events.contains(u"done"_s); }));
        // The second account signs in with a token, so both ways of sending a credential, cookie
        // and token header, pass through the log.
        network::CurrentAccount::set(cloudAccount(u"generate_token"_s, u"Basic U0VDUkVULVRPS0VO"_s));
        auto second = ai::AIService::getWebSocket();
        ai->closeAll();
        ASSERT_TRUE(waitUntil([&] { return r.closed; }));
        second->disconnect();
        spin(50);
    }
    // Put back only after the block has ended, so that lines written while the two services are
    // destroyed are captured as well.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lines.isEmpty()); // the sink saw the socket's own lines
    for (const QString &line : std::as_const(lines)) {
        EXPECT_FALSE(line.contains(u"SECRET-COOKIE"_s)) << line.toStdString();
        EXPECT_FALSE(line.contains(u"U0VDUkVULVRPS0VO"_s)) << line.toStdString();
    }
}

} // namespace

} // namespace quorrel_service_test
