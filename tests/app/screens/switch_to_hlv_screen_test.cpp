// The customer-app recommendation page: its three layouts, the Install Now
// toast and Skip leaving it together with the page beneath.

#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kSwitchToHlvPage(u"qrc:/Orvane/screens/vlm_to_hlv_screen/view/SwitchToHlvScreen.qml"_s);

// Only the last part of the address is compared, so the checks do not depend on the folder the
// pictures are in.
QString fileName(QQuickItem *image)
{
    return image->property("source").toUrl().fileName();
}

} // namespace

TEST(SwitchToHlvScreen, theLayoutFollowsTheWindowsShorterSideAndOrientation)
{
    // textBoxShare is a part of the window's height: for 1024 by 768 the text box is 0.35 times
    // 768, which is 268.8.
    struct Case {
        QSize window;
        const char *layout, *background, *picture;
        QSizeF button;
        qreal textBoxShare, heading;
    };
    // At 700 by 1000 the shorter side is 700, above 600, and the height is larger, so it is a
    // portrait tablet. At 900 by 500 the shorter side is 500, so it is a phone despite the width.
    const Case cases[] = {
        {{1024, 768}, "tabletLandscape", "bgTabletL.png", "vlmToHlv3.png", {380, 60}, 0.35, 33},
        {{700, 1000}, "tabletPortrait", "bgTabletP.png", "vlmToHlv2.png", {444, 75}, 0.31, 33},
        {{600, 900}, "phone", "bg.png", "vlmToHlv1.png", {289, 40}, 0.32, 22}, // the shorter side must exceed 600
        {{900, 500}, "phone", "bg.png", "vlmToHlv1.png", {289, 40}, 0.32, 22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        // Each case gets a new window that has its size from the start; the last test covers
        // resizing an open one.
        NavigatorHarness h(c.window);
        ASSERT_NE(h.navigator()->pushRoute(kSwitchToHlvPage), nullptr);
        ASSERT_TRUE(h.waitForItem(u"switchToHlvScreen"_s));
        h.waitIdle();
        QQuickItem *screen = h.item(u"switchToHlvScreen"_s);
        EXPECT_EQ(screen->property("layoutClass").toString(), QString::fromLatin1(c.layout));
        EXPECT_EQ(fileName(h.item(u"hlvBackground"_s)), QString::fromLatin1(c.background));
        EXPECT_EQ(fileName(h.item(u"hlvPicture"_s)), QString::fromLatin1(c.picture));
        EXPECT_EQ(h.item(u"hlvInstallNow"_s)->size(), c.button);
        // The expected height is a rounded product, so the comparison allows for the last digits
        // of a double.
        EXPECT_DOUBLE_EQ(h.item(u"hlvTextBox"_s)->height(), c.window.height() * c.textBoxShare);
        QQuickItem *heading = h.item(u"hlvHeading"_s);
        EXPECT_EQ(heading->property("font").value<QFont>().pixelSize(), int(c.heading));
        EXPECT_EQ(heading->property("text").toString(), u"You\u2019re logged in as a customer!"_s);
        EXPECT_EQ(h.item(u"hlvPicture"_s)->height(), c.window.height() * 0.5);
        if (c.window == QSize(1024, 768)) {
            spin(200);
            h.save(u"customer_app_page"_s);
        }
    }
}

TEST(SwitchToHlvScreen, installNowOnlyShowsTheStoreToastAndSkipLeavesWithThePageBeneath)
{
    NavigatorHarness h(QSize(1024, 768));
    // A page is put beneath first, so that Skip has two pages to close.
    h.navigator()->pushRoute(testPage(u"TestPage.qml"_s), {{u"label"_s, u"login"_s}});
    h.navigator()->pushRoute(kSwitchToHlvPage);
    ASSERT_TRUE(h.waitForItem(u"hlvInstallNow"_s));
    h.waitIdle();
    // The second press adds another toast while the first is still listed, so the count equals the
    // number of presses.
    for (int press = 1; press <= 2; ++press) {
        h.click(h.item(u"hlvInstallNow"_s));
        ASSERT_TRUE(waitUntil([&] { return DelightToastBar::shownToastBars().size() == press; }));
        EXPECT_EQ(DelightToastBar::shownToastBars().last()->contentProperties().value(u"message"_s).toString(),
                  u"Oops! We're Having Trouble Accessing the Store"_s);
        EXPECT_EQ(h.navigator()->depth(), 2) << "the page stays";
    }
    // The toasts are cleared so that the Skip part runs with nothing but the two pages.
    DelightToastBar::removeAll();

    EXPECT_EQ(h.item(u"hlvSkip"_s)->property("contentItem").value<QQuickItem *>()->property("text").toString(), u"SKIP"_s);
    h.click(h.item(u"hlvSkip"_s));
    // The harness's own first page is not counted in the depth: at zero it is still there, and its
    // label is read below.
    EXPECT_EQ(h.navigator()->depth(), 0) << "both pages closed";
    h.waitIdle();
    // The depth drops with the click, while the page's items are looked for only after the window
    // has become idle.
    EXPECT_EQ(h.item(u"switchToHlvScreen"_s), nullptr);
    EXPECT_EQ(h.item(u"testPageLabel"_s)->property("text").toString(), u"first"_s);
}

TEST(SwitchToHlvScreen, theLayoutClassComesFromTheWindowNotFromThePagesBox)
{
    // The page in a 500 by 400 box: by its own size a phone; by the window's a
    // tablet, in landscape and then, once the window turns, in portrait.
    NavigatorHarness h(QSize(1024, 768));
    ASSERT_NE(h.navigator()->pushRoute(testPage(u"BoxedCustomerAppPage.qml"_s)), nullptr);
    ASSERT_TRUE(h.waitForItem(u"switchToHlvScreen"_s));
    h.waitIdle();
    QQuickItem *screen = h.item(u"switchToHlvScreen"_s);
    // The box keeps this size while the window changes. Judged by its shorter side of 400, the
    // page would be a phone in each case below.
    ASSERT_EQ(screen->size(), QSizeF(500, 400));
    struct Case {
        QSize window;
        const char *layout;
        QSizeF button;
        qreal textBoxShare;
    };
    const Case cases[] = {
        {{1024, 768}, "tabletLandscape", {380, 60}, 0.35},
        {{700, 1000}, "tabletPortrait", {444, 75}, 0.31},
        {{600, 900}, "phone", {289, 40}, 0.32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        h.view->resize(c.window);
        // The layout follows the resize through later events, so it is polled. The first case has
        // the size the window already has and passes at once.
        ASSERT_TRUE(waitUntil([&] { return screen->property("layoutClass").toString() == QLatin1String(c.layout); }))
            << screen->property("layoutClass").toString().toStdString();
        h.waitIdle();
        EXPECT_EQ(h.item(u"hlvInstallNow"_s)->size(), c.button);
        EXPECT_DOUBLE_EQ(h.item(u"hlvTextBox"_s)->height(), c.window.height() * c.textBoxShare);
        EXPECT_DOUBLE_EQ(h.item(u"hlvPicture"_s)->height(), c.window.height() * 0.5);
        // Position and height are both taken from the window: at 768 the picture starts at 76.8
        // and is 384 high, so it ends at 460.8, past the 400 of the box.
        EXPECT_DOUBLE_EQ(h.item(u"hlvPicture"_s)->property("y").toReal(), c.window.height() * 0.1);
    }
}
