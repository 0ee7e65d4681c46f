// The app-wide navigator over its view: pages pushed as tasks that complete
// with the popped value, overlays above the pages, removing every page, and
// what happens to routes that go away without a value, and the Escape key.

#include "app/app_util/common_functions.h"
#include "app/window_manager/desktop_window_manager.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QString label(QQuickItem *page) { return page ? page->property("label").toString() : QString(); }

QQuickItem *currentPage(const NavigatorHarness &h)
{
    return h.root()->property("stack").value<QQuickItem *>()->property("currentItem").value<QQuickItem *>();
}

} // namespace

TEST(AppNavigator, aPushedPageCompletesWithThePoppedValue)
{
    NavigatorHarness h;
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    ASSERT_TRUE(h.navigator()->isAttached());
    EXPECT_FALSE(h.navigator()->canPop()) << "the first page stays";
    EXPECT_FALSE(h.navigator()->pop());

    Pending<QVariant> second(h.navigator()->push(testPage(u"TestPage.qml"_s), {{u"label"_s, u"second"_s}}));
    Pending<QVariant> third(h.navigator()->push(testPage(u"TestPage.qml"_s), {{u"label"_s, u"third"_s}}));
    EXPECT_EQ(h.navigator()->depth(), 2);
    EXPECT_EQ(label(currentPage(h)), u"third"_s);

    ASSERT_TRUE(h.navigator()->pop(u"from third"_s));
    ASSERT_TRUE(waitUntil([&] { return third.done(); }));
    EXPECT_EQ(third.value(), QVariant(u"from third"_s));
    EXPECT_FALSE(second.done());
    EXPECT_EQ(label(currentPage(h)), u"second"_s);

    const QVariantMap map{{u"result"_s, 204}};
    ASSERT_TRUE(h.navigator()->pop(map));
    ASSERT_TRUE(waitUntil([&] { return second.done(); }));
    EXPECT_EQ(second.value().toMap(), map);
    EXPECT_EQ(label(currentPage(h)), u"first"_s);
    EXPECT_EQ(h.navigator()->depth(), 0);
}

TEST(AppNavigator, theWayBackIsAPropertyThatFollowsAnOverlayShownOverTheFirstPage)
{
    // A page made for an overlay is built before its route is added: a
    // binding on the way back must hear of the route.
    NavigatorHarness h;
    const QMetaProperty way = h.navigator()->metaObject()->property(h.navigator()->metaObject()->indexOfProperty("canGoBack"));
    ASSERT_TRUE(way.isValid() && way.hasNotifySignal());
    EXPECT_FALSE(way.read(h.navigator()).toBool());
    int heard = 0;
    QObject listener;
    QObject::connect(h.navigator(), &AppNavigator::routesChanged, &listener, [&heard] { ++heard; });
    Pending<QVariant> overlay(h.navigator()->showOverlay(testPage(u"AnswerContent.qml"_s)));
    ASSERT_TRUE(h.waitForItem(u"answerContent"_s));
    EXPECT_GT(heard, 0);
    EXPECT_TRUE(way.read(h.navigator()).toBool());
}

TEST(AppNavigator, overlaysSitAbovePagesAndPopFirst)
{
    NavigatorHarness h;
    Pending<QVariant> page(h.navigator()->push(testPage(u"TestPage.qml"_s), {{u"label"_s, u"under"_s}}));
    Pending<QVariant> overlay(h.navigator()->showOverlay(testPage(u"AnswerContent.qml"_s), {{u"answer"_s, u"A"_s}, {u"width"_s, 300}}));
    ASSERT_TRUE(h.waitForItem(u"answerContent"_s));

    // A page pushed over an overlay hides it until that page goes.
    Pending<QVariant> above(h.navigator()->push(testPage(u"TestPage.qml"_s), {{u"label"_s, u"above"_s}}));
    EXPECT_TRUE(h.waitForNoItem(u"answerContent"_s));
    ASSERT_TRUE(h.navigator()->pop());
    ASSERT_TRUE(waitUntil([&] { return above.done(); }));
    EXPECT_FALSE(above.value().isValid());
    ASSERT_TRUE(h.waitForItem(u"answerContent"_s));

    h.click(h.item(u"answerButton"_s));
    ASSERT_TRUE(waitUntil([&] { return overlay.done(); }));
    EXPECT_EQ(overlay.value(), QVariant(u"A"_s));
    EXPECT_TRUE(h.waitForNoItem(u"answerContent"_s));
    EXPECT_FALSE(page.done());
    EXPECT_EQ(label(currentPage(h)), u"under"_s);

    // An object QML pops reaches C++ as a map, whatever route it leaves by.
    Pending<QVariant> picked(h.navigator()->showOverlay(
        testPage(u"AnswerContent.qml"_s), {{u"answer"_s, u"B"_s}, {u"answerAsObject"_s, true}, {u"width"_s, 300}}));
    ASSERT_TRUE(h.waitForItem(u"answerContent"_s));
    h.click(h.item(u"answerButton"_s));
    ASSERT_TRUE(waitUntil([&] { return picked.done(); }));
    ASSERT_EQ(picked.value().typeId(), QMetaType::QVariantMap) << picked.value().typeName();
    const QVariantMap answer = picked.value().toMap();
    EXPECT_EQ(answer.value(u"answer"_s), QVariant(u"B"_s));
    const QVariantList list = answer.value(u"list"_s).toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).toMap().value(u"n"_s).toInt(), 2);
}

TEST(AppNavigator, pushAndRemoveAllCompletesEveryEarlierRouteAndBecomesTheFirstPage)
{
    NavigatorHarness h;
    Pending<QVariant> a(h.navigator()->push(testPage(u"TestPage.qml"_s), {{u"label"_s, u"a"_s}}));
    Pending<QVariant> overlay(h.navigator()->showOverlay(testPage(u"AnswerContent.qml"_s)));
    int finished = 0;
    NavigatorRoute *only = h.navigator()->pushAndRemoveAllRoute(testPage(u"TestPage.qml"_s), {{u"label"_s, u"only"_s}});
    ASSERT_NE(only, nullptr);
    QObject::connect(only, &NavigatorRoute::finished, [&] { ++finished; });

    ASSERT_TRUE(waitUntil([&] { return a.done() && overlay.done(); }));
    EXPECT_FALSE(a.value().isValid());
    EXPECT_FALSE(overlay.value().isValid());
    EXPECT_TRUE(h.waitForNoItem(u"answerContent"_s));
    ASSERT_TRUE(waitUntil([&] { return label(currentPage(h)) == u"only"_s; }));
    EXPECT_EQ(h.root()->property("stack").value<QQuickItem *>()->property("depth").toInt(), 1);
    EXPECT_FALSE(h.navigator()->canPop()) << "nothing is left below the new page";
    EXPECT_FALSE(h.navigator()->pop());
    EXPECT_EQ(finished, 0);
}

TEST(AppNavigator, routesThatCannotBeShownCompleteAtOnceWithNothing)
{
    NavigatorHarness h;
    EXPECT_EQ(h.navigator()->pushRoute(testPage(u"NoSuchPage.qml"_s)), nullptr);
    Pending<QVariant> missing(h.navigator()->push(testPage(u"NoSuchPage.qml"_s)));
    EXPECT_TRUE(missing.done());
    EXPECT_FALSE(missing.value().isValid());
    EXPECT_EQ(h.navigator()->depth(), 0);

    // A middle page cannot be popped out from under the one above it.
    NavigatorRoute *middle = h.navigator()->pushRoute(testPage(u"TestPage.qml"_s), {{u"label"_s, u"middle"_s}});
    h.navigator()->pushRoute(testPage(u"TestPage.qml"_s), {{u"label"_s, u"top"_s}});
    EXPECT_FALSE(h.navigator()->popRoute(middle));
    EXPECT_EQ(h.navigator()->depth(), 2);
}

TEST(AppNavigator, withoutAViewNothingIsShownAndTheViewGoingAwayEndsEveryRoute)
{
    Pending<QVariant> early(AppNavigator::instance()->push(testPage(u"TestPage.qml"_s)));
    EXPECT_TRUE(early.done()) << "no navigator is attached yet";

    auto h = std::make_unique<NavigatorHarness>();
    Pending<QVariant> page(h->navigator()->push(testPage(u"TestPage.qml"_s)));
    Pending<QVariant> overlay(h->navigator()->showOverlay(testPage(u"AnswerContent.qml"_s)));
    h.reset();
    ASSERT_TRUE(waitUntil([&] { return page.done() && overlay.done(); }));
    EXPECT_FALSE(AppNavigator::instance()->isAttached());
    EXPECT_EQ(AppNavigator::instance()->depth(), 0);
}

TEST(AppNavigator, escapeClosesTheTopOverlayElseThePageButNeverTheFirst)
{
    enum Top { Page, Dialog, Indicator };
    struct Case {
        const char *name;
        Top top;
        const char *focus; // objectName on the pushed page, or "" for none
        bool pageTakesEscape;
        bool overlayLeft, pageLeft;
    };
    const Case cases[] = {
        {"a page with its field focused", Page, "pageField", false, false, true},
        {"a page with nothing focused", Page, "", false, false, true},
        {"a field that takes Escape itself", Page, "pageField", true, false, false},
        {"inside an embedded pane", Page, "paneField", false, false, false},
        {"a dialog over the page", Dialog, "pageField", true, true, false},
        {"the loading indicator", Indicator, "pageField", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NavigatorHarness h;
        // The first page: Escape leaves it where it is.
        h.view->requestActivate();
        QTest::keyClick(h.view.get(), Qt::Key_Escape);
        EXPECT_EQ(label(currentPage(h)), u"first"_s);

        Pending<QVariant> page(h.navigator()->push(testPage(u"EscapePage.qml"_s), {{u"takesEscape"_s, c.pageTakesEscape}}));
        ASSERT_TRUE(h.waitForItem(u"pageField"_s));
        ASSERT_TRUE(h.waitIdle());
        QPointer<QQuickItem> pageItem(h.item(u"escapePage"_s));
        if (*c.focus)
            h.item(QString::fromLatin1(c.focus))->forceActiveFocus();
        NavigatorRoute *overlay = nullptr;
        if (c.top == Dialog)
            overlay = CommonFunctions::alertDialog(u"Title"_s, u"Message"_s, {});
        else if (c.top == Indicator)
            overlay = CommonFunctions::showTransparentLoadingIndicator();
        QPointer<NavigatorRoute> overlayRoute(overlay);
        QVariant overlayValue = u"open"_s;
        if (overlay)
            QObject::connect(overlay, &NavigatorRoute::finished, [&](const QVariant &v) { overlayValue = v; });

        QTest::keyClick(h.view.get(), Qt::Key_Escape);
        spin(50);
        ASSERT_TRUE(h.waitIdle());
        if (overlay) {
            EXPECT_EQ(!overlayRoute || overlayRoute->isCompleted(), c.overlayLeft);
            if (c.overlayLeft) {
                EXPECT_FALSE(overlayValue.isValid()) << "closed as by its cancel";
            }
        }
        EXPECT_EQ(page.done(), c.pageLeft);
        if (c.pageLeft) {
            EXPECT_FALSE(page.value().isValid());
        }
        if (pageItem) {
            EXPECT_EQ(pageItem->property("escapesTaken").toInt(), c.pageTakesEscape && c.top == Page ? 1 : 0)
                << "a page under a dialog does not see the key";
        }
        if (overlayRoute && !overlayRoute->isCompleted())
            h.navigator()->popRoute(overlayRoute);
    }
}

// Every way out the user takes goes through one rule: a page holding unsaved
// input asks with the discard dialog, "cancel" (or Escape on the dialog) keeps
// the page and its input, "ok" drops the input and closes it; with nothing
// unsaved it closes at once. Either way the route completes with the page's
// closeValue, for a pushed page as for a dialog's content.
TEST(AppNavigator, everyWayOutAsksBeforeUnsavedInputIsDropped)
{
    enum Shape { PushedPage, Dialog, Screen };
    enum Way { EscapeKey, CloseButton, Barrier, BackCall };
    struct Case {
        const char *name;
        Shape shape;
        Way way;
    };
    const Case cases[] = {
        {"Escape on a pushed page", PushedPage, EscapeKey},
        {"a back button of a pushed page", PushedPage, BackCall},
        {"Escape on a dialog", Dialog, EscapeKey},
        {"the dialog's close button", Dialog, CloseButton},
        {"the dialog's barrier", Dialog, Barrier},
        {"Escape on a whole screen in a dialog", Screen, EscapeKey},
        {"the barrier of a dismissible screen", Screen, Barrier},
    };
    for (const Case &c : cases) {
        for (const bool unsaved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (unsaved ? ", input unsaved" : ", nothing unsaved"));
            NavigatorHarness h;
            h.view->requestActivate();
            const QVariantMap properties{{u"typed"_s, u"half a summary"_s}, {u"unsaved"_s, unsaved}};
            std::optional<Pending<QVariant>> closed;
            if (c.shape == PushedPage) {
                closed.emplace(h.navigator()->push(testPage(u"InputPage.qml"_s), properties));
            } else if (c.shape == Dialog) {
                closed.emplace(CommonFunctions::showDialogOrBottomsheet(testPage(u"InputPage.qml"_s), properties,
                                                                        u"Form"_s, CommonFunctions::DialogOptions{}));
            } else {
                CommonFunctions::ScreenOptions options;
                options.barrierDismissible = true;
                closed.emplace(CommonFunctions::openScreen(testPage(u"InputPage.qml"_s), properties, options));
            }
            ASSERT_TRUE(h.waitForItem(u"inputField"_s));
            ASSERT_TRUE(h.waitIdle());
            QPointer<QQuickItem> page(h.item(u"inputPage"_s));
            auto wayOut = [&] {
                switch (c.way) {
                case EscapeKey:
                    QTest::keyClick(h.view.get(), Qt::Key_Escape);
                    break;
                case CloseButton:
                    h.click(h.item(u"dialogClose"_s));
                    break;
                case Barrier:
                    h.clickAt(QPoint(5, 5));
                    break;
                case BackCall:
                    h.navigator()->requestClose(page);
                    break;
                }
                spin(50);
            };

            wayOut();
            if (!unsaved) {
                ASSERT_TRUE(waitUntil([&] { return closed->done(); }));
                EXPECT_EQ(closed->value(), QVariant(u"handed back"_s));
                EXPECT_FALSE(h.item(u"editDiscardDialog"_s)) << "nothing to ask about";
                continue;
            }
            // Asked; "cancel" keeps the page and what was typed.
            ASSERT_TRUE(h.waitForItem(u"editDiscardMessage"_s));
            EXPECT_EQ(h.item(u"editDiscardMessage"_s)->property("text").toString(), u"Discard all changes?"_s);
            h.click(h.item(u"editDiscardCancel"_s));
            ASSERT_TRUE(h.waitForNoItem(u"editDiscardDialog"_s));
            spin(50);
            ASSERT_FALSE(closed->done());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->property("typed").toString(), u"half a summary"_s);
            EXPECT_EQ(page->property("discards").toInt(), 0);

            // Asked again; Escape on the dialog is its cancel.
            wayOut();
            ASSERT_TRUE(h.waitForItem(u"editDiscardDialog"_s));
            QTest::keyClick(h.view.get(), Qt::Key_Escape);
            ASSERT_TRUE(h.waitForNoItem(u"editDiscardDialog"_s));
            spin(50);
            ASSERT_FALSE(closed->done());

            // "ok" drops the input and closes the page with its value.
            wayOut();
            ASSERT_TRUE(h.waitForItem(u"editDiscardOk"_s));
            h.click(h.item(u"editDiscardOk"_s));
            ASSERT_TRUE(waitUntil([&] { return closed->done(); }));
            EXPECT_EQ(closed->value(), QVariant(u"handed back"_s));
            if (page) {
                EXPECT_EQ(page->property("discards").toInt(), 1);
            }
            EXPECT_FALSE(h.navigator()->holdsChanges());
        }
    }
}

// A dialog that cannot be dismissed (the loading indicator, a choice the user
// must make) has no way out but its own actions.
TEST(AppNavigator, aDialogThatBlocksEscapeHasNoOtherWayOut)
{
    NavigatorHarness h;
    h.view->requestActivate();
    QPointer<NavigatorRoute> indicator(CommonFunctions::showTransparentLoadingIndicator());
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(h.navigator()->requestClose(indicator));
    QTest::keyClick(h.view.get(), Qt::Key_Escape);
    spin(50);
    EXPECT_TRUE(indicator && !indicator->isCompleted());
    h.navigator()->popRoute(indicator);
}

// Closing the main window while a page holds unsaved input asks with the same
// dialog: "cancel" keeps the window and the page; with nothing unsaved, and
// once the user discards, the close path runs.
TEST(AppNavigator, closingTheWindowAsksWhileAPageHoldsUnsavedInput)
{
    NavigatorHarness h;
    window_manager::DesktopWindowManager::resetCloseState();
    Pending<QVariant> page(h.navigator()->push(testPage(u"InputPage.qml"_s), {{u"unsaved"_s, true}}));
    ASSERT_TRUE(h.waitForItem(u"inputField"_s));
    ASSERT_TRUE(h.waitIdle());

    window_manager::DesktopWindowManager::askThenClose();
    ASSERT_TRUE(h.waitForItem(u"editDiscardDialog"_s));
    window_manager::DesktopWindowManager::askThenClose(); // asked once
    EXPECT_FALSE(window_manager::DesktopWindowManager::isClosing());
    h.click(h.item(u"editDiscardCancel"_s));
    ASSERT_TRUE(h.waitForNoItem(u"editDiscardDialog"_s));
    spin(50);
    EXPECT_FALSE(window_manager::DesktopWindowManager::isClosing()) << "cancel keeps the window";
    EXPECT_FALSE(page.done());

    window_manager::DesktopWindowManager::askThenClose();
    ASSERT_TRUE(h.waitForItem(u"editDiscardOk"_s));
    h.click(h.item(u"editDiscardOk"_s));
    ASSERT_TRUE(waitUntil([] { return window_manager::DesktopWindowManager::isClosing(); }));
    window_manager::DesktopWindowManager::resetCloseState();
}

// Signing out, switching the account or picking another issue beside a pane
// asks the same question first: "cancel" keeps every page and its input; "ok"
// has the pages drop it and the step goes on; nothing unsaved asks nothing.
TEST(AppNavigator, aStepThatDropsInputAsksFirst)
{
    NavigatorHarness h;
    Pending<QVariant> held(h.navigator()->push(testPage(u"InputPage.qml"_s), {{u"unsaved"_s, true}}));
    ASSERT_TRUE(h.waitForItem(u"inputField"_s));
    ASSERT_TRUE(h.waitIdle());
    QPointer<QQuickItem> page(h.item(u"inputPage"_s));

    for (const bool onePage : {false, true}) {
        SCOPED_TRACE(onePage ? "the input of one page" : "the input of every page");
        const QPointer<QQuickItem> asked = onePage ? page : QPointer<QQuickItem>();
        Pending<bool> cancelled(AppNavigator::askToDiscard(asked));
        ASSERT_TRUE(h.waitForItem(u"editDiscardDialog"_s));
        Pending<bool> again(AppNavigator::askToDiscard(asked));
        ASSERT_TRUE(again.done());
        EXPECT_FALSE(again.value()) << "one question at a time";
        h.click(h.item(u"editDiscardCancel"_s));
        ASSERT_TRUE(waitUntil([&] { return cancelled.done(); }));
        EXPECT_FALSE(cancelled.value());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->property("discards").toInt(), onePage ? 1 : 0);

        Pending<bool> discarded(AppNavigator::askToDiscard(asked));
        ASSERT_TRUE(h.waitForItem(u"editDiscardOk"_s));
        h.click(h.item(u"editDiscardOk"_s));
        ASSERT_TRUE(waitUntil([&] { return discarded.done(); }));
        EXPECT_TRUE(discarded.value());
        ASSERT_TRUE(page) << "the page stays; the step that asked goes on";
        EXPECT_EQ(page->property("discards").toInt(), onePage ? 2 : 1);
        ASSERT_TRUE(h.waitForNoItem(u"editDiscardDialog"_s));
    }

    page->setProperty("unsaved", false);
    for (const QPointer<QQuickItem> &asked : {QPointer<QQuickItem>(), page}) {
        Pending<bool> free(AppNavigator::askToDiscard(asked));
        ASSERT_TRUE(free.done());
        EXPECT_TRUE(free.value());
        EXPECT_FALSE(h.item(u"editDiscardDialog"_s));
    }
}
