// One press, one write: on a real socket, a server that reads a write and
// hangs up without answering receives it once, whatever the kind of write,
// and the failure tells that the write may have reached the site.

#include "tests/app/network/app_service/rest_test_support.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

// Takes whole requests (headers and a body of its Content-Length) and then
// closes the connection, or keeps it open without a word.
class HangingUpServer : public QObject
{
public:
    // Port 0 lets the system pick a free port, which url() reads back. With answerNever the
    // connection stays open after a request, so the client has to run into its own timeout.
    explicit HangingUpServer(bool answerNever = false) : m_answerNever(answerNever)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the loop takes
            // them all. Each socket has its own buffer but they share received, so a write
            // repeated over a second connection shows up as a second entry.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] { take(socket, *buffer); });
                // disconnected can fire while take() is still using the socket and its buffer, so
                // the deletion waits for the event loop.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:"_qs + QString::number(m_server.serverPort()) + path;
    }
    QList<QByteArray> received;

private:
    // TCP may deliver a request in pieces, so bytes gather in buffer until the headers and the
    // announced body are complete. An unfinished request waits there for the next readyRead.
    void take(QTcpSocket *socket, QByteArray &buffer)
    {
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray &line : buffer.left(end).split('\n')) {
                // The prefix has 15 characters, so mid(15) leaves the number, and trimmed() drops
                // the carriage return left by splitting at line feeds. Without this header length
                // stays 0 and the request ends at its blank line.
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // The 4 counts the bytes of the blank line: with end at 200 and a body of 22 bytes,
            // the request is complete at 226.
            if (buffer.size() < end + 4 + length)
                return;
            received << buffer.left(end + 4 + length);
            buffer.remove(0, end + 4 + length);
            if (!m_answerNever) {
                socket->disconnectFromHost();
                return;
            }
        }
    }

    // Declared after received, so it is destroyed first, and its child sockets go with it while
    // the list still exists.
    QTcpServer m_server;
    bool m_answerNever;
};

class OnceOnlyWritesTest : public RestTest
{
};

TEST_F(OnceOnlyWritesTest, aWriteWhoseConnectionClosesUnansweredIsSentOnceAndItsOutcomeIsUnknown)
{
    struct Case {
        const char *method;
        const char *body;
    };
    const Case cases[] = {
        {"POST", R"({"body":"One comment"})"},
        {"PUT", R"({"fields":{"summary":"Renamed"}})"},
        {"DELETE", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        // A fresh server for each method keeps the count of received requests from adding up
        // across the cases.
        HangingUpServer server;
        RequestOptions request;
        request.method = QString::fromLatin1(c.method);
        request.url = server.url(u"/rest/api/2/issue/DEMO-1/comment"_qs);
        // DELETE has an empty string here, so its body stays unset and its request must end at the
        // blank line.
        if (*c.body)
            request.body = QString::fromUtf8(c.body);
        const SendResult result = runTask(ApiService::send(ApiService::sharedClient(), request));

        ASSERT_EQ(server.received.size(), 1);
        const QByteArray requestLine = QByteArray(c.method) + " /rest/api/2/issue/DEMO-1/comment ";
        const QByteArray ending = QByteArray("\r\n\r\n") + c.body;
        EXPECT_TRUE(server.received[0].startsWith(requestLine));
        EXPECT_TRUE(server.received[0].endsWith(ending));
        ASSERT_TRUE(std::holds_alternative<ApiFailure>(result));
        const auto &failure = std::get<ApiFailure>(result);
        EXPECT_TRUE(failure.answerLost);
        // The mark must survive the conversion to text, because failureWords() is also called with
        // the text alone and has to give the same words as for the failure itself.
        EXPECT_TRUE(isAnswerLost(failure.toText())) << failure.toText().toStdString();
        // The words say the outcome is not known, never a refusal or a success.
        EXPECT_EQ(failureWords(failure.toText()), answerLostWords());
        EXPECT_EQ(failureWords(failure), answerLostWords());
    }

    // A read may be sent again: its outcome changes nothing on the site.
    HangingUpServer server;
    RequestOptions read;
    read.url = server.url(u"/rest/api/2/issue/DEMO-1"_qs);
    const SendResult result = runTask(ApiService::send(ApiService::sharedClient(), read));
    ASSERT_TRUE(std::holds_alternative<ApiFailure>(result));
    // How often the server received the read is not checked, so a repeat is allowed; only the mark
    // must stay off.
    EXPECT_FALSE(std::get<ApiFailure>(result).answerLost);
}

TEST_F(OnceOnlyWritesTest, aMultipartUploadWhoseConnectionClosesUnansweredIsSentOnce)
{
    HangingUpServer server;
    activate(basicAccount(server.url({})));
    const QString file = testRoot() + u"/notes.txt"_qs;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("attachment content\n");
    // Closing flushes the content to disk before upload() reads the file by its path.
    f.close();

    int calls = 0;
    // Serves as both callbacks of the upload, so a count of 0 proves that neither of them ran. The
    // caller learns of the lost answer only through the returned false.
    const auto count = [&calls](const QVariant &v) {
        ++calls;
        return v;
    };
    const QVariant result =
        runTask(ApiService::upload(file, {{u"X-Atlassian-Token"_qs, u"no-check"_qs}}, count, count,
                                   server.url(u"/rest/api/2/issue/DEMO-1/attachments"_qs)));
    EXPECT_EQ(result, QVariant(false));
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(server.received.size(), 1);
    const QByteArray &sent = server.received[0];
    // The content keeps its own line feed; the line break and dashes after it begin the closing
    // boundary, so the file arrived whole.
    EXPECT_TRUE(sent.contains("\r\n\r\nattachment content\n\r\n--"));
    EXPECT_TRUE(sent.contains("Content-Disposition: form-data; name=\"file\"; filename=\"notes.txt\""));
}

TEST_F(OnceOnlyWritesTest, aWriteTellsWhetherItMayHaveReachedTheSite)
{
    // Unanswered until the wait runs out: the site may hold it.
    {
        HangingUpServer server(true);
        ApiService::setTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(300));
        RequestOptions request;
        request.method = u"POST"_qs;
        request.url = server.url(u"/rest/api/2/issue/DEMO-1/worklog"_qs);
        request.body = u"{}"_qs;
        const SendResult result = runTask(ApiService::send(ApiService::sharedClient(), request));
        // The request arrived in full although the client gave up after 300 ms, which is why the
        // outcome has to count as unknown.
        ASSERT_EQ(server.received.size(), 1);
        ASSERT_TRUE(std::holds_alternative<ApiFailure>(result));
        EXPECT_TRUE(std::get<ApiFailure>(result).answerLost);
    }
    // Refused before anything went out: the site holds nothing of it.
    int port = 0;
    {
        // Listening briefly yields a port number that was free; s closes at the end of the block,
        // so the connection below finds no listener.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        port = s.serverPort();
    }
    RequestOptions request;
    request.method = u"POST"_qs;
    request.url = u"http://127.0.0.1:"_qs + QString::number(port) + u"/rest/api/2/issue"_qs;
    request.body = u"{}"_qs;
    const SendResult result = runTask(ApiService::send(ApiService::sharedClient(), request));
    ASSERT_TRUE(std::holds_alternative<ApiFailure>(result));
    EXPECT_FALSE(std::get<ApiFailure>(result).answerLost);
    EXPECT_FALSE(isAnswerLost(std::get<ApiFailure>(result).toText()));
}

} // namespace
