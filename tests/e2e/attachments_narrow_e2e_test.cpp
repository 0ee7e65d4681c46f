// The attachments section of an issue on the Cloud demo site in a narrow
// window: seven attachments stand in the three-column grid, every tile (the
// lowest row included) can be scrolled to and lies whole inside every box
// that clips it, with its name; a tap on one downloads it and opens it, and
// when nothing on the desktop can open it the tap says so.

#include "app/app_util/attachment_download/attachment_download.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kAttachments = 7;

// The part of the item that is drawn: its scene rectangle cut by every
// ancestor that clips and by the window.
QRectF drawnPart(QQuickItem *item, const QSizeF &window)
{
    QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) & QRectF(QPointF(0, 0), window);
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up->clip())
            drawn &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    return drawn;
}

class AttachmentsNarrowE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override { FileOpener::setOpenerForTests({}); }

    // EX-1 (as REST version 2 and 3 give it) with its two attachments and
    // five more text files, each served at its own address.
    QList<fake::Route> routesWithSeven()
    {
        QList<fake::Route> routes = site.routes();
        QList<fake::Route> files;
        for (fake::Route &r : routes) {
            if (r.method != u"GET"_s || (r.path != u"/rest/api/2/issue/EX-1"_s && r.path != u"/rest/api/3/issue/EX-1"_s))
                continue;
            QJsonObject issue = QJsonDocument::fromJson(r.body).object();
            QJsonObject fields = issue.value(u"fields"_s).toObject();
            QJsonArray list = fields.value(u"attachment"_s).toArray();
            const QJsonObject text = list.at(1).toObject();
            const bool servedAlready = !files.isEmpty();
            for (int i = 0; list.size() < kAttachments; ++i) {
                const QString id = QString::number(10310 + i);
                // The first is large and sent slowly, so its download can be watched and stopped.
                const QByteArray body = i == 0 ? QByteArray(3 * 1024 * 1024, 'm')
                                               : "minutes of meeting " + id.toUtf8() + '\n';
                QJsonObject copy = text;
                copy.insert(u"id"_s, id);
                copy.insert(u"filename"_s, u"minutes-%1.txt"_s.arg(i + 1));
                copy.insert(u"size"_s, body.size());
                copy.insert(u"content"_s, QString(site.url() + u"/rest/api/3/attachment/content/"_s + id));
                list.append(copy);
                if (servedAlready)
                    continue;
                fake::Route file = fake::Route::json(u"GET"_s, u"/rest/api/3/attachment/content/"_s + id, 200, body);
                file.headers = {{u"Content-Type"_s, u"text/plain"_s}};
                file.paceMs = i == 0 ? 200 : 0;
                files << file;
                bodies.insert(u"minutes-%1.txt"_s.arg(i + 1), body);
            }
            fields.insert(u"attachment"_s, list);
            issue.insert(u"fields"_s, fields);
            r.body = QJsonDocument(issue).toJson(QJsonDocument::Compact);
        }
        return files + routes;
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    QStringList opened;
    QMap<QString, QByteArray> bodies;
};

} // namespace

TEST_F(AttachmentsNarrowE2eTest, aNarrowWindowReachesEveryTileAndATapOpensTheFile)
{
    site.jira().setRoutes(routesWithSeven());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    // Narrow (shortest side at most 600) but wide enough that three tiles
    // and their gaps make a row higher than a third of the old fixed box.
    app.view()->resize(560, 900);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_EX-1"_s, 20000);
    d.click(u"issueCardTap_EX-1"_s);
    d.waitFor(u"issueDetailsScreen"_s, 20000);
    d.waitFor(u"attachmentsFieldWidget"_s, 20000);
    d.waitFor(u"attachmentTile_%1"_s.arg(kAttachments - 1), 20000);
    EXPECT_EQ(d.find(u"attachmentsMoreTile"_s), nullptr) << "seven attachments are seven tiles";

    const QSizeF window(app.view()->size());
    for (int i = 0; i < kAttachments; ++i) {
        const QString name = u"attachmentTile_%1"_s.arg(i);
        d.scrollIntoView(name);
        QQuickItem *tile = d.find(name);
        ASSERT_NE(tile, nullptr) << i;
        const QRectF whole = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        EXPECT_EQ(drawnPart(tile, window), whole) << "tile " << i << " is cut off";
        QQuickItem *label = test::descendant(tile, u"attachmentName"_s);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_FALSE(label->property("text").toString().isEmpty()) << i;
        const QRectF labelRect = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        EXPECT_TRUE(drawnPart(tile, window).contains(labelRect)) << "the name of tile " << i << " is cut off";
    }
    d.saveScreenshot(u"attachments-narrow-last-row"_s);

    // The last tile, in the lowest row: a tap downloads the file and opens it.
    const QString last = u"attachmentTile_%1"_s.arg(kAttachments - 1);
    d.scrollIntoView(last);
    d.click(last);
    ASSERT_TRUE(d.waitUntil([&] { return opened.size() == 1; }, 15000)) << "nothing was opened";
    QFile file(opened.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bodies.value(u"minutes-5.txt"_s));
    EXPECT_TRUE(opened.first().startsWith(QFileInfo(profile.root()).canonicalFilePath() + u'/'))
        << opened.first().toStdString();

    // The demo's own picture attachment opens the same way.
    d.scrollIntoView(u"attachmentTile_0"_s);
    d.click(u"attachmentTile_0"_s);
    ASSERT_TRUE(d.waitUntil([&] { return opened.size() == 2; }, 15000)) << "the picture was not opened";
    QFile picture(opened.at(1));
    QFile served(demoSiteFolder() + u"/images/screenshot.png"_s);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly) && served.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), served.readAll());

    // A large file shows how much has arrived and stops at "Cancel": nothing
    // is opened and nothing is said.
    d.scrollIntoView(u"attachmentTile_2"_s);
    d.click(u"attachmentTile_2"_s);
    QQuickItem *cancel = nullptr;
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *tile = d.find(u"attachmentTile_2"_s);
        QQuickItem *text = tile ? test::descendant(tile, u"attachmentProgressText"_s) : nullptr;
        cancel = tile ? test::descendant(tile, u"attachmentCancel"_s) : nullptr;
        return text && cancel && cancel->isVisible() && text->property("text").toString().endsWith(u" of 3.00 MB"_s);
    }, 15000));
    d.saveScreenshot(u"attachments-narrow-downloading"_s);
    QTest::mouseClick(app.view(), Qt::LeftButton, {},
                      cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *tile = d.find(u"attachmentTile_2"_s);
        return tile && !test::descendant(tile, u"attachmentDownloadPanel"_s);
    }, 10000)) << "the download goes on";
    // Tapped again, the file is fetched anew and opened once it has all
    // arrived: by then the stopped download would have arrived too (it began
    // first), so the one open is the new download's, and nothing was said.
    d.click(u"attachmentTile_2"_s);
    ASSERT_TRUE(d.waitUntil([&] { return opened.size() >= 3; }, 20000)) << "the second tap did not open the file";
    EXPECT_EQ(opened.size(), 3) << "the stopped download opened the file as well";
    QFile large(opened.last());
    ASSERT_TRUE(large.open(QIODevice::ReadOnly));
    EXPECT_EQ(large.size(), 3 * 1024 * 1024);
    EXPECT_EQ(d.find(u"toastMessage"_s), nullptr);

    // A desktop with no application for the file (none is installed, or no
    // opener at all) says so instead of showing nothing.
    FileOpener::setOpenerForTests([](const QUrl &) { return false; });
    d.click(u"attachmentTile_1"_s);
    d.waitFor(u"toastMessage"_s, 15000);
    EXPECT_EQ(d.text(u"toastMessage"_s), u"No application opens this file"_s);
}
