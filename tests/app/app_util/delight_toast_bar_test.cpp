// The toast bar: where stacked toasts sit and how large they are drawn, the
// stack re-forming when one goes, a bar shown only once, and the width of the
// standard toast, on the navigator's view offscreen.

#include "app/app_util/common_functions.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs toast bars against a navigator's view and checks both the values a bar computes and the
// items really drawn. Showing a bar adds it to a shared list, oldest first, and each bar's offset
// and scale follow from the number of newer ones. The computed values change at once, while the
// drawn items move and disappear over later turns of the event loop, so the tests wait before
// measuring. The shared list outlives a single test, so tests that show bars empty it at the end.
DelightToastBar *stayingToast(const QString &text)
{
    return showNoticeToast(text);
}

// Collects the toasts in the overlay's child order, which the tests read as oldest first. Other
// children are skipped, and a missing overlay gives an empty list.
QList<QQuickItem *> toastItems(const NavigatorHarness &h)
{
    QList<QQuickItem *> out;
    QQuickItem *overlay = h.item(u"toastOverlay"_s);
    if (!overlay)
        return out;
    for (QQuickItem *child : overlay->childItems()) {
        if (child->objectName() == u"delightToast"_s)
            out.append(child);
    }
    return out;
}

} // namespace

TEST(DelightToastBar, stackedToastsAreLiftedAndShrunkPerNewerToast)
{
    NavigatorHarness h(QSize(1280, 720));
    DelightToastBar *oldest = stayingToast(u"one"_s);
    DelightToastBar *middle = stayingToast(u"two"_s);
    DelightToastBar *newest = stayingToast(u"three"_s);
    ASSERT_TRUE(oldest && middle && newest);
    // The two older bars must be laid out before their values are read, since a listed bar without
    // a laid-out box has offset 0.
    ASSERT_TRUE(waitUntil([&] { return toastItems(h).size() == 3 && oldest->laidOut() && middle->laidOut(); }));

    struct Expect {
        DelightToastBar *bar;
        qreal offset, scale;
    };
    // Every newer toast adds 15 to the offset and takes 1/25 off a scale that starts at 0.97: one
    // newer gives 15 and 0.93, two give 30 and 0.89. The newest bar is the exception and is drawn
    // at 1.0, not 0.97.
    for (const Expect &e : {Expect{oldest, 30, 0.89}, Expect{middle, 15, 0.93}, Expect{newest, 0, 1.0}}) {
        EXPECT_DOUBLE_EQ(e.bar->offset(), e.offset);
        EXPECT_NEAR(e.bar->viewScale(), e.scale, 1e-9);
    }
    // Once the moves have settled the newest sits 70 above the bottom, full size.
    spin(700);
    QList<QQuickItem *> items = toastItems(h);
    ASSERT_EQ(items.size(), 3);
    // Bottom edges are compared because toast heights may differ. The distance from the window's
    // bottom is 70 plus the bar's offset: 70, 85 and 100.
    EXPECT_DOUBLE_EQ(items[2]->y() + items[2]->height(), 720 - 70);
    EXPECT_DOUBLE_EQ(items[1]->y() + items[1]->height(), 720 - 85);
    EXPECT_DOUBLE_EQ(items[0]->y() + items[0]->height(), 720 - 100);
    EXPECT_NEAR(items[0]->scale(), 0.89, 1e-6);
    EXPECT_DOUBLE_EQ(items[2]->x(), 0);
    h.save(u"toasts_stacked"_s);

    // When the newest goes, the next one moves down and grows back.
    newest->remove();
    // The bar leaves the list as soon as it is removed, while its item stays in the overlay a
    // little longer; hence the wait for two items further down.
    ASSERT_EQ(DelightToastBar::shownToastBars(), (QList<DelightToastBar *>{oldest, middle}));
    EXPECT_DOUBLE_EQ(middle->offset(), 0);
    EXPECT_DOUBLE_EQ(middle->viewScale(), 1.0);
    EXPECT_DOUBLE_EQ(oldest->offset(), 15);
    EXPECT_NEAR(oldest->viewScale(), 0.93, 1e-9);
    ASSERT_TRUE(waitUntil([&] { return toastItems(h).size() == 2; }));
    spin(700);
    items = toastItems(h);
    EXPECT_DOUBLE_EQ(items[1]->y() + items[1]->height(), 720 - 70);
    EXPECT_NEAR(items[1]->scale(), 1.0, 1e-6);

    DelightToastBar::removeAll();
    EXPECT_TRUE(DelightToastBar::shownToastBars().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return toastItems(h).isEmpty(); }));
}

TEST(DelightToastBar, scaleFactorsAndOffsetsAtTheEdges)
{
    // These bars are not shown, so the vector owns them and the list holds plain pointers. They
    // are marked as laid out by hand, because no view does it for them.
    std::vector<std::unique_ptr<DelightToastBar>> owned;
    QList<DelightToastBar *> list;
    for (int i = 0; i < 27; ++i) {
        owned.push_back(std::make_unique<DelightToastBar>(DelightToastBar::Options{}));
        owned.back()->setLaidOut(true);
        list.append(owned.back().get());
    }
    struct Case {
        int index;
        qreal scale, offset;
    };
    // 27 bars: index i has 26 - i newer toasts above it.
    const Case cases[] = {
        {2, 0.01, 360},  // 24 newer
        {1, 0.0, 375},   // 25 newer: 0.97 - 1 is negative
        {0, 0.0, 390},   // 26 newer
        {25, 0.93, 15},  // 1 newer
        {26, 0.97, 0},   // the newest
    };
    // Index 2 has 24 newer bars: 0.97 - 24/25 = 0.01 and 24 * 15 = 360. From 25 newer ones on the
    // scale stops at 0 while the offset keeps growing. For the newest this calculation gives 0.97;
    // the full size seen on screen comes from viewScale.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(DelightToastBar::calculateScaleFactor(list, list[c.index]), c.scale, 1e-9);
        EXPECT_DOUBLE_EQ(DelightToastBar::calculatePosition(list, list[c.index]), c.offset);
    }
    // A bar that is not in the list is treated as if all listed bars were newer: 27 * 15 = 405,
    // and 0.97 - 2/25 = 0.89 for a list of two. It gets its offset although it was not marked as
    // laid out, unlike the listed bar at the end.
    DelightToastBar stranger{DelightToastBar::Options{}};
    EXPECT_DOUBLE_EQ(DelightToastBar::calculatePosition(list, &stranger), 15 * 27);
    EXPECT_DOUBLE_EQ(DelightToastBar::calculateScaleFactor(list.mid(0, 2), &stranger), 0.97 - 2.0 / 25);
    EXPECT_DOUBLE_EQ(DelightToastBar::calculatePosition({}, &stranger), 0);
    list[0]->setLaidOut(false);
    EXPECT_DOUBLE_EQ(DelightToastBar::calculatePosition(list, list[0]), 0) << "no laid-out box yet";
}

TEST(DelightToastBar, aBarIsShownOnceAndOnlyOnANavigator)
{
    DelightToastBar early{DelightToastBar::Options{}};
    EXPECT_FALSE(early.show()) << "no navigator yet";
    EXPECT_FALSE(early.info().has_value());

    NavigatorHarness h;
    DelightToastBar::Options options;
    // Without this the bar might dismiss itself before the list is counted.
    options.autoDismiss = false;
    options.content = QUrl(u"qrc:/Orvane/app_util/delight_toast/NoticeToastContent.qml"_s);
    DelightToastBar bar(options);
    ASSERT_TRUE(bar.show());
    ASSERT_TRUE(bar.info().has_value());
    // A copy, so that the check after the second show can tell whether the refused call changed
    // the stored info.
    const SnackBarInfo info = *bar.info();
    EXPECT_FALSE(bar.show()) << "a second show fails";
    EXPECT_EQ(*bar.info(), info);
    EXPECT_EQ(DelightToastBar::shownToastBars().count(&bar), 1);

    // With postFrameCallBack the toast joins the list on the next turn.
    DelightToastBar later(options);
    ASSERT_TRUE(later.show(true));
    EXPECT_EQ(DelightToastBar::shownToastBars().count(&later), 0);
    ASSERT_TRUE(waitUntil([&] { return DelightToastBar::shownToastBars().count(&later) == 1; }));
    // Empties the shared list while both bars, which live on the stack, still exist.
    DelightToastBar::removeAll();
}

TEST(DelightToastBar, theStandardToastIsAtLeast400AndOtherwiseAThirdOfTheWindowWide)
{
    struct Case {
        int window;
        qreal width;
    };
    // For a window of 2000 the expected 600 is three tenths of the width. The same share of 1000
    // would be 300, so there the minimum of 400 applies.
    for (const Case &c : {Case{1000, 400}, Case{2000, 600}}) {
        SCOPED_TRACE(c.window);
        // A new harness for each case gives the toast a window of another size.
        NavigatorHarness h(QSize(c.window, 700));
        CommonFunctions::showToast(u"Issue created"_s);
        ASSERT_TRUE(h.waitForItem(u"standardToast"_s));
        EXPECT_DOUBLE_EQ(h.item(u"standardToast"_s)->width(), c.width);
        EXPECT_EQ(h.item(u"toastMessage"_s)->property("text").toString(), u"Issue created"_s);
        DelightToastBar::removeAll();
    }
    NavigatorHarness h(QSize(1000, 700));
    CommonFunctions::showToast(std::nullopt);
    ASSERT_TRUE(h.waitForItem(u"toastMessage"_s));
    EXPECT_EQ(h.item(u"toastMessage"_s)->property("text").toString(), QString()) << "an absent message: an empty card";
    DelightToastBar::removeAll();
}
