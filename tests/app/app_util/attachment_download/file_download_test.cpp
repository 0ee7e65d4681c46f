// Files streamed from a site that misbehaves: one that sends slowly (but
// never stops for long) is saved whole; one that stalls, drops the connection
// mid-body or declares more than it sends is not kept, and the next tap
// fetches it again. At no point does the folder hold a short file.

#include "app/app_util/attachment_download/attachment_cache.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/attachment_download/file_download.h"
#include "tests/app/network/app_service/rest_test_support.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using Kind = DownloadFailure::Kind;

namespace {

// A site on this machine that answers every GET with one body, sent in the
// shape a test asks for.
class ShapedSite : public QObject
{
public:
    enum class Shape {
        Whole,        // at once
        Slow,         // in small parts with pauses, longer in all than the stall limit (1 s)
        Stall,        // half, then nothing while the connection stays open
        Drop,         // half, then the connection is closed
        LongerLength, // declares more than it sends, then closes
        Chunked,      // chunked parts with no last chunk, then closes
        ChunkedWhole, // chunked parts and the last chunk
        Refusal,      // 404 with a large page as its body
        HangUp,       // reads the request, then closes without an answer
    };

    explicit ShapedSite(QByteArray body) : m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()) + path;
    }
    Shape shape = Shape::Whole;
    int requests = 0;
    QByteArray body() const { return m_body; }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            request->clear();
            ++requests;
            answer(socket);
        });
    }
    void answer(QTcpSocket *socket)
    {
        const Shape now = shape;
        if (now == Shape::HangUp) {
            socket->disconnectFromHost();
            return;
        }
        const qsizetype half = m_body.size() / 2;
        QByteArray head = now == Shape::Refusal ? "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                                : "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (now == Shape::Chunked || now == Shape::ChunkedWhole)
            head += "Transfer-Encoding: chunked\r\n";
        else
            head += "Content-Length: " +
                    QByteArray::number(now == Shape::LongerLength ? m_body.size() + 4096 : m_body.size()) + "\r\n";
        socket->write(head + "\r\n");
        switch (now) {
        case Shape::HangUp: // answered above
        case Shape::Whole:
        case Shape::Refusal:
            socket->write(m_body);
            socket->disconnectFromHost();
            break;
        case Shape::LongerLength:
            socket->write(m_body);
            socket->disconnectFromHost();
            break;
        case Shape::Stall:
            socket->write(m_body.left(half));
            break;
        case Shape::Drop:
            socket->write(m_body.left(half));
            socket->flush();
            QTimer::singleShot(50, socket, [socket] { socket->abort(); });
            break;
        case Shape::Chunked:
            socket->write(QByteArray::number(half, 16) + "\r\n" + m_body.left(half) + "\r\n");
            socket->flush();
            QTimer::singleShot(50, socket, [socket] { socket->disconnectFromHost(); });
            break;
        case Shape::ChunkedWhole:
            for (qsizetype at = 0; at < m_body.size(); at += half + 1) {
                const QByteArray part = m_body.mid(at, half + 1);
                socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
            }
            socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case Shape::Slow: {
            // Twenty parts 100 ms apart: two seconds in all, never a second quiet.
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            const qsizetype part = m_body.size() / 20 + 1;
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent, part] {
                socket->write(m_body.mid(*sent, part));
                *sent += part;
                if (*sent >= m_body.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                }
            });
            timer->start(100);
            break;
        }
        }
    }

    QTcpServer m_server;
    QByteArray m_body;
};

QByteArray patterned(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char('a' + (i * 7 + i / 991) % 26);
    return b;
}

// Every file of the folder, hidden part files included, with its length.
QMap<QString, qint64> filesWithLengths(const QString &folder)
{
    QMap<QString, qint64> out;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(f.fileName(), f.size());
    return out;
}

class FileDownloadTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(site.url(QString())));
        FileDownload::setDefaultStallLimitForTests(std::chrono::milliseconds(1000));
    }
    void TearDown() override
    {
        FileDownload::setDefaultStallLimitForTests(std::chrono::seconds(30));
        RestTest::TearDown();
    }
    issue_details::Attachment attachment() const
    {
        issue_details::Attachment a;
        a.id = u"10001"_s;
        a.filename = u"capture.bin"_s;
        a.mimeType = u"application/octet-stream"_s;
        a.size = site.body().size();
        a.content = site.url(u"/secure/attachment/10001/capture.bin"_s);
        return a;
    }
    Either<DownloadFailure, QString> tileDownload(std::shared_ptr<DownloadCancel> cancel = {},
                                                  FileDownload::Progress progress = {})
    {
        auto task = issue_details::AttachmentCache::download(attachment(), folder(), false, std::move(progress),
                                                             std::move(cancel));
        return runTask(std::move(task), std::chrono::seconds(20));
    }
    QString folder() const { return root.path() + u"/10001"_s; }
    // The folder holds nothing, or only whole copies of the body.
    void expectNoShortFile() const
    {
        const auto files = filesWithLengths(folder());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(it.value(), site.body().size()) << it.key().toStdString();
    }

    // Larger than the read buffer, so a body that is not read away holds its reply open.
    ShapedSite site{patterned(1536 * 1024)};
    QTemporaryDir root;
};

} // namespace

TEST_F(FileDownloadTest, aSlowBodyIsSavedWholeAndAMisbehavingOneIsNotKept)
{
    struct Case {
        ShapedSite::Shape shape;
        std::optional<Kind> failure; // none: saved
        const char *what;
    };
    const Case cases[] = {
        {ShapedSite::Shape::Whole, std::nullopt, "whole"},
        {ShapedSite::Shape::Slow, std::nullopt, "slow but never quiet for the stall limit"},
        {ShapedSite::Shape::Stall, Kind::Stalled, "stalls mid-body"},
        {ShapedSite::Shape::Drop, Kind::CutShort, "drops the connection mid-body"},
        {ShapedSite::Shape::LongerLength, Kind::CutShort, "declares more than it sends"},
        {ShapedSite::Shape::ChunkedWhole, std::nullopt, "chunked, no length declared"},
        {ShapedSite::Shape::Chunked, Kind::CutShort, "chunked body without its last chunk"},
        {ShapedSite::Shape::Refusal, Kind::Status, "refused with a large page"},
        {ShapedSite::Shape::HangUp, Kind::Closed, "hangs up without an answer"},
    };
    for (const Case &c : cases) {
        QDir(folder()).removeRecursively();
        site.shape = c.shape;
        const auto result = tileDownload();
        if (!c.failure) {
            ASSERT_TRUE(result.isRight()) << c.what << ": " << result.leftValue().text().toStdString();
            QFile saved(result.rightValue());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_TRUE(saved.readAll() == site.body()) << c.what;
            // The name-keyed and the content-keyed copy, nothing else.
            EXPECT_EQ(filesWithLengths(folder()).size(), 2) << c.what;
        } else {
            ASSERT_TRUE(result.isLeft()) << c.what;
            EXPECT_EQ(result.leftValue().kind, *c.failure) << c.what;
            EXPECT_TRUE(filesWithLengths(folder()).isEmpty()) << c.what;
            EXPECT_FALSE(result.leftValue().text() == u"Failed to download file"_s)
                << c.what << ": the message says why";
        }
        expectNoShortFile();
    }
}

TEST_F(FileDownloadTest, theWordsOfAFailureNameItsCause)
{
    // A site that hangs up is told apart from one that cannot be reached.
    site.shape = ShapedSite::Shape::HangUp;
    const auto hungUp = tileDownload();
    ASSERT_TRUE(hungUp.isLeft());
    EXPECT_EQ(hungUp.leftValue().text(),
              u"Failed to download file: the site closed the connection without sending it. Try again."_s);

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    FileDownload::Request request;
    request.url = QUrl(u"http://127.0.0.1:%1/secure/attachment/1/a.txt"_s.arg(port));
    request.folder = folder();
    request.place = [](const FileDownload::Arrived &a) { return std::optional<QString>(a.partPath); };
    const auto unreachable = runTask(FileDownload::run(request), std::chrono::seconds(20));
    ASSERT_TRUE(unreachable.isLeft());
    EXPECT_EQ(unreachable.leftValue().kind, Kind::Connection);
    EXPECT_TRUE(unreachable.leftValue().text().contains(u"no connection to the site"_s));
}

TEST_F(FileDownloadTest, aDownloadThatFailedIsFetchedAgainOnTheNextTap)
{
    site.shape = ShapedSite::Shape::Stall;
    auto first = issue_details::AttachmentCache::open(attachment(), {});
    const auto failed = runTask(std::move(first), std::chrono::seconds(20));
    ASSERT_TRUE(failed.isLeft());
    EXPECT_EQ(failed.leftValue().kind, Kind::Stalled);
    EXPECT_EQ(site.requests, 1);

    // The network stack may ask once more by itself when a read's connection breaks before it has
    // taken in the answer's head (a busy machine): one tap is one or two requests, never none.
    site.shape = ShapedSite::Shape::Drop;
    auto second = issue_details::AttachmentCache::open(attachment(), {});
    ASSERT_TRUE(runTask(std::move(second), std::chrono::seconds(20)).isLeft());
    EXPECT_GE(site.requests, 2);
    EXPECT_LE(site.requests, 3);
    const int afterDrop = site.requests;

    site.shape = ShapedSite::Shape::Whole;
    auto third = issue_details::AttachmentCache::open(attachment(), {});
    const auto opened = runTask(std::move(third), std::chrono::seconds(20));
    ASSERT_TRUE(opened.isRight()) << opened.leftValue().text().toStdString();
    EXPECT_EQ(site.requests, afterDrop + 1);
    QFile saved(opened.rightValue());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == site.body());
    const QString cacheFolder = QFileInfo(opened.rightValue()).absolutePath();
    const auto files = filesWithLengths(cacheFolder);
    EXPECT_EQ(files.size(), 2);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(it.value(), site.body().size()) << it.key().toStdString();

    // Kept whole: the next tap opens it without a request.
    auto fourth = issue_details::AttachmentCache::open(attachment(), {});
    EXPECT_TRUE(runTask(std::move(fourth), std::chrono::seconds(20)).isRight());
    EXPECT_EQ(site.requests, afterDrop + 1);
}

TEST_F(FileDownloadTest, aCancelledDownloadStopsAtOnceAndKeepsNothing)
{
    site.shape = ShapedSite::Shape::Slow;
    auto cancel = std::make_shared<DownloadCancel>();
    QList<qint64> received;
    FileDownload::setDefaultStallLimitForTests(std::chrono::seconds(5));
    const auto result = tileDownload(cancel, [&received, cancel](qint64 bytes, qint64 total) {
        received << bytes;
        EXPECT_EQ(total, 1536 * 1024);
        cancel->cancel();
    });
    ASSERT_TRUE(result.isLeft());
    EXPECT_EQ(result.leftValue().kind, Kind::Cancelled);
    ASSERT_EQ(received.size(), 1);
    EXPECT_LT(received.first(), site.body().size());
    EXPECT_TRUE(filesWithLengths(folder()).isEmpty());
}

TEST_F(FileDownloadTest, aLinkedFileKeptShorterThanTheSiteDeclaresIsFetchedAgain)
{
    // A copy an interrupted download once left under the file's own name.
    const QString links = root.path() + u"/links"_s;
    QDir().mkpath(links);
    QFile shortCopy(links + u"/capture.bin"_s);
    ASSERT_TRUE(shortCopy.open(QIODevice::WriteOnly));
    shortCopy.write(site.body().left(1000));
    shortCopy.close();

    site.shape = ShapedSite::Shape::Stall;
    auto stalled = AttachmentDownload::fetch(QUrl(attachment().content), links);
    const auto failed = runTask(std::move(stalled), std::chrono::seconds(20));
    ASSERT_TRUE(failed.isLeft());
    EXPECT_EQ(failed.leftValue().kind, Kind::Stalled);
    EXPECT_EQ(filesWithLengths(links).size(), 1) << "no part file is left beside it";

    site.shape = ShapedSite::Shape::Whole;
    auto whole = AttachmentDownload::fetch(QUrl(attachment().content), links);
    const auto fetched = runTask(std::move(whole), std::chrono::seconds(20));
    ASSERT_TRUE(fetched.isRight()) << fetched.leftValue().text().toStdString();
    EXPECT_EQ(fetched.rightValue(), links + u"/capture.bin"_s);
    EXPECT_EQ(filesWithLengths(links), (QMap<QString, qint64>{{u"capture.bin"_s, site.body().size()}}));

    // Whole now: the next open reads the answer's head only and keeps the file.
    auto again = AttachmentDownload::fetch(QUrl(attachment().content), links);
    ASSERT_TRUE(runTask(std::move(again), std::chrono::seconds(20)).isRight());
    EXPECT_EQ(site.requests, 3);
    EXPECT_EQ(filesWithLengths(links).value(u"capture.bin"_s), site.body().size());
}
