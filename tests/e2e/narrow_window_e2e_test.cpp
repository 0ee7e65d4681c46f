// Narrow windows, as a person narrows a desktop window down to 600 pixels:
// an issue opened from the list stands as a page of its own with a back arrow
// that leads back to the list (at 600 too, where the window is no longer
// narrow enough for the arrow's old rule but too narrow for two panes); and a
// dialog's rows, scrolled in a low window, pass under its title bar, never
// over it.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

QRectF narrowSceneRect(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The part of the item that is drawn: its scene rectangle cut by every
// ancestor that clips.
QRectF narrowDrawnPart(QQuickItem *item)
{
    QRectF drawn = narrowSceneRect(item);
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up->clip())
            drawn &= narrowSceneRect(up);
    return drawn;
}

class NarrowWindowE2eTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { profile.apply(); }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(NarrowWindowE2eTest, anIssueOpenedFromTheListHasABackArrowToTheList)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(GetParam(), 900);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    d.click(u"issueCardTap_DEMO-1"_s);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, u"DEMO-1"_s); }, 20000));
    // At 600 the issue is pushed over the list; once it stands alone, it shows its way back.
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"issueCard_DEMO-1"_s) == nullptr; }, 10000))
        << "the issue stands as a page of its own";
    d.saveScreenshot(u"issue_page_"_s + QString::number(GetParam()));
    ASSERT_NE(d.find(u"backButton"_s), nullptr) << "a page of its own has a way back";
    d.click(u"backButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"issueCard_DEMO-1"_s) != nullptr; }, 10000)) << "back on the list";
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowWindowE2eTest, ::testing::Values(560, 600),
                         [](const ::testing::TestParamInfo<int> &info) { return u"w%1"_s.arg(info.param).toStdString(); });

class NarrowWindowDialogE2eTest : public NarrowWindowE2eTest
{
};

TEST_P(NarrowWindowDialogE2eTest, quickActionRowsScrollUnderTheTitleBar)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(GetParam(), 420);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueListTitleTap"_s, 20000);
    d.click(u"issueListTitleTap"_s);
    d.waitFor(u"quickActionsSheet"_s, 10000);
    d.scrollIntoView(u"quickActionsPage_filters"_s);
    d.saveScreenshot(u"quick_actions_scrolled_"_s + QString::number(GetParam()));
    QQuickItem *title = d.waitFor(u"dialogTitle"_s, 5000);
    QQuickItem *divider = title->parentItem();
    ASSERT_NE(divider, nullptr);
    const qreal titleBottom = narrowSceneRect(divider->parentItem()).bottom();
    QQuickItem *sheet = d.find(u"quickActionsSheet"_s);
    int rows = 0;
    for (QQuickItem *row : sheet->childItems()) {
        const QRectF drawn = narrowDrawnPart(row);
        if (drawn.isEmpty())
            continue;
        ++rows;
        EXPECT_GE(drawn.top(), titleBottom - 0.5) << "a row is drawn over the title bar";
    }
    EXPECT_GT(rows, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowWindowDialogE2eTest, ::testing::Values(560, 600, 700),
                         [](const ::testing::TestParamInfo<int> &info) { return u"w%1"_s.arg(info.param).toStdString(); });

namespace {

// The shell's create button of the layout shown (the rail on a wide window, the bottom bar on a narrow one).
QString narrowCreateButton(E2eDriver &d) { return d.find(u"railCreate"_s) ? u"railCreate"_s : u"bottomBarCreate"_s; }

// Whether the item is drawn wholly inside the window.
bool narrowInsideWindow(QQuickItem *item)
{
    const QRectF window(QPointF(0, 0), item->window()->size());
    return window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(narrowSceneRect(item));
}

class NarrowWindowWidthE2eTest : public NarrowWindowE2eTest
{
};

} // namespace

// 600 and 700 pixels wide: the list's search field shows whole, the create
// dialog holds its Create button, the composer's "Add device specs" reads
// whole and a comment's menu opens inside the window.
TEST_P(NarrowWindowWidthE2eTest, dialogsMenusAndTheComposerStayInsideTheWindow)
{
    const QString w = QString::number(GetParam());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(GetParam(), 900);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    d.saveScreenshot(u"list_"_s + w);
    // The list's search field shows whole, in a pane beside the details too.
    QQuickItem *search = d.waitFor(u"issueListSearch"_s, 10000);
    EXPECT_GE(narrowDrawnPart(search).width() + 0.5, search->width()) << "the search field is cut";
    EXPECT_GE(search->width(), 150) << "room to type in";

    // From the project's page the form opens on its project and first type, with Create.
    openProjectByTaps(d, u"DEMO"_s);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    d.click(narrowCreateButton(d));
    QQuickItem *dialog = d.waitFor(u"createScreenHome"_s, 20000);
    d.waitFor(u"textInputField_summary"_s, 20000);
    QQuickItem *create = d.waitFor(u"appBarCreate"_s, 10000);
    d.saveScreenshot(u"create_"_s + w);
    EXPECT_TRUE(narrowSceneRect(dialog).adjusted(-0.5, -0.5, 0.5, 0.5).contains(narrowSceneRect(create)))
        << "the Create button stands inside the dialog";
    d.click(u"createCloseButton"_s);
    d.waitGone(u"createScreenHome"_s, 10000);

    openIssueByTaps(d, u"DEMO-2"_s);
    showIssueTab(d, 1);
    d.waitFor(u"comment_10401"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"softwareToolbarPage"_s) != nullptr; }, 15000));
    d.saveScreenshot(u"comments_"_s + w);
    QQuickItem *specs = d.waitFor(u"addDeviceSpecsButton"_s, 10000);
    // The page slides in: judge the composer once it stands in the window.
    d.waitUntil([&] { return narrowInsideWindow(specs); }, 5000);
    QQuickItem *specsText = specs->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(specsText, nullptr);
    EXPECT_GE(specs->width() + 0.5, specsText->implicitWidth()) << "\"Add device specs\" reads whole";
    // Nothing of it is cut off: it lies inside the composer's row and the window.
    QQuickItem *insertRow = specs->parentItem() ? specs->parentItem()->parentItem() : nullptr;
    ASSERT_NE(insertRow, nullptr);
    EXPECT_TRUE(narrowSceneRect(insertRow).adjusted(-0.5, -0.5, 0.5, 0.5).contains(narrowSceneRect(specs)));
    EXPECT_TRUE(narrowInsideWindow(specs));

    d.scrollIntoView(u"commentMenuButton"_s);
    d.click(u"commentMenuButton"_s);
    QQuickItem *menuEntry = d.waitFor(u"commentMenuDelete"_s, 5000);
    d.waitUntil([&] { return menuEntry->opacity() >= 1; }, 2000);
    d.saveScreenshot(u"comment_menu_"_s + w);
    EXPECT_TRUE(narrowInsideWindow(menuEntry)) << "the comment menu opens inside the window";
    d.pressKey(Qt::Key_Escape);
    d.waitGone(u"commentMenuDelete"_s, 5000);
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowWindowWidthE2eTest, ::testing::Values(600, 700),
                         [](const ::testing::TestParamInfo<int> &info) { return u"w%1"_s.arg(info.param).toStdString(); });

// 600 and 700 pixels wide and low: scrolled to its end, the list shows the last
// card's counts clear of the "N of N" pill.
TEST_P(NarrowWindowWidthE2eTest, theCountPillLeavesTheLastCardsCountsInSight)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(GetParam(), 520);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueListCounter"_s, 20000);
    d.scrollIntoView(u"issueCard_OPS-1"_s);
    QQuickItem *card = d.find(u"issueCard_OPS-1"_s);
    ASSERT_NE(card, nullptr);
    QQuickItem *comments = orvane::test::descendant(card, u"issueComments"_s);
    ASSERT_NE(comments, nullptr);
    QQuickItem *pill = d.find(u"issueListCounter"_s);
    ASSERT_NE(pill, nullptr);
    d.saveScreenshot(u"list_end_"_s + QString::number(GetParam()));
    EXPECT_FALSE(narrowSceneRect(comments).intersects(narrowSceneRect(pill))) << "the pill covers the counts";
    EXPECT_TRUE(narrowInsideWindow(comments));
}
