// The upload client: multipart and streamed POSTs of one file, their results
// and their headers.

#include "tests/app/network/app_service/rest_test_support.h"

#include <QDir>
#include <QTcpServer>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::FakeJira;
using orvane::fake::Route;

namespace {

class UploadTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(jira.httpUrl()));
        file = testRoot() + "/screen shot.txt";
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("attachment content\n");
    }

    QVariant upload(const QString &path, HeaderMap headers = {}, UploadOptions options = {})
    {
        return runTask(ApiService::upload(
            path, headers, [this](const QVariant &v) { calls << "error:" + v.toString(); return QVariant("handled error"); },
            [this](const QVariant &v) { calls << "success:" + v.toString(); return v; },
            jira.httpUrl() + "/rest/api/2/issue/A-1/attachments", options));
    }

    FakeJira jira;
    QString file;
    QStringList calls;
};

TEST_F(UploadTest, aMultipartUploadSendsTheFileAndReportsTheStatus)
{
    jira.setRoutes({Route::json("POST", "/rest/api/2/issue/A-1/attachments", 200, R"([{"id":"1"}])")});
    const QVariant v = upload(file, {{"X-Atlassian-Token", "no-check"}});
    EXPECT_EQ(v.toInt(), 200);
    EXPECT_EQ(calls, QStringList{"success:200"});

    const auto r = jira.requests();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].header("x-atlassian-token"), QStringLiteral("no-check"));
    EXPECT_EQ(r[0].header("authorization"), QStringLiteral("Basic dXNlcjpzM2NyZXQ="));
    EXPECT_TRUE(r[0].header("content-type").value_or("").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(r[0].body.contains("Content-Disposition: form-data; name=\"file\"; filename=\"screen shot.txt\""));
    EXPECT_TRUE(r[0].body.contains("Content-Type: text/plain"));
    EXPECT_TRUE(r[0].body.contains("\r\n\r\nattachment content\n\r\n"));
    EXPECT_TRUE(logRecords().isEmpty()); // no router, no log
}

TEST_F(UploadTest, eachFileIsSentWithItsOwnTypeFromItsContentAndName)
{
    jira.setRoutes({Route::json("POST", "/rest/api/2/issue/A-1/attachments", 200, "[]")});
    // The smallest PNG there is: its signature and header.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000");
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *type;
    };
    const Case cases[] = {
        {"photo.png", png, "image/png"},
        {"photo", png, "image/png"}, // no extension: the content tells
        {"report.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", "application/pdf"},
        {"notes.txt", "plain words\n", "text/plain"},
        {"blob.unknownkind", QByteArray("\x00\x01\x02\x03", 4), "application/octet-stream"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testRoot() + u'/' + QString::fromLatin1(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        jira.clearRequests();
        EXPECT_EQ(upload(path).toInt(), 200);
        const auto r = jira.requests();
        ASSERT_EQ(r.size(), 1);
        EXPECT_TRUE(r[0].body.contains(QByteArray("\r\nContent-Type: " + QByteArray(c.type) + "\r\n")))
            << r[0].body.left(300).toStdString();
    }
}

TEST_F(UploadTest, resultsByStatusAndTransport)
{
    struct Case {
        const char *name;
        int status;
        const char *body;
        bool multipart;
        QVariant result;
        const char *call; // nullptr: no callback
    };
    const Case cases[] = {
        {"201 multipart", 201, "[]", true, 201, "success:201"},
        {"413 too large", 413, R"({"errorMessages":["too large"]})", true, "handled error",
         R"(error:{"errorMessages":["too large"]})"},
        {"streamed 200 gives the body", 200, R"([{"id":"2"}])", false, R"([{"id":"2"}])", R"(success:[{"id":"2"}])"},
        {"streamed 500", 500, "oops", false, "handled error", "error:oops"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        jira.setRoutes({Route::json("POST", "/rest/api/2/issue/A-1/attachments", c.status, c.body)});
        UploadOptions o;
        o.isMultipart = c.multipart;
        EXPECT_EQ(upload(file, {}, o), c.result);
        EXPECT_EQ(calls, c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList{});
    }
    const auto streamed = jira.requests().at(2);
    EXPECT_EQ(streamed.body, QByteArray("attachment content\n"));

    // A dropped connection and a missing file give false without a callback.
    calls.clear();
    Route drop = Route::json("POST", "/rest/api/2/issue/A-1/attachments", 200, "");
    drop.drop = true;
    jira.setRoutes({drop});
    EXPECT_EQ(upload(file), QVariant(false));
    jira.setRoutes({Route::json("POST", "/rest/api/2/issue/A-1/attachments", 200, "[]")});
    EXPECT_EQ(upload(testRoot() + "/missing.txt"), QVariant(false));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(UploadTest, withoutLoginHeadersNoCredentialGoesOut)
{
    jira.setRoutes({Route::json("POST", "/rest/api/2/issue/A-1/attachments", 200, "[]")});
    UploadOptions o;
    o.sendLoginHeaders = false;
    EXPECT_EQ(upload(file, {}, o).toInt(), 200);
    EXPECT_FALSE(jira.requests().first().hasHeader("authorization"));
}

TEST_F(UploadTest, fileAddressesAreRepairedAndExistingPathsKept)
{
    EXPECT_EQ(ApiService::repairFilePath(file), file);
    EXPECT_EQ(ApiService::repairFilePath("file://" + file), file);
    EXPECT_EQ(ApiService::repairFilePath("file:///C:/Users/mia/report.pdf"), QStringLiteral("C:/Users/mia/report.pdf"));

    jira.setRoutes({Route::json("POST", "/rest/api/2/issue/A-1/attachments", 200, "[]")});
    EXPECT_EQ(upload("file://" + file).toInt(), 200);
}

} // namespace
