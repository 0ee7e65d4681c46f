// Where the shell's small overlays land on a signed-in Data Center start:
// the rail's tips beside their entries, never over a neighbouring entry
// (the rail shows on windows at least 600 wide and high), and a toast wholly
// inside the window; the list's floating counter clear of the last card; a
// sheet's title bar in place while its rows scroll, and no wheel through a
// dialog to the page behind it.

#include "app/app_util/common_functions.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class ShellLayoutE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    }

    static QRectF sceneRect(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // The scene rectangle of the popup whose content holds an item named `name`.
    static QRectF popupRect(QObject *popup)
    {
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *box = content ? content->parentItem() : nullptr;
        return box ? sceneRect(box) : QRectF();
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(ShellLayoutE2eTest, theRailsTipsStandBesideTheirEntriesAndCoverNoOther)
{
    app.start();
    E2eDriver &d = app.driver();
    for (const QSize size : {QSize(1280, 720), QSize(700, 620)}) {
        app.view()->resize(size);
        d.waitForScreen(u"homeScreen"_s);
        d.waitFor(u"railCreate"_s, 10000);
        d.waitUntilStill();
        const QStringList entries{u"railHome"_s, u"railSearch"_s, u"railSettings"_s, u"railCreate"_s};
        const QStringList tips{u"railTip_home"_s, u"railTip_search"_s, u"railTip_settings"_s, u"railTip_create"_s};
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QQuickItem *entry = d.find(entries.at(i));
            ASSERT_NE(entry, nullptr);
            QTest::mouseMove(app.view(), sceneRect(entry).center().toPoint());
            QObject *tip = entry->findChild<QObject *>(tips.at(i));
            ASSERT_NE(tip, nullptr) << tips.at(i).toStdString();
            ASSERT_TRUE(d.waitUntil([&] { return tip->property("opened").toBool(); }, 3000)) << tips.at(i).toStdString();
            const QRectF shown = popupRect(tip);
            EXPECT_GE(shown.left(), sceneRect(entry).right()) << tips.at(i).toStdString();
            for (const QString &other : entries)
                EXPECT_FALSE(shown.intersects(sceneRect(d.find(other)))) << tips.at(i).toStdString() << " over " << other.toStdString();
            if (i == 1)
                d.saveScreenshot(u"rail-tip-"_s + QString::number(size.width()));
        }
        QTest::mouseMove(app.view(), QPoint(size.width() / 2, size.height() / 2));
    }
}

TEST_F(ShellLayoutE2eTest, aToastStandsWhollyInsideTheWindow)
{
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    for (const QSize size : {QSize(1280, 720), QSize(380, 700)}) {
        app.view()->resize(size);
        d.waitUntilStill();
        CommonFunctions::showToast(u"Issue DEMO-7 updated successfully"_s);
        QQuickItem *toast = d.waitFor(u"standardToast"_s, 5000);
        d.waitUntilStill(); // the slide-in settles
        const QRectF shown = sceneRect(toast);
        const QString name = u"toast-"_s + QString::number(size.width());
        EXPECT_GE(shown.left(), 0) << name.toStdString();
        EXPECT_LE(shown.right(), size.width()) << name.toStdString();
        d.saveScreenshot(name);
        EXPECT_TRUE(d.waitGone(u"standardToast"_s, 15000));
    }
}

TEST_F(ShellLayoutE2eTest, theListsCounterLeavesTheLastCardsCountsInSight)
{
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    for (const QSize size : {QSize(1280, 720), QSize(500, 800)}) {
        app.view()->resize(size);
        d.waitFor(u"issueListCounter"_s, 15000);
        d.waitUntilStill();
        // As far down as the wheel takes the list, its bottom margin included.
        QQuickItem *list = d.waitFor(u"issueList"_s, 5000);
        for (int notch = 0; notch < 60 && !(list->property("atYEnd").toBool() && !list->property("moving").toBool()); ++notch) {
            d.wheel(u"issueList"_s, 2);
            d.waitUntil([&] { return !list->property("moving").toBool(); }, 3000);
        }
        d.waitUntilStill();
        QQuickItem *card = d.waitFor(u"issueCard_OPS-1"_s, 5000);
        QQuickItem *comments = orvane::test::descendant(card, u"issueComments"_s);
        ASSERT_NE(comments, nullptr);
        const QString name = u"list-counter-"_s + QString::number(size.width());
        EXPECT_FALSE(sceneRect(comments).intersects(sceneRect(d.find(u"issueListCounter"_s)))) << name.toStdString();
        EXPECT_LE(sceneRect(comments).bottom(), size.height()) << name.toStdString();
        d.saveScreenshot(name);
    }
}

namespace {

// Six notches down at the point, then the window left to come to rest
// (whatever the wheel moved has stopped).
void wheelDown(E2eDriver &d, QPointF at)
{
    d.wheelAt(at, 6);
    d.waitUntilStill();
}

} // namespace

TEST_F(ShellLayoutE2eTest, aSheetsTitleStaysWhileItsListScrollsAndTheWheelNeverReachesThePageBehind)
{
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    // At 1280 x 720 the rows fit; the lower windows make them scroll.
    for (const QSize size : {QSize(1280, 720), QSize(1280, 600), QSize(500, 560)}) {
        app.view()->resize(size);
        d.waitUntilStill();
        d.click(u"issueListTitleTap"_s);
        waitForQuickActionRows(d);
        d.waitFor(u"quickActionsPage_filters"_s, 10000);
        d.waitUntilStill();
        const QString name = u"quick-actions-"_s + QString::number(size.width()) + u"x"_s + QString::number(size.height());
        QQuickItem *scroller = d.find(u"dialogScroller"_s);
        ASSERT_NE(scroller, nullptr);
        const QRectF titleBefore = sceneRect(d.find(u"dialogTitle"_s));
        const QRectF closeBefore = sceneRect(d.find(u"dialogClose"_s));

        // The wheel over the sheet scrolls its rows; the title bar stays.
        EXPECT_EQ(scroller->property("interactive").toBool(), size.height() < 720) << name.toStdString();
        wheelDown(d, sceneRect(scroller).center());
        if (size.height() < 720) {
            EXPECT_GT(scroller->property("contentY").toReal(), 0) << name.toStdString();
        }
        ASSERT_NE(d.find(u"dialogTitle"_s), nullptr) << name.toStdString();
        EXPECT_EQ(sceneRect(d.find(u"dialogTitle"_s)), titleBefore) << name.toStdString();
        EXPECT_EQ(sceneRect(d.find(u"dialogClose"_s)), closeBefore) << name.toStdString();
        d.saveScreenshot(name);

        // On a wide window the issue beside the list lies behind the barrier:
        // a wheel over the barrier leaves it where it was.
        if (QQuickItem *details = d.find(u"sectionList"_s)) {
            const qreal before = details->property("contentY").toReal();
            wheelDown(d, QPointF(size.width() - 60, size.height() / 2));
            EXPECT_EQ(details->property("contentY").toReal(), before) << name.toStdString();
        }
        d.click(u"dialogClose"_s);
        d.waitGone(u"quickActionsSheet"_s, 5000);
    }
}
