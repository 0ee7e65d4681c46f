// A picture uploaded from the issue view, and then deleted there, beside the
// list and on a narrow window (the list a page of its own): the attachments
// section and the list card follow each write without a refresh, and end on
// what the site holds, read back.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/layouts.h"
#include "tests/e2e/support/screen_facts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace issue_follow_attachments_test {

// The visible items below `root` whose objectName starts with `prefix`.
static QList<QQuickItem *> visibleNamed(QQuickItem *root, const QString &prefix)
{
    QList<QQuickItem *> out;
    if (!root || !root->isVisible())
        return out;
    if (root->objectName().startsWith(prefix))
        out.append(root);
    for (QQuickItem *child : root->childItems())
        out.append(visibleNamed(child, prefix));
    return out;
}

// A left-button click at the centre of an item that has no name of its own.
static void clickAt(QQuickView *view, QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
}

class IssueFollowAttachmentsTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        const QString folder = profile.root() + u"/Pictures"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(QColor(0x1e, 0x88, 0xe5));
        ASSERT_TRUE(image.save(folder + u'/' + kPicture, "PNG"));
    }

    static inline const QString kPicture = u"whiteboard.png"_s;
    QString issueKey() const { return GetParam().shape == DemoShape::Cloud ? u"EX-1"_s : u"DEMO-1"_s; }
    WindowLayout layout() const { return GetParam().layout; }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        resizeFor(app.view(), layout());
        E2eDriver &d = app.driver();
        if (layout() == WindowLayout::TwoPanes)
            d.waitFor(u"issueListAndIssueDetailsScreen"_s, 30000);
        d.waitFor(u"issueCard_"_s + issueKey(), 20000);
        EXPECT_TRUE(showIssueIn(d, layout(), issueKey()));
        d.waitFor(u"attachmentsAdd"_s, 20000);
        return d;
    }
    QStringList siteFileNames() const
    {
        QStringList out;
        const QJsonArray list = site.read(u"/rest/api/2/issue/"_s + issueKey() + u"?fields=attachment"_s)
                                    .object()
                                    .value(u"fields"_s)
                                    .toObject()
                                    .value(u"attachment"_s)
                                    .toArray();
        for (const QJsonValue &a : list)
            out << a.toObject().value(u"filename"_s).toString();
        return out;
    }
    // The section's tile that shows this file, or null.
    QQuickItem *tileOf(E2eDriver &d, const QString &fileName)
    {
        for (QQuickItem *name : visibleNamed(d.find(u"attachmentsFieldWidget"_s), u"attachmentName"_s))
            if (name->property("text").toString() == fileName)
                for (QQuickItem *up = name; up; up = up->parentItem())
                    if (up->objectName().startsWith(u"attachmentTile_"_s))
                        return up;
        return nullptr;
    }
    // The list card draws `count` attachments: beside the issue, or on a narrow window on the list the
    // issue page leads back to (the issue is opened again after).
    ::testing::AssertionResult cardShows(E2eDriver &d, qsizetype count)
    {
        d.waitUntilStill(); // a sheet or a confirmation closing over the issue page
        showListIn(d, layout());
        const QString want = QString::number(count);
        const bool same = d.waitUntil([&] { return shownCardCount(d, issueKey(), u"issueAttachmentCount"_s) == want; }, 15000);
        const QString shown = shownCardCount(d, issueKey(), u"issueAttachmentCount"_s);
        if (layout() == WindowLayout::Narrow) {
            d.saveScreenshot(u"narrow_list_card"_s);
            const ::testing::AssertionResult back = showIssueIn(d, layout(), issueKey());
            if (!back)
                return back;
            d.waitFor(u"attachmentsAdd"_s, 20000);
        }
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the card draws " << shown.toStdString() << " attachments; the site holds "
                                             << count << "\n" << writes();
    }
    // Qt's own file dialog: into Pictures, then the picture, by double clicks.
    void choosePicture(E2eDriver &d)
    {
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"fileDialogListView"_s) != nullptr; }, 10000));
        // Opened again, the dialog shows the folder it was left in.
        const bool inPictures = d.waitUntil([&] {
            for (QQuickItem *r : visibleNamed(app.view()->contentItem(), u"fileDialogDelegate"_s))
                if (r->property("fileName").toString() == kPicture)
                    return true;
            return false;
        }, 2000);
        const QStringList steps = inPictures ? QStringList{kPicture} : QStringList{u"Pictures"_s, kPicture};
        for (const QString &name : steps) {
            QString row;
            ASSERT_TRUE(d.waitUntil([&] {
                for (QQuickItem *r : visibleNamed(app.view()->contentItem(), u"fileDialogDelegate"_s))
                    if (r->property("fileName").toString() == name)
                        row = r->objectName();
                return !row.isEmpty();
            }, 10000)) << "the dialog shows no row " << name.toStdString();
            d.doubleClick(row);
            if (name == kPicture)
                break;
            ASSERT_TRUE(d.waitUntil([&] {
                for (QQuickItem *r : visibleNamed(app.view()->contentItem(), u"fileDialogDelegate"_s))
                    if (r->property("fileName").toString() == kPicture)
                        return true;
                return false;
            }, 10000));
        }
        ASSERT_TRUE(d.waitGone(u"fileDialogListView"_s, 10000));
    }
    std::string writes() const
    {
        std::string out;
        for (const auto &r : site.jira().requests())
            if (r.method != u"GET"_s)
                out += r.method.toStdString() + ' ' + r.path.toStdString() + ' ' + r.body.left(300).toStdString() + '\n';
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(IssueFollowAttachmentsTest, anUploadedPictureAndItsDeletionShowInTheSectionAndOnTheCard)
{
    E2eDriver &d = start();
    const QStringList before = siteFileNames();
    ASSERT_FALSE(before.contains(kPicture));
    ASSERT_TRUE(cardShows(d, before.size()));

    // Upload: the section's add button, the sheet's browse, Qt's dialog, Upload.
    d.scrollIntoView(u"attachmentsAdd"_s);
    d.click(u"attachmentsAdd"_s);
    d.waitFor(u"attachmentSheet"_s);
    d.click(u"attachmentBrowse"_s);
    choosePicture(d);
    if (HasFatalFailure())
        return;
    d.waitFor(u"attachmentTile0"_s);
    d.click(u"attachmentUpload"_s);
    ASSERT_TRUE(d.waitGone(u"attachmentSheet"_s, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return siteFileNames().contains(kPicture); }, 20000)) << writes();
    const int held = int(siteFileNames().size());
    EXPECT_TRUE(d.waitUntil([&] { return tileOf(d, kPicture) != nullptr; }, 20000))
        << "the attachments section shows no tile for the uploaded picture";
    d.saveScreenshot(u"picture_uploaded"_s);
    EXPECT_TRUE(cardShows(d, held));

    // Delete: the tile's cross, then Yes in the confirmation.
    QQuickItem *tile = tileOf(d, kPicture);
    ASSERT_NE(tile, nullptr);
    d.scrollIntoView(tile->objectName());
    d.waitUntilStill();
    tile = tileOf(d, kPicture);
    ASSERT_NE(tile, nullptr);
    QQuickItem *cross = visibleNamed(tile, u"attachmentDelete"_s).value(0);
    clickAt(app.view(), cross);
    d.waitFor(u"confirmYes"_s);
    d.click(u"confirmYes"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !siteFileNames().contains(kPicture); }, 20000)) << writes();
    EXPECT_TRUE(d.waitUntil([&] { return tileOf(d, kPicture) == nullptr; }, 15000))
        << "the deleted picture still has a tile";
    d.saveScreenshot(u"picture_deleted"_s);
    EXPECT_TRUE(cardShows(d, before.size()));
}

// An upload whose answer was lost is told by what the site holds. The site
// keeps the file and closes the connection before its answer
// (=storeThenDrop): the screen says the site holds it, the section shows one
// tile for it and the card counts it; the site holds exactly one. The
// connection closes before the site keeps it (=drop): the screen says the
// site does not hold it, the sheet keeps the file with Retry, and one more
// press uploads exactly one.
TEST_P(IssueFollowAttachmentsTest, anUploadWhoseAnswerWasLostIsToldByWhatTheSiteHolds)
{
    E2eDriver &d = start();
    const QString uploadPath = u"/rest/api/2/issue/"_s + issueKey() + u"/attachments"_s;
    const auto posts = [&] {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"POST"_s && r.path == uploadPath;
        return n;
    };
    const auto held = [&] { return int(siteFileNames().count(kPicture)); };
    const auto toast = [&] { return d.find(u"toastMessage"_s) ? d.text(u"toastMessage"_s) : QString(); };
    const auto tiles = [&] {
        int n = 0;
        for (QQuickItem *name : visibleNamed(d.find(u"attachmentsFieldWidget"_s), u"attachmentName"_s))
            n += name->property("text").toString() == kPicture;
        return n;
    };
    ASSERT_EQ(held(), 0);
    const auto upload = [&] {
        d.scrollIntoView(u"attachmentsAdd"_s);
        d.click(u"attachmentsAdd"_s);
        d.waitFor(u"attachmentSheet"_s);
        d.click(u"attachmentBrowse"_s);
        choosePicture(d);
        d.waitFor(u"attachmentTile0"_s);
        d.click(u"attachmentUpload"_s);
    };

    // Kept, answer lost.
    site.storeThenDrop(u"POST"_s, uploadPath);
    upload();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(d.waitUntil([&] { return toast().contains(u"did not answer"_s); }, 30000)) << toast().toStdString();
    EXPECT_TRUE(d.waitUntil([&] { return toast().contains(u"The site did not answer, but it holds your attachment."_s); }, 10000))
        << toast().toStdString();
    EXPECT_TRUE(d.waitGone(u"attachmentSheet"_s, 10000)) << "the sheet closes on a file the site holds";
    EXPECT_EQ(posts(), 1) << "one press, one upload";
    EXPECT_EQ(held(), 1) << "the site holds the file once";
    EXPECT_TRUE(d.waitUntil([&] { return tiles() == 1; }, 20000)) << "the section shows " << tiles() << " tiles for it";
    d.saveScreenshot(u"upload_kept_answer_lost"_s);
    EXPECT_TRUE(cardShows(d, siteFileNames().size()));
    site.clearFailures();
    d.waitUntil([&] { return toast().isEmpty(); }, 15000);

    // Dropped before the site kept it.
    site.dropConnection(u"POST"_s, uploadPath);
    upload();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(d.waitUntil([&] { return toast().contains(u"did not answer"_s); }, 30000)) << toast().toStdString();
    EXPECT_TRUE(toast().contains(u"The site did not answer, and it does not hold your attachment. Attach it again."_s))
        << toast().toStdString();
    EXPECT_EQ(posts(), 2);
    EXPECT_EQ(held(), 1) << "the site holds no second copy";
    ASSERT_NE(d.find(u"attachmentSheet"_s), nullptr) << "the sheet keeps the file";
    d.waitFor(u"attachmentTile0"_s);
    d.waitFor(u"attachmentRetry"_s);
    d.saveScreenshot(u"upload_dropped"_s);
    site.clearFailures();
    d.click(u"attachmentRetry"_s);
    ASSERT_TRUE(d.waitGone(u"attachmentSheet"_s, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return held() == 2; }, 20000)) << writes();
    EXPECT_EQ(posts(), 3) << "one more press, one more upload";
    EXPECT_TRUE(d.waitUntil([&] { return tiles() == 2; }, 20000)) << "the section shows " << tiles() << " tiles for it";
    EXPECT_TRUE(cardShows(d, siteFileNames().size()));
}

// A gateway refuses the file as too large (413): the tile says so beside the
// file with the site's text, no Retry or Upload is offered for it, nothing is
// sent again, and the issue's section, its card and the site (read back) hold
// no such file.
// The too-large refusal runs on both sites in both layouts.
class IssueFollowTooLargeTest : public IssueFollowAttachmentsTest
{
};

TEST_P(IssueFollowTooLargeTest, aFileTheSiteRefusesAsTooLargeSaysSoOnItsTileAndOffersNoRetry)
{
    E2eDriver &d = start();
    const QString uploadPath = u"/rest/api/2/issue/"_s + issueKey() + u"/attachments"_s;
    const auto posts = [&] {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"POST"_s && r.path == uploadPath;
        return n;
    };
    const auto visible = [&](const QString &name) {
        QQuickItem *item = d.find(name);
        return item && item->isVisible();
    };
    const QStringList before = siteFileNames();

    site.refuse(u"POST"_s, uploadPath, 413, u"Request Entity Too Large"_s);
    d.scrollIntoView(u"attachmentsAdd"_s);
    d.click(u"attachmentsAdd"_s);
    d.waitFor(u"attachmentSheet"_s);
    d.click(u"attachmentBrowse"_s);
    choosePicture(d);
    if (HasFatalFailure())
        return;
    d.waitFor(u"attachmentTile0"_s);
    d.click(u"attachmentUpload"_s);
    ASSERT_TRUE(d.waitUntil([&] { return visible(u"attachmentFailureText0"_s); }, 20000));
    EXPECT_EQ(d.text(u"attachmentFailureText0"_s),
              u"Request Entity Too Large\nThe file is larger than the site takes (status 413)."_s);
    EXPECT_FALSE(visible(u"attachmentRetry"_s)) << "the same file would be refused again";
    EXPECT_FALSE(visible(u"attachmentUpload"_s));
    EXPECT_TRUE(visible(u"attachmentCancel"_s));
    d.waitUntilStill();
    d.saveScreenshot(u"upload_too_large"_s);
    EXPECT_EQ(posts(), 1) << "one press, one upload";

    // The site holds no such file, and neither the section nor the card shows one.
    EXPECT_EQ(siteFileNames(), before);
    d.click(u"attachmentCancel"_s);
    ASSERT_TRUE(d.waitGone(u"attachmentSheet"_s, 10000));
    EXPECT_EQ(tileOf(d, kPicture), nullptr);
    EXPECT_TRUE(cardShows(d, before.size()));
    EXPECT_EQ(posts(), 1) << "nothing was sent again";
}

// Both sites beside the list; the narrow window on one of them (the other
// follow-up journeys take the other), to keep the run short.
INSTANTIATE_TEST_SUITE_P(Layouts, IssueFollowAttachmentsTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::DataCenter, WindowLayout::Narrow}),
                         layoutCaseName);

INSTANTIATE_TEST_SUITE_P(Layouts, IssueFollowTooLargeTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::DataCenter, WindowLayout::Narrow},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::Narrow}),
                         layoutCaseName);

} // namespace issue_follow_attachments_test
