// The attachment field of the create form and the attachments gallery on the
// Data Center demo site: files picked through the attachment sheet are
// uploaded one after the other once the issue exists, each tile shows how its
// upload ended, a refused upload offers the retry; the issue view's "N +"
// tile opens the gallery, which downloads, opens and deletes attachments.

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/support/mjpeg_avi.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::descendant;


QByteArray body(const QString &file)
{
    QFile f(demoSiteFolder() + u"/datacenter/"_s + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

class AttachmentsListPicker : public FilePicker
{
public:
    QStringList next;
    QCoro::Task<std::optional<QStringList>> pickFiles() override { co_return next; }
};

void clickItem(QQuickView *view, QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

class AttachmentsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(u"localhost"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        auto order = fake::Route::json(u"GET"_s, u"/secure/QuickCreateIssue!default.jspa"_s, 200,
                                       body(u"attachments_field_order.json"_s));
        order.queryMatch = {{u"pid"_s, u"10000"_s}};
        auto meta = fake::Route::json(u"GET"_s, u"/rest/api/2/issue/createmeta/DEMO/issuetypes/10001"_s, 200,
                                      body(u"attachments_create_meta.json"_s));
        base = QList<fake::Route>{order, meta} + site.routes();
        // Every issue these forms create is DEMO-4, as the site recorded it (the site itself would give
        // each create the next key).
        for (const fake::Route &r : site.routes()) {
            if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue"_s) {
                fake::Route created = r;
                created.seed = false;
                base.prepend(created);
                break;
            }
        }
        site.jira().setRoutes(base);
        FilePicker::install(&picker);
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        FilePicker::install(nullptr);
        FileOpener::setOpenerForTests({});
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The ids of the files the site holds on an issue.
    QStringList siteFileIds(const QString &key) const
    {
        QStringList out;
        for (const auto &a : site.read(u"/rest/api/2/issue/"_s + key).object()[u"fields"_s][u"attachment"_s].toArray())
            out << a.toObject().value(u"id"_s).toVariant().toString();
        return out;
    }
    QList<fake::RecordedRequest> uploads() const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue/DEMO-4/attachments"_s)
                out << r;
        return out;
    }
    void pick(E2eDriver &d, const QString &selector, int row)
    {
        d.click(selector);
        const QString name = sheetRow(d, row);
        ASSERT_FALSE(name.isEmpty()) << "row " << row << " of the sheet " << selector.toStdString();
        d.click(name);
        d.waitGone(u"baseSearchBottomSheet"_s);
    }
    // Opens the attachment sheet from `opener`, picks the files and confirms with "Add".
    void addFiles(E2eDriver &d, const QString &opener, const QStringList &paths)
    {
        picker.next = paths;
        d.click(opener);
        d.waitFor(u"attachmentSheet"_s);
        d.click(u"attachmentBrowse"_s);
        d.waitFor(u"attachmentTile"_s + QString::number(paths.size() - 1));
        EXPECT_EQ(d.text(u"attachmentUpload"_s), u"Add"_s);
        d.click(u"attachmentUpload"_s);
        d.waitGone(u"attachmentSheet"_s);
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
    QList<fake::Route> base;
    AttachmentsListPicker picker;
    QStringList opened;
    QTemporaryDir files;
};

} // namespace

TEST_F(AttachmentsE2eTest, theCreateFormUploadsEachPickedFileAndOffersTheRetryAfterARefusal)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1100, 1000);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.click(u"railCreate"_s);
    d.waitFor(u"selectField_project"_s, 20000);
    pick(d, u"selectField_project"_s, 0);
    // The form shows the project once its issue types have reached the selector.
    ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Demo Project"_s, u"selectField_project"_s); }, 20000));
    pick(d, u"selectField_issueType"_s, 0);
    d.waitFor(u"attachmentField_attachment"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    ASSERT_NE(d.find(u"attachmentFieldAddBox"_s), nullptr) << "an empty field shows the add box";

    d.typeText(u"textInputField_summary"_s, u"Attach the reports"_s);
    QFile png(demoSiteFolder() + u"/images/screenshot.png"_s);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QStringList three{file(u"screen.png"_s, png.readAll()), file(u"notes.txt"_s, "meeting notes"),
                            file(u"budget.pdf"_s, "%PDF-1.4 budget")};
    addFiles(d, u"attachmentFieldAddBox"_s, three);
    d.waitFor(u"attachmentFieldTile2"_s);
    // A tap on a tile opens its file with the desktop's application for it.
    d.click(u"attachmentFieldTile1"_s);
    ASSERT_TRUE(d.waitUntil([&] { return opened.size() == 1; }, 5000));
    EXPECT_EQ(opened.first(), QFileInfo(three.at(1)).canonicalFilePath());
    EXPECT_EQ(d.find(u"attachmentFieldAddBox"_s), nullptr);
    EXPECT_NE(d.find(u"attachmentFieldAdd"_s), nullptr) << "the add control moves to the label line";
    d.saveScreenshot(u"attachment-field-picked"_s);

    d.click(u"appBarCreate"_s);
    d.waitFor(u"createSuccessDialog"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return uploads().size() == 3; }, 20000)) << uploads().size();
    const QStringList names{u"screen.png"_s, u"notes.txt"_s, u"budget.pdf"_s};
    const auto sent = uploads(); // a copy: the recorded list is read anew on each call
    for (int i = 0; i < 3; ++i) {
        const auto &r = sent.at(i);
        EXPECT_EQ(r.header(u"x-atlassian-token"_s), std::optional<QString>(u"nocheck"_s));
        EXPECT_TRUE(r.header(u"content-type"_s).value_or(QString()).startsWith(u"multipart/form-data"_s));
        EXPECT_TRUE(r.body.contains(QByteArray("name=\"file\"; filename=\"" + names.at(i).toUtf8() + '"'))) << i;
        EXPECT_TRUE(r.header(u"authorization"_s).has_value());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(d.waitFor(u"attachmentUploaded"_s + QString::number(i), 10000), nullptr) << i;
    d.waitFor(u"attachmentFieldDone"_s);
    // Uploaded entries keep their delete badge: the form can still drop them.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(descendant(d.find(u"attachmentFieldTile"_s + QString::number(i)), u"attachmentDelete"_s + QString::number(i)),
                  nullptr) << i;
    d.saveScreenshot(u"attachment-field"_s);

    // Another issue; this time the site refuses the file.
    d.click(u"createSuccessCreateAnother"_s);
    d.waitGone(u"createSuccessDialog"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"attachmentFieldAddBox"_s) != nullptr; }, 10000));
    // (A 413 would offer no Retry: the same file would be refused again.)
    auto refused = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-4/attachments"_s, 500,
                                     R"({"errorMessages": ["Attachment service down"], "errors": {}})");
    site.jira().setRoutes(QList<fake::Route>{refused} + base);
    d.typeText(u"textInputField_summary"_s, u"One more report"_s);
    addFiles(d, u"attachmentFieldAddBox"_s, {file(u"big.txt"_s, QByteArray(2048, 'b'))});
    d.click(u"appBarCreate"_s);
    ASSERT_NE(d.waitFor(u"attachmentFieldRetry"_s, 20000), nullptr);
    EXPECT_NE(d.find(u"attachmentFailed0"_s), nullptr);
    EXPECT_EQ(d.text(u"attachmentFailureText0"_s), u"Attachment service down"_s) << "the reason beside the file";
    EXPECT_EQ(uploads().size(), 4);
    d.saveScreenshot(u"attachment-field-failed"_s);


    // The retry sends the refused file again, to the issue just created.
    site.jira().setRoutes(base);
    d.click(u"attachmentFieldRetry"_s);
    ASSERT_NE(d.waitFor(u"attachmentFieldDone"_s, 20000), nullptr);
    EXPECT_EQ(uploads().size(), 5);
    EXPECT_TRUE(uploads().last().body.contains("filename=\"big.txt\""));
    EXPECT_NE(d.find(u"attachmentUploaded0"_s), nullptr);
    // The refusal's toast has its time before the next journey starts.
    EXPECT_TRUE(d.waitGone(u"toastMessage"_s, 15000));
}

TEST_F(AttachmentsE2eTest, theIssueViewsMoreTileOpensTheGalleryWhichOpensAndDeletes)
{
    // DEMO-1 with ten attachments: its two and eight text files.
    QList<fake::Route> routes = base;
    for (fake::Route &r : routes) {
        if (r.method != u"GET"_s || r.path != u"/rest/api/2/issue/DEMO-1"_s)
            continue;
        QJsonObject issue = QJsonDocument::fromJson(r.body).object();
        QJsonObject fields = issue.value(u"fields"_s).toObject();
        QJsonArray list = fields.value(u"attachment"_s).toArray();
        const QJsonObject text = list.at(1).toObject();
        for (int i = 0; i < 8; ++i) {
            QJsonObject copy = text;
            copy.insert(u"id"_s, QString::number(10210 + i));
            copy.insert(u"filename"_s, u"log-%1.txt"_s.arg(i));
            copy.insert(u"self"_s, QString(site.url() + u"/rest/api/2/attachment/"_s + QString::number(10210 + i)));
            list.append(copy);
        }
        fields.insert(u"attachment"_s, list);
        issue.insert(u"fields"_s, fields);
        r.body = QJsonDocument(issue).toJson(QJsonDocument::Compact);
    }
    site.jira().setRoutes(routes);
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1100, 1000);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, u"DEMO-1"_s);
    d.waitFor(u"attachmentsMoreTile"_s, 15000);
    EXPECT_EQ(d.text(u"attachmentsMoreText"_s), u"2 +"_s);
    // The tile is scrolled into the window and tapped.
    d.scrollIntoView(u"attachmentsMoreTile"_s);
    d.click(u"attachmentsMoreTile"_s);
    d.waitForScreen(u"attachmentsScreen"_s);
    ASSERT_NE(d.waitFor(u"galleryIssueTile9"_s), nullptr) << "every attachment is a tile";
    d.saveScreenshot(u"attachments-gallery"_s);

    // A tap downloads into the cache and opens the copy; a second tap opens it without a request.
    // The cache is the profile's own, empty at the start: none of an earlier run's copies.
    const auto contentGets = [&] {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"GET"_s && r.path == u"/secure/attachment/10201/notes.txt"_s;
        return n;
    };
    const int before = contentGets();
    d.click(u"galleryIssueTile4"_s);
    ASSERT_TRUE(d.waitUntil([&] { return opened.size() == 1; }, 15000));
    EXPECT_EQ(contentGets(), before + 1);
    EXPECT_TRUE(opened.first().startsWith(QFileInfo(profile.root()).canonicalFilePath() + u'/'))
        << opened.first().toStdString();
    d.click(u"galleryIssueTile4"_s);
    ASSERT_TRUE(d.waitUntil([&] { return opened.size() == 2; }, 15000));
    EXPECT_EQ(contentGets(), before + 1);

    // 10211 is refused (the tile stays), 10210 goes.
    clickItem(app.view(), descendant(d.find(u"galleryIssueTile3"_s), u"attachmentDelete"_s));
    d.waitFor(u"confirmYes"_s);
    d.click(u"confirmYes"_s);
    d.waitFor(u"toastMessage"_s, 10000);
    EXPECT_TRUE(d.text(u"toastMessage"_s).contains(u"permission"_s)) << d.text(u"toastMessage"_s).toStdString();
    EXPECT_NE(d.find(u"galleryIssueTile9"_s), nullptr);
    ASSERT_TRUE(d.waitGone(u"confirmYes"_s)) << "the first dialog closes";
    // The toast lies over the first row of tiles until it goes.
    ASSERT_TRUE(d.waitGone(u"toastMessage"_s, 15000));
    clickItem(app.view(), descendant(d.find(u"galleryIssueTile2"_s), u"attachmentDelete"_s));
    d.waitFor(u"confirmYes"_s);
    d.click(u"confirmYes"_s);
    ASSERT_TRUE(d.waitGone(u"galleryIssueTile9"_s, 10000)) << "the deleted tile leaves";

    // Back on the issue: nine attachments, all of them tiles.
    d.click(u"attachmentsScreenBack"_s);
    d.waitGone(u"attachmentsScreen"_s);
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"attachmentsMoreTile"_s) == nullptr; }, 10000));
    int deletes = 0;
    for (const auto &r : site.jira().requests())
        deletes += r.method == u"DELETE"_s && r.path.startsWith(u"/rest/api/2/attachment/1021"_s);
    EXPECT_EQ(deletes, 2);
    // The site holds the refused one and not the deleted one.
    const QStringList held = siteFileIds(u"DEMO-1"_s);
    EXPECT_TRUE(held.contains(u"10211"_s)) << held.join(u',').toStdString();
    EXPECT_FALSE(held.contains(u"10210"_s)) << held.join(u',').toStdString();
}

TEST_F(AttachmentsE2eTest, aVideoAttachmentsTileShowsItsFirstFrame)
{
    // DEMO-1 with one video attachment, served by the site.
    QList<fake::Route> routes = base;
    for (fake::Route &r : routes) {
        if (r.method != u"GET"_s || r.path != u"/rest/api/2/issue/DEMO-1"_s)
            continue;
        QJsonObject issue = QJsonDocument::fromJson(r.body).object();
        QJsonObject fields = issue.value(u"fields"_s).toObject();
        QJsonObject video = fields.value(u"attachment"_s).toArray().at(0).toObject();
        video.insert(u"id"_s, u"10230"_s);
        video.insert(u"filename"_s, u"walkthrough.avi"_s);
        video.insert(u"mimeType"_s, u"video/x-msvideo"_s);
        video.insert(u"content"_s, QString(site.url() + u"/secure/attachment/10230/walkthrough.avi"_s));
        video.remove(u"thumbnail"_s);
        fields.insert(u"attachment"_s, QJsonArray{video});
        issue.insert(u"fields"_s, fields);
        r.body = QJsonDocument(issue).toJson(QJsonDocument::Compact);
    }
    fake::Route clip = fake::Route::json(u"GET"_s, u"/secure/attachment/10230/walkthrough.avi"_s, 200,
                                         test::mjpegAvi(320, 240, 5, QColor(30, 140, 60)));
    clip.headers = {{u"Content-Type"_s, u"video/x-msvideo"_s}};
    routes.prepend(clip);
    site.jira().setRoutes(routes);
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1100, 1000);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, u"DEMO-1"_s);
    QQuickItem *tile = d.waitFor(u"attachmentTile_0"_s, 15000);
    // No tap: the video is fetched with the account's credential and its frame drawn.
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *t = d.find(u"attachmentTile_0"_s);
        QQuickItem *frame = t ? descendant(t, u"attachmentVideoThumb"_s) : nullptr;
        return frame && frame->property("status").toInt() == 1; // Image.Ready
    }, 60000));
    d.scrollIntoView(u"attachmentTile_0"_s);
    tile = d.find(u"attachmentTile_0"_s);
    ASSERT_NE(tile, nullptr);
    d.saveScreenshot(u"attachment-video-frame"_s);
    int fetches = 0;
    for (const auto &r : site.jira().requests()) {
        if (r.path != u"/secure/attachment/10230/walkthrough.avi"_s)
            continue;
        ++fetches;
        EXPECT_EQ(r.header(u"authorization"_s).value_or(QString()), site.authorization());
    }
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(opened.isEmpty()) << "nothing is opened without a tap";
}
