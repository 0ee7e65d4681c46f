// The QR share and feedback page: the painted code read back by a decoder,
// the shared PNG, the file names, the edited copies and their clean-up.

#define ZX_USE_UTF8 1

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/screens/shake_screen/qr_code_painter.h"
#include "app/screens/shake_screen/shake_screen_controller.h"
#include "plugins/share_plugin.h"
#include "plugins/url_launcher_service.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>

namespace shake_screen_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::shake;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kShakePage(u"qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml"_s);

// The text a scanner reads from the picture shown on white.
QString decode(const QImage &picture)
{
    // The capture has a transparent margin, which could turn black in the grey conversion.
    // Painting it on white first gives the decoder the light border that a QR code needs.
    QImage onWhite(picture.size(), QImage::Format_ARGB32_Premultiplied);
    onWhite.fill(Qt::white);
    QPainter p(&onWhite);
    p.drawImage(0, 0, picture);
    p.end();
    const QImage grey = onWhite.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into grey and copies nothing, so grey has to live until the reading is
    // done. The row length is passed because QImage pads its rows to four bytes: a picture 210
    // wide would have rows of 212.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // With ZX_USE_UTF8 defined ahead of the ZXing header, text() is UTF-8, which is what
    // fromStdString expects; the accented case below depends on it. An unreadable picture gives an
    // empty string.
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// Adds clauses until the text has at least 900 characters. The start has 42, ten clauses of 28
// bring it to 322 and twenty of 29 to 902, all plain ASCII, so it is long but still under the 1273
// bytes a code can hold.
QString longLink()
{
    QString jql = u"https://example.atlassian.net/issues/?jql="_s;
    for (int i = 0; jql.size() < 900; ++i)
        jql += u"project%20%3D%20PRJ"_s + QString::number(i) + u"%20OR%20"_s;
    return jql;
}

// Keeps the path list of each call and reports success without touching the files, so a test can
// open the shared file afterwards.
class FakeShare final : public plugins::ShareService
{
public:
    QList<QStringList> shared;
    bool shareFiles(const QStringList &paths, const QString &) override
    {
        shared << paths;
        return true;
    }
};

// Says yes to each link and opens nothing, so no outside program starts during a test.
class ShakeFakeLauncher final : public plugins::UrlLauncherService
{
public:
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &, plugins::LaunchMode) override { return true; }
};

// Clears the numbered copies so that the next one stored is image0.jpg again. Other files in the
// folder, such as the shared PNGs, do not match the pattern and stay.
void removeEditedCopies()
{
    const QDir folder(ShakeScreenController::tempFolder());
    for (const QString &name : folder.entryList({u"image*.jpg"_s}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

class ShakeScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controller gets a pointer to a member of this fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        ShakeScreenController::setShareServiceForTests(&share);
        AppBlocValues::setIsRightToLeft(false);
    }
    void TearDown() override
    {
        ShakeScreenController::setShareServiceForTests(nullptr);
        // A test may have installed a launcher that is a local variable of its body, so the
        // pointer must not be kept for the next test.
        CommonFunctions::setUrlLauncher(nullptr);
        AppBlocValues::setIsRightToLeft(false);
    }
    QString textOf(const QString &name) { return h.item(name) ? h.item(name)->property("text").toString() : QString(); }

    // Declared before the harness and therefore destroyed after it: the share service outlives the
    // window that may use it.
    FakeShare share;
    NavigatorHarness h{QSize(420, 760)};
};

} // namespace

TEST(QrCode, CaptureDecodesToTheTextInTheSmallestVersion)
{
    const QColor accent(u"#0052CC"_s);
    const QImage overlay = qrOverlayImage();
    ASSERT_FALSE(overlay.isNull());
    EXPECT_EQ(overlay.size(), QSize(128 + 80, 128 + 80));

    // Version 1 at level H holds 72 data bits. Mode and length take 12 and seven bytes take 56,
    // together 68; an eighth byte makes 76 and needs version 2. Both texts contain lower case
    // letters and "=", which rules out the denser alphanumeric mode.
    struct Case {
        QString text;
        int version;  // level H in byte mode: 7 bytes fit version 1, 8 need version 2
    } cases[] = {
        {u"jql=abc"_s, 1},
        {u"jql=abcd"_s, 2},
        {u"https://example.atlassian.net/browse/PRJ-12"_s, 0},
        {u"jql=summary ~ \"Straße café\""_s, 0},
        {longLink(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(60).toStdString());
        const std::optional<QrMatrix> code = encodeQr(c.text);
        ASSERT_TRUE(code);
        // Zero marks a case whose version is not checked; its text only has to survive the way
        // through the decoder.
        if (c.version) {
            EXPECT_EQ(code->version, c.version);
        }
        const QImage capture = renderQrCapture(c.text, accent, overlay);
        ASSERT_EQ(capture.size(), QSize(360, 360));
        // The margin stays transparent; the code corner is in the accent colour.
        EXPECT_EQ(capture.pixelColor(10, 10).alpha(), 0);
        // This pixel lies in the finder pattern of the top left corner, which is dark at its edge
        // in any QR code, so the check does not depend on the text.
        EXPECT_EQ(capture.pixelColor(41, 41).rgb(), accent.rgb());
        // The capture was painted with the overlay, so a match also shows that the text stays
        // readable with it.
        EXPECT_EQ(decode(capture), c.text);
    }
    // Past what a code holds at level H (1273 bytes), and the empty text.
    EXPECT_FALSE(encodeQr(QString(1274, u'x')));
    // The letter is lower case on purpose of the limit: it forces byte mode, one byte for each
    // character. Capitals could use alphanumeric mode, where more than 1273 would fit.
    EXPECT_TRUE(encodeQr(QString(1273, u'x')));
    EXPECT_TRUE(renderQrCapture(QString(), accent, overlay).isNull());
}

TEST(QrCode, SharedFileNameHasNoColon)
{
    const QDateTime at(QDate(2024, 5, 1), QTime(10, 20, 30, 123));
    // The fraction has six digits, so 123 milliseconds become 123000, and the colons of the time
    // become underscores, since Windows does not allow a colon in a file name.
    EXPECT_EQ(ShakeScreenController::sharedFileName(at), u"screenshot2024-05-01T10_20_30.123000.png"_s);
    EXPECT_FALSE(ShakeScreenController::sharedFileName(QDateTime::currentDateTime()).contains(u':'));
}

TEST(QrCode, PrivateFolderAndWhatClosingDeletes)
{
    const QString folder = ShakeScreenController::tempFolder();
    ASSERT_FALSE(folder.isEmpty());
    // The mask keeps just the group and other bits. The result has to be empty, which means that
    // nobody but the owner may list, read or write the folder.
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    // The checks below count on image0.jpg and image1.jpg both being free at this point.
    removeEditedCopies();
    // A name taken meanwhile is skipped, never written over.
    QFile squatter(folder + u"/image0.jpg"_s);
    ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
    squatter.write("keep");
    squatter.close();
    // The search for a name starts at 0, finds it taken and goes on to 1. The bytes are stored as
    // they are given; they need not be a real picture.
    EXPECT_EQ(ShakeScreenController::storeEditedImage("jpeg"), folder + u"/image1.jpg"_s);
    QFile kept(folder + u"/image0.jpg"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    // Empty data stores nothing, and the empty path is how the caller learns of it.
    EXPECT_TRUE(ShakeScreenController::storeEditedImage({}).isEmpty());

    // Closing removes a file of the folder, and never one elsewhere.
    QTemporaryDir outside;
    const QString foreign = outside.filePath(u"screenshot.png"_s);
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The result is true although the file is left alone, so it does not tell whether something
    // was deleted. That is why the existence check follows.
    EXPECT_TRUE(ShakeScreenController::releaseFile(foreign));
    EXPECT_TRUE(QFileInfo::exists(foreign));
    EXPECT_TRUE(ShakeScreenController::releaseFile(u"file://"_s + folder + u"/image1.jpg"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/image1.jpg"_s));
    // A path that walks out of the folder is not the folder's.
    const QString escaping = folder + u"/../"_s + QFileInfo(outside.path()).fileName() + u"/screenshot.png"_s;
    EXPECT_TRUE(ShakeScreenController::releaseFile(escaping));
    EXPECT_TRUE(QFileInfo::exists(foreign));
    removeEditedCopies();
}

TEST(SharePlugin, PutsTheFileOnTheClipboardAndOpensItsFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"code.png"_s);
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    QStringList opened;
    // The callback takes the place of opening a folder on the desktop and records which one was
    // asked for.
    plugins::SharePlugin plugin([&](const QString &folder) {
        opened << folder;
        return true;
    });
    // A missing file and a relative path are both refused, and before the folder is opened, as the
    // empty list shows.
    EXPECT_FALSE(plugin.shareFiles({dir.filePath(u"missing.png"_s)}, {}));
    EXPECT_FALSE(plugin.shareFiles({u"relative.png"_s}, {}));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(plugin.shareFiles({path}, {}));
    EXPECT_EQ(opened, QStringList{QFileInfo(path).absolutePath()});
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The clipboard carries the file's address and the picture together, so it can be pasted as a
    // file or as an image.
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_TRUE(data->hasImage());
}

TEST_F(ShakeScreenTest, ShareModeSharesThePaintedCodeAsPng)
{
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    const QString link = u"https://example.atlassian.net/jira/software/projects/PRJ/boards/1"_s;
    // Passing a link puts the page in share mode; the feedback test passes a file instead. The
    // pending result is done when the page closes, which the end of this test waits for.
    Pending<QVariant> closed(h.navigator()->push(kShakePage, {{u"link"_s, link}, {u"title"_s, u"PRJ board"_s}}));
    ASSERT_TRUE(h.waitForItem(u"shareQrCodeButton"_s));
    ASSERT_TRUE(h.waitIdle());
    EXPECT_EQ(textOf(u"shakeScreenTitle"_s), u"QR Code"_s);
    EXPECT_EQ(textOf(u"qrCaption"_s), u"Scan QR Code to view <b>PRJ board</b>"_s);
    EXPECT_FALSE(h.item(u"editScreenshotButton"_s));
    const QImage window = h.save(u"shake_screen_share"_s);
    // The code on screen reads back as the link too.
    EXPECT_EQ(decode(window.copy(h.sceneRect(h.item(u"qrCapture"_s)).toRect())), link);

    // Shared at once, from the first frame.
    h.click(h.item(u"shareQrCodeButton"_s));
    ASSERT_EQ(share.shared.size(), 1);
    // Both counts are asserted because the next line takes the first path of the first call, which
    // must exist.
    ASSERT_EQ(share.shared.front().size(), 1);
    const QFileInfo file(share.shared.front().front());
    EXPECT_EQ(file.absolutePath(), ShakeScreenController::tempFolder());
    EXPECT_TRUE(QRegularExpression(u"^screenshot\\d{4}-\\d\\d-\\d\\dT\\d\\d_\\d\\d_\\d\\d\\.\\d{6}\\.png$"_s)
                    .match(file.fileName())
                    .hasMatch())
        << file.fileName().toStdString();
    QImage png;
    ASSERT_TRUE(png.load(file.absoluteFilePath(), "PNG"));
    // The shared picture has the fixed size of the capture, whatever room the code has in the
    // window.
    EXPECT_EQ(png.size(), QSize(360, 360));
    EXPECT_EQ(decode(png), link);

    // Closing in share mode deletes nothing.
    h.click(h.item(u"shakeScreenBack"_s));
    ASSERT_TRUE(waitUntil([&] { return closed.done(); }));
    EXPECT_TRUE(file.exists());
    // The page leaves the shared file in place and removeEditedCopies only matches the numbered
    // JPEGs, so the test removes it itself.
    QFile::remove(file.absoluteFilePath());
}

TEST_F(ShakeScreenTest, RightToLeftCaptionAndTooLongText)
{
    // Set before the page is pushed, so the page is built with this direction from the start.
    AppBlocValues::setIsRightToLeft(true);
    Pending<QVariant> closed(
        h.navigator()->push(kShakePage, {{u"link"_s, QString(1400, u'x')}, {u"title"_s, u"<PRJ & co>"_s}}));
    ASSERT_TRUE(h.waitForItem(u"qrCaption"_s));
    ASSERT_TRUE(h.waitIdle());
    // The Arabic literal whatever the table says; the title kept as text.
    EXPECT_EQ(textOf(u"qrCaption"_s),
              u"مسح رمز الاستجابة السريعة لعرض <b>&lt;PRJ &amp; co&gt;</b>"_s);
    EXPECT_TRUE(h.item(u"qrCodeTooLong"_s));
    h.save(u"shake_screen_rtl_too_long"_s);
    h.click(h.item(u"shareQrCodeButton"_s));
    // Without a code there is no picture, so the press must not reach the share service at all.
    EXPECT_TRUE(share.shared.isEmpty());
}

TEST_F(ShakeScreenTest, FeedbackModeEditsTwiceAndClosingDeletesOnlyTheLastCopy)
{
    // The names expected below start at image0.jpg, which copies from an earlier run would shift.
    removeEditedCopies();
    ShakeFakeLauncher launcher;
    CommonFunctions::setUrlLauncher(&launcher);
    QTemporaryDir outside;
    const QString screenshot = outside.filePath(u"screenshot.png"_s);
    QImage shot(300, 500, QImage::Format_RGB32);
    shot.fill(QColor(u"#4CAF50"_s));
    ASSERT_TRUE(shot.save(screenshot));

    Pending<QVariant> closed(h.navigator()->push(kShakePage, {{u"file"_s, screenshot}}));
    ASSERT_TRUE(h.waitForItem(u"editScreenshotButton"_s));
    ASSERT_TRUE(h.waitIdle());
    EXPECT_EQ(textOf(u"shakeScreenTitle"_s), u"Send Feedback"_s);
    EXPECT_TRUE(h.item(u"sendFeedbackButton"_s));
    EXPECT_FALSE(h.item(u"shareQrCodeButton"_s));
    h.save(u"shake_screen_feedback"_s);

    const QString folder = ShakeScreenController::tempFolder();
    // Each pass opens the editor and presses Done without drawing. Even so a new copy is stored,
    // first as image0.jpg and then as image1.jpg, and the page moves on to it.
    for (const QString &expected : {u"image0.jpg"_s, u"image1.jpg"_s}) {
        h.click(h.item(u"editScreenshotButton"_s));
        ASSERT_TRUE(h.waitForItem(u"imageEditorDone"_s));
        ASSERT_TRUE(h.waitIdle());
        h.click(h.item(u"imageEditorDone"_s));
        ASSERT_TRUE(h.waitForNoItem(u"imageEditorPage"_s));
        ASSERT_TRUE(h.waitIdle());
        // The new path may arrive after the editor has gone, so the property is polled rather than
        // read once.
        ASSERT_TRUE(waitUntil([&] { return h.item(u"shakeScreen"_s)->property("file").toString() == folder + u'/' + expected; }));
    }
    // The second edit does not remove the first copy.
    EXPECT_TRUE(QFileInfo::exists(folder + u"/image0.jpg"_s));
    EXPECT_TRUE(QFileInfo::exists(folder + u"/image1.jpg"_s));
    ASSERT_TRUE(h.waitIdle());
    const QString shown = h.item(u"shakeScreenshot"_s)->property("source").toString();
    EXPECT_TRUE(shown.endsWith(u"/image1.jpg"_s)) << shown.toStdString();

    // Leaving the editor without saving keeps the picture.
    h.click(h.item(u"editScreenshotButton"_s));
    ASSERT_TRUE(h.waitForItem(u"imageEditorCancel"_s));
    ASSERT_TRUE(h.waitIdle());
    h.click(h.item(u"imageEditorCancel"_s));
    ASSERT_TRUE(h.waitForNoItem(u"imageEditorPage"_s));
    ASSERT_TRUE(h.waitIdle());
    EXPECT_EQ(h.item(u"shakeScreen"_s)->property("file").toString(), folder + u"/image1.jpg"_s);

    h.click(h.item(u"sendFeedbackButton"_s));
    ASSERT_TRUE(h.waitForItem(u"contactSupportScreen"_s));
    h.click(h.item(u"contactSupportClose"_s));
    ASSERT_TRUE(h.waitForNoItem(u"contactSupportScreen"_s));

    h.click(h.item(u"shakeScreenBack"_s));
    ASSERT_TRUE(waitUntil([&] { return closed.done(); }));
    // Closing deletes only the file the page holds at that moment, image1.jpg. The earlier copy
    // stays, and so does the original screenshot, which lies outside the folder.
    EXPECT_TRUE(QFileInfo::exists(folder + u"/image0.jpg"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/image1.jpg"_s));
    EXPECT_TRUE(QFileInfo::exists(screenshot));
    removeEditedCopies();
}

} // namespace shake_screen_test
