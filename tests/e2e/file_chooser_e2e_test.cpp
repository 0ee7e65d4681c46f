// Files chosen by clicks in Qt's own file dialog (this offscreen window offers
// no desktop dialog) reach the site as the files the user chose, on both
// shapes of the demo site: from the issue view's attachments section, a single
// click on the third file of a folder and Open, a double click, and two files
// picked with Ctrl; the dialog opens at the home folder first and then at the
// folder last picked from. The site holds each file byte for byte with its
// type (and a thumbnail for the picture); the picture opens from its tile,
// and the delete confirmation names the file. A certificate file chosen the
// same way is refused with a wrong password and accepted with the right one,
// and its switch links it without leaving the settings.

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core_widgets/attachment_bottom_sheet/file_dialog_selection.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/fake_jira/fake_jira.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace file_chooser_test {

struct Chosen {
    QString name;
    QByteArray bytes;
    QString type; // what the site should hold
};

QByteArray pngBytes()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(0x2e, 0x7d, 0x32));
    QPainter p(&image);
    p.fillRect(40, 40, 120, 80, QColor(0xff, 0xc1, 0x07));
    p.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// The folder's files, in the order the dialog lists them.
QList<Chosen> tripFiles()
{
    return {
        {u"a-agenda.txt"_s, "Day one: the harbour.\n", u"text/plain"_s},
        {u"b-budget.pdf"_s, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n", u"application/pdf"_s},
        {u"c-photo.png"_s, pngBytes(), u"image/png"_s},
        {u"d-notes.txt"_s, "Bring the charger.\n", u"text/plain"_s},
    };
}

QList<QQuickItem *> allNamed(QQuickItem *root, const QString &prefix)
{
    QList<QQuickItem *> out;
    if (!root || !root->isVisible())
        return out;
    if (root->objectName().startsWith(prefix))
        out.append(root);
    for (QQuickItem *child : root->childItems())
        out.append(allNamed(child, prefix));
    return out;
}

QQuickItem *buttonWithText(QQuickItem *root, const QString &text)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->inherits("QQuickAbstractButton") &&
        root->property("text").toString().compare(text, Qt::CaseInsensitive) == 0)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = buttonWithText(child, text))
            return found;
    return nullptr;
}

void clickItem(QQuickView *view, QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
}

// How well a row of the dialog reads: the contrast of its name's colour on its background.
double rowContrast(QQuickItem *row)
{
    const QString name = row->property("fileName").toString();
    QColor text;
    QList<QQuickItem *> items{row};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        if (item->inherits("QQuickText") && item->property("text").toString() == name)
            text = item->property("color").value<QColor>();
        items += item->childItems();
    }
    auto *background = row->property("background").value<QQuickItem *>();
    const QColor under = background ? background->property("color").value<QColor>() : QColor();
    if (!text.isValid() || !under.isValid()) {
        ADD_FAILURE() << "row " << name.toStdString() << ": text colour " << text.isValid() << ", background "
                      << (background != nullptr) << " " << under.isValid();
        return 0;
    }
    return FileDialogSelection::contrast(text, under);
}

// The bytes a GET of `url` signed as the demo account answers, and their type.
std::pair<QByteArray, QString> fetch(const DemoSite &site, const QString &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Authorization", site.authorization().toUtf8());
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const std::pair<QByteArray, QString> out{reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString()};
    delete reply;
    return out;
}

class FileChooserE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        trip = profile.root() + u"/Pictures/trip"_s;
        ASSERT_TRUE(QDir().mkpath(trip));
        for (const Chosen &c : tripFiles()) {
            QFile f(trip + u'/' + c.name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1280, 900);
    }
    void TearDown() override { FileOpener::setOpenerForTests({}); }

    QString issueKey() const { return GetParam() == DemoShape::Cloud ? u"EX-1"_s : u"DEMO-1"_s; }

    // Qt's dialog, shown in the window and settled.
    void waitForDialog(E2eDriver &d)
    {
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"fileDialogListView"_s) != nullptr; }, 10000))
            << "Qt's file dialog does not show in the window";
        // Its rows come from a listing read in the background.
        ASSERT_TRUE(d.waitUntil([&] { return !allNamed(app.view()->contentItem(), u"fileDialogDelegate"_s).isEmpty(); }));
        // The opening transition has ended once the list keeps its place.
        d.centreOf(u"fileDialogListView"_s);
    }
    // The objectName of the dialog's row showing `fileName`, or empty.
    QString rowOf(const QString &fileName)
    {
        for (QQuickItem *row : allNamed(app.view()->contentItem(), u"fileDialogDelegate"_s))
            if (row->property("fileName").toString() == fileName)
                return row->objectName();
        return {};
    }
    QString waitRowOf(E2eDriver &d, const QString &fileName)
    {
        QString row;
        d.waitUntil([&] { return !(row = rowOf(fileName)).isEmpty(); }, 10000);
        return row;
    }
    QString currentFolder()
    {
        QObject *dialog = app.view()->rootObject()->findChild<QObject *>(u"filePickerFileDialog"_s);
        return dialog ? dialog->property("currentFolder").toUrl().toLocalFile() : QString();
    }
    void clickOpen(E2eDriver &d)
    {
        QQuickItem *open = buttonWithText(app.view()->contentItem(), u"Open"_s);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(d.waitUntil([&] { return open->isEnabled(); }, 5000)) << "Open is enabled once a file is chosen";
        clickItem(app.view(), open);
    }
    void openSheet(E2eDriver &d)
    {
        // After an upload the section is read again: "Add" comes back once it is.
        d.waitFor(u"attachmentsAdd"_s, 20000);
        d.click(u"attachmentsAdd"_s);
        d.waitFor(u"attachmentSheet"_s);
        d.click(u"attachmentBrowse"_s);
        waitForDialog(d);
    }
    // The sheet lists exactly these files; Upload sends them and the sheet closes.
    void expectTilesAndUpload(E2eDriver &d, const QStringList &names)
    {
        for (int i = 0; i < names.size(); ++i)
            ASSERT_NE(d.waitFor(u"attachmentTile"_s + QString::number(i)), nullptr);
        EXPECT_EQ(d.find(u"attachmentTile"_s + QString::number(names.size())), nullptr);
        QStringList shown;
        for (int i = 0; i < names.size(); ++i)
            shown << d.property(u"attachmentTile"_s + QString::number(i), "tile").toMap().value(u"name"_s).toString();
        EXPECT_EQ(shown, names);
        d.click(u"attachmentUpload"_s);
        ASSERT_TRUE(d.waitGone(u"attachmentSheet"_s, 20000));
    }
    // The attachments the site lists for the issue, by file name.
    QMap<QString, QJsonObject> siteAttachments() const
    {
        const QJsonDocument issue = site.read(u"/rest/api/2/issue/"_s + issueKey() + u"?fields=attachment"_s);
        QMap<QString, QJsonObject> out;
        for (const QJsonValue &a : issue.object().value(u"fields"_s).toObject().value(u"attachment"_s).toArray())
            out.insert(a.toObject().value(u"filename"_s).toString(), a.toObject());
        return out;
    }
    int uploadsSent() const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"POST"_s && r.path.endsWith(u"/issue/"_s + issueKey() + u"/attachments"_s);
        return n;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
    QString trip;
    QStringList opened;
};

TEST_P(FileChooserE2eTest, theFilesClickedInQtsDialogAreTheFilesTheSiteHolds)
{
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, issueKey());
    d.waitFor(u"attachmentsAdd"_s, 20000);
    const QList<Chosen> files = tripFiles();

    // 1. First opened at the home folder; into Pictures and trip by double
    // clicks; a single click on the third file, then Open.
    openSheet(d);
    EXPECT_EQ(QFileInfo(currentFolder()).canonicalFilePath(), QFileInfo(profile.root()).canonicalFilePath());
    d.saveScreenshot(u"dialog-at-home"_s);
    d.doubleClick(waitRowOf(d, u"Pictures"_s));
    d.doubleClick(waitRowOf(d, u"trip"_s));
    const QString third = waitRowOf(d, files[2].name);
    ASSERT_EQ(third, u"fileDialogDelegate2"_s) << "the third row of the folder";
    d.click(third);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(third, "highlighted").toBool(); }, 5000));
    d.saveScreenshot(u"third-file-clicked"_s);
    // The chosen row is drawn in the dialog's text colour, readable on its tint.
    QQuickItem *row = d.find(third);
    ASSERT_TRUE(row->property("highlighted").toBool());
    EXPECT_GE(rowContrast(row), 4.5);
    for (const QString &other : {u"fileDialogDelegate0"_s, u"fileDialogDelegate1"_s, u"fileDialogDelegate3"_s})
        EXPECT_FALSE(d.property(other, "highlighted").toBool()) << other.toStdString();
    clickOpen(d);
    ASSERT_TRUE(d.waitGone(u"fileDialogListView"_s, 10000));
    expectTilesAndUpload(d, {files[2].name});

    // 2. Opened again at trip, where the last file came from: a double click.
    openSheet(d);
    EXPECT_EQ(QFileInfo(currentFolder()).canonicalFilePath(), QFileInfo(trip).canonicalFilePath());
    d.doubleClick(waitRowOf(d, files[1].name));
    ASSERT_TRUE(d.waitGone(u"fileDialogListView"_s, 10000));
    expectTilesAndUpload(d, {files[1].name});

    // 3. Two files: a click, then Ctrl and a click.
    openSheet(d);
    d.click(waitRowOf(d, files[0].name));
    d.click(waitRowOf(d, files[3].name), Qt::ControlModifier);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(rowOf(files[3].name), "highlighted").toBool(); }, 5000));
    d.saveScreenshot(u"two-files-with-ctrl"_s);
    EXPECT_TRUE(d.property(rowOf(files[0].name), "highlighted").toBool());
    EXPECT_TRUE(d.property(rowOf(files[3].name), "highlighted").toBool());
    EXPECT_FALSE(d.property(rowOf(files[2].name), "highlighted").toBool());
    clickOpen(d);
    ASSERT_TRUE(d.waitGone(u"fileDialogListView"_s, 10000));
    expectTilesAndUpload(d, {files[0].name, files[3].name});
    EXPECT_EQ(uploadsSent(), 4);

    // The site holds the four files, byte for byte, with their types; the
    // picture has a thumbnail, a smaller PNG of it.
    QMap<QString, QJsonObject> held;
    ASSERT_TRUE(d.waitUntil([&] {
        held = siteAttachments();
        return held.contains(files[0].name) && held.contains(files[3].name);
    }));
    for (const Chosen &c : files) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(held.contains(c.name));
        const QJsonObject a = held.value(c.name);
        EXPECT_EQ(a.value(u"mimeType"_s).toString(), c.type);
        EXPECT_EQ(a.value(u"size"_s).toInteger(), c.bytes.size());
        const auto [bytes, type] = fetch(site, a.value(u"content"_s).toString());
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_TRUE(type.startsWith(c.type)) << type.toStdString();
    }
    const QString thumbnail = held.value(files[2].name).value(u"thumbnail"_s).toString();
    ASSERT_FALSE(thumbnail.isEmpty()) << "a picture has a thumbnail";
    const auto [thumb, thumbType] = fetch(site, thumbnail);
    EXPECT_EQ(thumbType, u"image/png"_s);
    const QImage small = QImage::fromData(thumb, "PNG");
    ASSERT_FALSE(small.isNull());
    EXPECT_LE(std::max(small.width(), small.height()), 200);
    EXPECT_EQ(small.width() * 200 / 320, small.height()) << "in the picture's proportions: " << small.width() << "x" << small.height() << " " << thumbnail.toStdString();

    // The issue view lists them; the picture opens from its tile as the file uploaded.
    QQuickItem *photoTile = nullptr;
    ASSERT_TRUE(d.waitUntil([&] {
        for (QQuickItem *tile : allNamed(app.view()->contentItem(), u"attachmentTile_"_s))
            for (QQuickItem *name : allNamed(tile, u"attachmentName"_s))
                if (name->property("text").toString() == files[2].name)
                    photoTile = tile;
        return photoTile != nullptr;
    }, 20000)) << "the uploaded picture is a tile of the issue";
    const QString photoTileName = photoTile->objectName();
    d.scrollIntoView(photoTileName);
    d.saveScreenshot(u"issue-with-the-uploads"_s);
    d.click(photoTileName);
    ASSERT_TRUE(d.waitUntil([&] { return !opened.isEmpty(); }, 20000)) << "the picture opens";
    QFile openedFile(opened.first());
    ASSERT_TRUE(openedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(openedFile.readAll(), files[2].bytes);

    // The delete confirmation names the file; No keeps it.
    clickItem(app.view(), allNamed(d.find(photoTileName), u"attachmentDelete"_s).value(0));
    d.waitFor(u"confirmMessage"_s);
    EXPECT_EQ(d.text(u"confirmMessage"_s), u"Delete the attachment \"c-photo.png\"?"_s);
    d.saveScreenshot(u"delete-names-the-file"_s);
    d.click(u"confirmNo"_s);
    EXPECT_TRUE(d.waitGone(u"confirmMessage"_s));
    EXPECT_TRUE(siteAttachments().contains(files[2].name));
}

TEST_P(FileChooserE2eTest, aCertificateChosenInQtsDialogIsRefusedWithAWrongPasswordAndTakenWithTheRightOne)
{
    fake::TestCertificates certificates;
    const QString folder = profile.root() + u"/Documents/certificates"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString p12 = folder + u"/office-client.p12"_s;
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-in"_s, certificates.path(u"client.pem"_s), u"-inkey"_s,
                                 certificates.path(u"client.key"_s), u"-out"_s, p12, u"-passout"_s, u"pass:s3cret"_s});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();

    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); });
    d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);
    d.waitFor(u"settingsList"_s);
    d.click(u"clientCertificateRow"_s);
    d.waitFor(u"addCertificateDialog"_s);
    d.click(u"addCertificate.file"_s);
    waitForDialog(d);
    d.doubleClick(waitRowOf(d, u"Documents"_s));
    d.doubleClick(waitRowOf(d, u"certificates"_s));
    d.click(waitRowOf(d, u"office-client.p12"_s));
    clickOpen(d);
    ASSERT_TRUE(d.waitGone(u"fileDialogListView"_s, 10000));
    ASSERT_TRUE(d.waitUntil([&] { return d.text(u"addCertificate.fileName"_s) == u"office-client.p12"_s; }));
    d.typeText(u"addCertificate.tag"_s, u"Office"_s);

    // A wrong password: refused on the form, which keeps its values.
    d.typeText(u"addCertificate.password"_s, u"guess"_s);
    d.click(u"addCertificate.confirm"_s);
    ASSERT_NE(d.waitFor(u"addCertificate.error"_s), nullptr);
    EXPECT_EQ(d.text(u"addCertificate.error"_s), u"The password does not open this certificate."_s);
    EXPECT_NE(d.find(u"addCertificateDialog"_s), nullptr);
    EXPECT_EQ(d.text(u"addCertificate.fileName"_s), u"office-client.p12"_s);
    d.saveScreenshot(u"wrong-password-refused"_s);
    const auto manager = CertificatesManager::registered();
    EXPECT_TRUE(manager->certificates().isEmpty()) << "nothing stored";

    // The right one: stored under its tag, listed with the chosen file's name.
    d.click(u"addCertificate.password"_s);
    d.pressKey(Qt::Key_End);
    for (int i = 0; i < 5; ++i)
        d.pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"addCertificate.error"_s) == nullptr; })) << "a change clears the refusal";
    d.typeText(u"addCertificate.password"_s, u"s3cret"_s);
    d.click(u"addCertificate.confirm"_s);
    ASSERT_TRUE(d.waitGone(u"addCertificateDialog"_s, 15000));
    ASSERT_TRUE(d.waitUntil([&] { return manager->certificates().size() == 1; }));
    EXPECT_EQ(manager->certificates().first().fileName.value_or(QString()), u"office-client.p12"_s);
    d.click(u"clientCertificateRow"_s);
    d.waitFor(u"certificateTile.Office"_s);
    EXPECT_EQ(d.text(u"certificateFile.Office"_s), u"office-client.p12"_s);

    // Its switch links it to this site in place: the user stays in Settings.
    d.click(u"certificateSwitch.Office"_s);
    ASSERT_TRUE(d.waitUntil([&] { return manager->getSelectedCertificate().has_value(); }));
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"certificateSwitch.Office"_s, "checked").toBool(); }));
    d.saveScreenshot(u"certificate-switched-on"_s);
    EXPECT_NE(d.find(u"certificatesPicker"_s), nullptr);
    EXPECT_NE(d.find(u"settingsList"_s), nullptr);
    d.click(u"certificatesPicker.close"_s);
    EXPECT_TRUE(d.waitGone(u"certificatesPicker"_s));
    EXPECT_NE(d.find(u"settingsList"_s), nullptr) << "still in Settings";
}

TEST_P(FileChooserE2eTest, onADarkPaletteShiftTakesTheRangeAndTheChosenRowsStayReadable)
{
    // A dark desktop: light text on dark rows.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Light, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::Midlight, QColor(0x34, 0x34, 0x34));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xff));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    const QPalette before = QGuiApplication::palette();
    QGuiApplication::setPalette(dark);
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(before); });

    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, issueKey());
    openSheet(d);
    d.doubleClick(waitRowOf(d, u"Pictures"_s));
    d.doubleClick(waitRowOf(d, u"trip"_s));
    const QList<Chosen> files = tripFiles();
    d.click(waitRowOf(d, files[0].name));
    d.click(waitRowOf(d, files[2].name), Qt::ShiftModifier);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(rowOf(files[1].name), "highlighted").toBool(); }, 5000))
        << "the range between the two clicked rows";
    d.saveScreenshot(u"dark-range-with-shift"_s);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(files[i].name.toStdString());
        QQuickItem *row = d.find(rowOf(files[i].name));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->property("highlighted").toBool(), i < 3);
        if (i < 3) {
            EXPECT_GE(rowContrast(row), 4.5);
        }
    }
    clickOpen(d);
    ASSERT_TRUE(d.waitGone(u"fileDialogListView"_s, 10000));
    QStringList shown;
    ASSERT_NE(d.waitFor(u"attachmentTile2"_s), nullptr);
    for (int i = 0; i < 3; ++i)
        shown << d.property(u"attachmentTile"_s + QString::number(i), "tile").toMap().value(u"name"_s).toString();
    EXPECT_EQ(shown, (QStringList{files[0].name, files[1].name, files[2].name}));
    EXPECT_EQ(d.find(u"attachmentTile3"_s), nullptr);
    d.click(u"attachmentCancel"_s);
    EXPECT_TRUE(d.waitGone(u"attachmentSheet"_s));
    EXPECT_EQ(uploadsSent(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FileChooserE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         [](const ::testing::TestParamInfo<DemoShape> &info) {
                             return info.param == DemoShape::Cloud ? "Cloud" : "DataCenter";
                         });

} // namespace file_chooser_test
