// The attachments section: the tiles shown, the grid heights, the pictures by
// kind, media previews, the cache names, and opening files through the cache
// or a download from the local fake Jira (progress, failures, client
// certificates).

#include "tests/app/network/app_service/rest_test_support.h"
#include "app/app_util/site_image_provider.h"
#include "app/network/app_service/api_service.h"
#include "app/screens/issue_details_screen/view/issue_fields/attachments_presenter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_details;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

Attachment attachment(const QString &id, const QString &name, const QString &mime, const QString &content = {})
{
    Attachment a;
    a.id = id;
    a.filename = name;
    a.mimeType = mime;
    a.size = 2048;
    a.content = content;
    a.thumbnail = u"https://s.test/thumb/"_s + id;
    return a;
}

Attachment withMedia(Attachment a)
{
    orvane::responses::media_client_config::MediaClientConfig m;
    m.clientId = u"client-7"_s;
    m.mediaBaseUrl = u"https://media.test/v1"_s;
    m.mediaJwtToken = u"jwt.token"_s;
    m.fileId = u"f-42"_s;
    a.mediaClientConfig = m;
    return a;
}

QString md5(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(AttachmentsSection, atMostNineTilesTheNinthCountingTheRest)
{
    const struct {
        int attachments;
        int tiles;
        QString ninth; // the text of the ninth place's "more" tile, empty when it holds an attachment
    } cases[] = {{0, 0, {}}, {4, 4, {}}, {9, 9, {}}, {10, 9, u"2 +"_s}, {12, 9, u"4 +"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attachments);
        QList<Attachment> list;
        for (int i = 0; i < c.attachments; ++i)
            list << attachment(QString::number(10000 + i), u"f.txt"_s, u"text/plain"_s);
        const QVariantList tiles = AttachmentsPresenter::tilesFor(list);
        ASSERT_EQ(tiles.size(), c.tiles);
        int more = 0;
        for (const QVariant &t : tiles)
            more += t.toMap().value(u"kind"_s) == u"more"_s ? 1 : 0;
        EXPECT_EQ(more, c.ninth.isEmpty() ? 0 : 1);
        if (!c.ninth.isEmpty()) {
            EXPECT_EQ(tiles.at(8).toMap().value(u"text"_s), c.ninth);
        }
    }
}

TEST(AttachmentsSection, narrowGridHeightsFollowTheRowsNeeded)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 145}, {3, 145}, {4, 275}, {6, 275}, {7, 415}, {9, 415}};
    for (const auto &[tiles, height] : cases)
        EXPECT_EQ(AttachmentsPresenter::gridHeight(tiles), height) << tiles;
}

TEST(AttachmentsSection, kindPicturesAndPreviews)
{
    const struct {
        const char *mime;
        const char *content;
        const char *name;
        const char *picture;
    } cases[] = {
        {"application/pdf", "", "invoice.pdf", "assets/Icons/pdf.png"},
        {"audio/mpeg", "", "memo.mp3", "assets/Icons/voicerecord.png"},
        {"application/octet-stream", "https://s.test/a/1", "memo.m4a", "assets/Icons/voicerecord.png"},
        {"application/octet-stream", "https://s.test/a/take.wav", "take", "assets/Icons/voicerecord.png"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "", "q.xlsx", "assets/Icons/excel.png"},
        {"application/zip", "https://s.test/a/2", "bundle.zip", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AttachmentsPresenter::kindPicture(QString::fromLatin1(c.mime), QString::fromLatin1(c.content),
                                                    QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.picture))
            << c.name;

    const QVariantList tiles = AttachmentsPresenter::tilesFor(
        {attachment(u"1"_s, u"a.png"_s, u"image/png"_s), attachment(u"2"_s, u"s.pdf"_s, u"application/pdf"_s),
         attachment(u"3"_s, u"v.mp4"_s, u"video/mp4"_s), attachment(u"4"_s, u"z.zip"_s, u"application/zip"_s)});
    QStringList previews;
    for (const QVariant &t : tiles)
        previews << t.toMap().value(u"preview"_s).toString();
    EXPECT_EQ(previews, (QStringList{u"image"_s, u"kind"_s, u"video"_s, u"icon"_s}));
    EXPECT_TRUE(tiles.at(2).toMap().value(u"play"_s).toBool());
    // The preview goes through the site picture provider, never to a bare remote URL.
    const auto request = SiteImageProvider::decodeId(
        tiles.at(0).toMap().value(u"imageSource"_s).toString().mid(QStringLiteral("image://site/").size()));
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->url, QUrl(u"https://s.test/thumb/1"_s));
}

TEST(AttachmentsSection, mediaPreviewsUseTheMediaUrlWithItsOwnHeadersOnly)
{
    const struct {
        const char *mime;
        const char *artifact;
    } cases[] = {{"image/PNG", "image.png"}, {"image/png", "image.png"}, {"image/gif", "image.jpg"}};
    for (const auto &c : cases) {
        const Attachment a = withMedia(attachment(u"9"_s, u"shot"_s, QString::fromLatin1(c.mime)));
        EXPECT_EQ(AttachmentCache::mediaUrl(a),
                  u"https://media.test/v1/file/f-42/artifact/"_s + QString::fromLatin1(c.artifact) + u"/binary"_s);
        const auto headers = AttachmentCache::mediaHeaders(a);
        EXPECT_EQ(headers.value(u"Authorization"_s), u"Bearer jwt.token"_s);
        EXPECT_EQ(headers.value(u"X-Client-Id"_s), u"client-7"_s);
        // The token stays out of the picture's address and is handed to the provider for that URL alone.
        const QVariantList tiles = AttachmentsPresenter::tilesFor({a});
        EXPECT_FALSE(tiles.at(0).toMap().value(u"imageSource"_s).toString().contains(u"jwt"_s));
        EXPECT_EQ(SiteImageProvider::requestHeaders(QUrl(AttachmentCache::mediaUrl(a))).value(u"X-Client-Id"_s),
                  u"client-7"_s);
    }
    const Attachment a = withMedia(attachment(u"9"_s, u"shot.png"_s, u"image/png"_s));
    EXPECT_TRUE(AttachmentCache::headersFor(QUrl(u"https://elsewhere.test/x"_s), a).isEmpty());
    EXPECT_EQ(AttachmentCache::headersFor(QUrl(u"https://media.test/v1/file/f-42"_s), a).size(), 2);
}

TEST(AttachmentsSection, cacheNames)
{
    EXPECT_EQ(AttachmentCache::generateMd5(u"release.notes.v2.pdf"_s), md5("release.notes.v2") + u".pdf"_s);
    EXPECT_EQ(AttachmentCache::generateMd5(u"Makefile"_s), md5("Makefile"));
    // An extension that could carry a path or odd characters is dropped.
    EXPECT_EQ(AttachmentCache::generateMd5(u"evil.p/../x"_s), md5("evil.p/."));
    EXPECT_EQ(AttachmentCache::generateMd5(u"a.tar gz"_s), md5("a"));
    EXPECT_EQ(AttachmentCache::generateMd5(u"a.abcdefghijklmnopq"_s), md5("a"));
    EXPECT_EQ(AttachmentCache::generateMd5(u"r\u00e9sum\u00e9.txt"_s), md5(u"r\u00e9sum\u00e9"_s.toUtf8()) + u".txt"_s);

    QTemporaryDir dir;
    const QString path = dir.path() + u"/stored"_s;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bytes");
    f.close();
    EXPECT_EQ(AttachmentCache::hashFileContent(path, md5("a") + u".png"_s),
              QString::fromLatin1(QCryptographicHash::hash("bytes", QCryptographicHash::Sha256).toHex()) + u".png"_s);
    EXPECT_EQ(AttachmentCache::hashFileContent(dir.path() + u"/missing"_s, u"x.png"_s), u"missing"_s);

    // The same file name on two accounts, or two attachments of one, never shares a folder.
    network::ActiveAccount one = basicAccount(u"https://one.test"_s);
    network::ActiveAccount two = basicAccount(u"https://two.test"_s);
    EXPECT_NE(AttachmentCache::folderFor(u"/c"_s, one, u"10001"_s), AttachmentCache::folderFor(u"/c"_s, two, u"10001"_s));
    EXPECT_NE(AttachmentCache::folderFor(u"/c"_s, one, u"10001"_s), AttachmentCache::folderFor(u"/c"_s, one, u"10002"_s));
    EXPECT_FALSE(AttachmentCache::folderFor(u"/c"_s, one, u"../../x"_s).contains(u".."_s));
}

namespace {

class AttachmentOpenTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(jira.httpUrl()));
    }
    Attachment served(const QString &id, const QString &name) const
    {
        return attachment(id, name, u"text/plain"_s, jira.httpUrl() + u"/secure/attachment/"_s + id + u"/"_s + name);
    }
    Either<DownloadFailure, QString> download(const Attachment &a, const QString &folder)
    {
        return runTask(AttachmentCache::download(a, folder, false, {}), std::chrono::seconds(30));
    }
    fake::FakeJira jira;
    QTemporaryDir root;
};

Route fileRoute(const QString &path, QByteArray body)
{
    Route r = Route::json("GET", path, 200, std::move(body));
    r.headers = {{u"Content-Type"_s, u"application/octet-stream"_s}};
    return r;
}

} // namespace

TEST_F(AttachmentOpenTest, aDownloadReportsProgressPerChunkStoresBothCopiesAndOpensWithoutARequestNextTime)
{
    QByteArray big(3 * 1024 * 1024, 'x');
    for (int i = 0; i < big.size(); i += 4096)
        big[i] = char('a' + (i / 4096) % 26);
    Route file = fileRoute(u"/secure/attachment/10001/trace.log"_s, big);
    file.paceMs = 40;
    jira.setRoutes({file});
    const Attachment a = served(u"10001"_s, u"trace.log"_s);

    QList<double> progress;
    auto progressTo = [&progress](qint64 received, qint64 total) { progress.push_back(double(received) / double(total)); };
    const auto first = runTask(AttachmentCache::open(a, progressTo), std::chrono::seconds(30));
    ASSERT_TRUE(first.isRight()) << first.leftValue().text().toStdString();
    ASSERT_GT(progress.size(), 2);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_EQ(jira.onlyRequest().header(u"authorization"_s), u"Basic dXNlcjpzM2NyZXQ="_s);

    QFile opened(first.rightValue());
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), big);
    EXPECT_EQ(opened.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QString folder = QFileInfo(first.rightValue()).absolutePath();
    EXPECT_TRUE(folder.endsWith(u"/10001"_s));
    // Name key (Data Center: the address's last piece) and content key, nothing else.
    EXPECT_EQ(filesIn(folder).size(), 2);
    EXPECT_TRUE(filesIn(folder).contains(md5("trace") + u".log"_s));

    jira.clearRequests();
    const auto second = runTask(AttachmentCache::open(a, progressTo), std::chrono::seconds(10));
    ASSERT_TRUE(second.isRight());
    EXPECT_EQ(second.rightValue(), first.rightValue());
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(AttachmentOpenTest, failedDownloadsWriteNothing)
{
    Route gone = Route::json("GET", "/secure/attachment/9/gone.txt", 404, R"({"errorMessages":["gone"]})");
    Route dropped = Route::json("GET", "/secure/attachment/8/cut.txt", 200, "");
    dropped.drop = true;
    jira.setRoutes({gone, dropped});
    for (const auto &[id, name] : {std::pair{u"9"_s, u"gone.txt"_s}, std::pair{u"8"_s, u"cut.txt"_s}}) {
        const QString folder = root.path() + u"/"_s + id;
        const auto result = download(served(id, name), folder);
        ASSERT_TRUE(result.isLeft()) << name.toStdString();
        EXPECT_TRUE(result.leftValue().text().startsWith(u"Failed to download file"_s));
        EXPECT_TRUE(filesIn(folder).isEmpty()) << name.toStdString();
    }
}

TEST_F(AttachmentOpenTest, mediaDownloadsCarryTheMediaHeadersAndNotTheSiteCredential)
{
    jira.setRoutes({fileRoute(u"/media/file/f-42/artifact/image.png/binary"_s, "png bytes")});
    Attachment a = withMedia(attachment(u"77"_s, u"shot.png"_s, u"image/png"_s));
    // The media service on another origin than the site (localhost against 127.0.0.1).
    a.mediaClientConfig->mediaBaseUrl = jira.httpUrl().replace(u"127.0.0.1"_s, u"localhost"_s) + u"/media"_s;
    const auto result = download(a, root.path() + u"/77"_s);
    ASSERT_TRUE(result.isRight()) << result.leftValue().text().toStdString();
    const auto request = jira.onlyRequest();
    EXPECT_EQ(request.header(u"authorization"_s), u"Bearer jwt.token"_s);
    EXPECT_EQ(request.header(u"x-client-id"_s), u"client-7"_s);
}

namespace {

class AttachmentTlsTest : public RestTest
{
protected:
    static void SetUpTestSuite() { certificates = new fake::TestCertificates; }
    static void TearDownTestSuite()
    {
        delete certificates;
        certificates = nullptr;
    }
    static fake::TestCertificates *certificates;
};
fake::TestCertificates *AttachmentTlsTest::certificates = nullptr;

} // namespace

TEST_F(AttachmentTlsTest, aSiteDemandingAClientCertificateGetsTheLinkedOne)
{
    fake::FakeJira site({true, true, certificates, true});
    site.setRoutes({fileRoute(u"/secure/attachment/5/a.txt"_s, "secret body")});
    activate(basicAccount(site.httpsUrl()));
    const Attachment a = attachment(u"5"_s, u"a.txt"_s, u"text/plain"_s, site.httpsUrl() + u"/secure/attachment/5/a.txt"_s);
    QTemporaryDir dir;

    network::ApiService::setHttpClientAdapter(network::HttpClientAdapter::trusting({certificates->ca()}));
    EXPECT_TRUE(runTask(AttachmentCache::download(a, dir.path() + u"/5"_s, false, {}), std::chrono::seconds(20)).isLeft());

    network::ApiService::setHttpClientAdapter(network::HttpClientAdapter::withClientCertificate(
        certificates->clientCertificate(), certificates->clientKey(), {}, {certificates->ca()}));
    const auto ok = runTask(AttachmentCache::download(a, dir.path() + u"/5"_s, false, {}), std::chrono::seconds(20));
    ASSERT_TRUE(ok.isRight()) << ok.leftValue().text().toStdString();
    QFile f(ok.rightValue());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("secret body"));
}
