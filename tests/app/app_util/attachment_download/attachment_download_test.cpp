// Attachments fetched from the fake Jira into the account's folder: the name
// from Content-Disposition made safe, a cached file reused, the credential
// only on the account's origin, failures reported, and files opened only from
// inside the folder.

#include "app/app_util/attachment_download/attachment_download.h"
#include "tests/app/network/app_service/rest_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

class AttachmentDownloadTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(jira.httpUrl()));
    }
    Either<DownloadFailure, QString> fetch(const QString &path)
    {
        return runTask(AttachmentDownload::fetch(QUrl(jira.httpUrl() + path), folder.path()), std::chrono::seconds(20));
    }
    fake::FakeJira jira;
    QTemporaryDir folder;
};

Route file(const char *path, QByteArray body, QString disposition)
{
    Route r = Route::json("GET", QString::fromLatin1(path), 200, std::move(body));
    r.headers = {{u"Content-Type"_s, u"application/octet-stream"_s}};
    if (!disposition.isEmpty())
        r.headers.insert(u"Content-Disposition"_s, disposition);
    return r;
}

} // namespace

TEST(AttachmentNames, dispositionNamesBecomeSafeBaseNames)
{
    const std::pair<const char *, const char *> cases[] = {
        {"attachment; filename=\"trace.log\"", "trace.log"},
        {"inline; filename=report.pdf", "report.pdf"},
        {"attachment; filename=\"../../.bashrc\"", "bashrc"},
        {"attachment; filename=\"..\\\\..\\\\evil.exe\"", "evil.exe"},
        {"attachment; filename=\"/etc/passwd\"", "etcpasswd"},
        {"attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.txt; filename=\"x.txt\"", "résumé.txt"},
        {"attachment; filename=\"a\x01" "b.txt\"", "ab.txt"},
        {"attachment; filename=\"..\"", ""},
        {"attachment", ""},
    };
    for (const auto &[header, expected] : cases) {
        const auto name = AttachmentDownload::fileNameFromDisposition(QByteArray(header));
        EXPECT_EQ(name.value_or(QString()).toStdString(), expected) << header;
    }
}

TEST_F(AttachmentDownloadTest, fetchStoresOnceAndReusesTheCachedFile)
{
    jira.setRoutes({file("/secure/attachment/10001/trace.log", "line one\n", u"attachment; filename=\"trace.log\""_s)});
    const auto first = fetch(u"/secure/attachment/10001/trace.log"_s);
    ASSERT_TRUE(first.isRight()) << first.leftValue().text().toStdString();
    EXPECT_EQ(first.rightValue(), folder.path() + u"/trace.log"_s);
    QFile stored(first.rightValue());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("line one\n"));
    EXPECT_EQ(stored.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_EQ(jira.onlyRequest().header(u"authorization"_s), u"Basic dXNlcjpzM2NyZXQ="_s);

    // The same name and length again: the stored file is used, nothing is written.
    jira.setRoutes({file("/secure/attachment/10001/trace.log", "line two\n", u"attachment; filename=\"trace.log\""_s)});
    const auto second = fetch(u"/secure/attachment/10001/trace.log"_s);
    ASSERT_TRUE(second.isRight());
    QFile again(second.rightValue());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("line one\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no partial file left
}

TEST_F(AttachmentDownloadTest, refusedFetchFailsAndLeavesNothing)
{
    jira.setRoutes({Route::json("GET", "/secure/attachment/9/gone.txt", 404, R"({"errorMessages":["gone"]})")});
    const auto result = fetch(u"/secure/attachment/9/gone.txt"_s);
    ASSERT_TRUE(result.isLeft());
    EXPECT_EQ(result.leftValue().kind, DownloadFailure::Kind::Status);
    EXPECT_EQ(result.leftValue().status, 404);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AttachmentDownloadTest, aRedirectToAnotherOriginLosesTheCredential)
{
    // 127.0.0.1 and localhost are different origins on the same fake server.
    const QString other = jira.httpUrl().replace(u"127.0.0.1"_s, u"localhost"_s);
    Route redirect = Route::json("GET", "/secure/attachment/5/a.txt", 302, "");
    redirect.headers = {{u"Location"_s, other + u"/media/5"_s}};
    jira.setRoutes({redirect, file("/media/5", "media body", u"attachment; filename=\"a.txt\""_s)});
    const auto result = fetch(u"/secure/attachment/5/a.txt"_s);
    ASSERT_TRUE(result.isRight()) << result.leftValue().text().toStdString();
    const auto requests = jira.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].header(u"authorization"_s).has_value());
    EXPECT_FALSE(requests[1].header(u"authorization"_s).has_value());
}

TEST(FileOpenerRules, opensOnlyFilesInsideTheFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(u"cache"_s);
    const QString folder = root.path() + u"/cache"_s;
    QFile inside(folder + u"/a.txt"_s);
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    QFile outside(root.path() + u"/b.txt"_s);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    QFile::link(root.path() + u"/b.txt"_s, folder + u"/link.txt"_s);

    QList<QUrl> opened;
    FileOpener::setOpenerForTests([&](const QUrl &url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(FileOpener::open(folder + u"/a.txt"_s, folder));
    EXPECT_FALSE(FileOpener::open(root.path() + u"/b.txt"_s, folder));
    EXPECT_FALSE(FileOpener::open(folder + u"/../b.txt"_s, folder));
    EXPECT_FALSE(FileOpener::open(folder + u"/link.txt"_s, folder)); // a link out of the folder
    FileOpener::setOpenerForTests({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(FileOpener::isExecutableType(u"setup.EXE"_s));
    EXPECT_TRUE(FileOpener::isExecutableType(u"run.sh"_s));
    EXPECT_FALSE(FileOpener::isExecutableType(u"report.pdf"_s));
}
