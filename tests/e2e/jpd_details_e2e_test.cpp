// The idea details panel on the Cloud demo site's Product Discovery board:
// opened from a card on a wide window (550 wide beside the board, with the
// close button) and on a narrow one (the whole window, with the back arrow),
// loaded from the site, and its overview, comments, insights, delivery and
// history tabs drawn from that load.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include "app/screens/jira_product_discovery_screen/bloc/issue_details_bloc/issue_details_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class JpdDetailsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    void openBoard(QSize window)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
        app.start();
        app.view()->resize(window);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        openProjectByTaps(d, u"IDEA"_s);
        d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
        ASSERT_TRUE(d.waitUntil([&] { return controller() && controller()->loaded(); }, 20000));
    }

    jpd_screen::JpdScreenController *controller()
    {
        auto *s = app.driver().find(u"jiraProductDiscoveryScreen"_s);
        return s ? qvariant_cast<jpd_screen::JpdScreenController *>(s->property("controller")) : nullptr;
    }
    jpd_screen::JpdIssueDetails *details() { return jpd_screen::JpdIssueDetails::of(controller()->bloc()); }

    // A click at the centre of an item found inside another one.
    void clickInside(const QString &outer, const QString &inner)
    {
        QQuickItem *box = app.driver().waitFor(outer, 10000);
        auto *item = box->findChild<QQuickItem *>(inner);
        ASSERT_TRUE(item && item->isVisible()) << inner.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, centre.toPoint());
    }

    // A click at a point of an item (its top-left corner plus `at`).
    void clickAt(QQuickItem *item, QPointF at)
    {
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }

    void waitLoaded()
    {
        ASSERT_TRUE(app.driver().waitUntil([&] { return details()->isOpen() && !details()->isLoading(); }, 15000));
        // The rows have settled once the panel keeps its place.
        app.driver().centreOf(u"jpdIdeaDetailsPanel"_s);
    }

    void showTab(int index, const QString &content)
    {
        app.driver().click(u"jpdIdeaDetailsTab_"_s + QString::number(index));
        app.driver().waitFor(content, 5000);
        app.driver().centreOf(content);
    }

    int requestsTo(const QString &path) const
    {
        int n = 0;
        for (const auto &r : cloud.jira().requests())
            n += r.path == path;
        return n;
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(JpdDetailsTest, aWideWindowShowsThePanelBesideTheBoardWithItsTabs)
{
    openBoard(QSize(1280, 720));
    E2eDriver &d = app.driver();
    d.waitFor(u"jpdCell_IDEA-1_summary"_s, 10000);
    clickInside(u"jpdCell_IDEA-1_summary"_s, u"jpdOpenDetailsButton"_s);
    d.waitFor(u"jpdIdeaDetailsPanel"_s, 10000);
    waitLoaded();

    auto *panel = d.find(u"jpdIdeaDetailsPanel"_s);
    EXPECT_EQ(panel->width(), 550);
    EXPECT_TRUE(d.find(u"jpdIdeaDetailsClose"_s));
    EXPECT_FALSE(d.find(u"jpdIdeaDetailsBack"_s));
    EXPECT_EQ(d.text(u"jpdIdeaDetailsKey"_s), u"IDEA-1"_s);
    // The summary line is the tapped card's summary.
    EXPECT_EQ(d.text(u"jpdIdeaDetailsSummary"_s), u"Offline mode for the desktop app"_s);
    // The signed-in account is among the watchers: the eye is lit.
    EXPECT_EQ(d.text(u"jpdIdeaDetailsWatchers"_s), u"2"_s);
    EXPECT_TRUE(details()->watched());
    // The description as drawn, and the three sections.
    d.waitFor(u"jpdAdfHeading"_s, 5000);
    EXPECT_TRUE(d.find(u"jpdAdfList"_s));
    EXPECT_TRUE(d.find(u"jpdAdfPanel"_s));
    EXPECT_TRUE(d.find(u"jpdAdfQuote"_s));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"jpdAdfInlineCardText"_s) != nullptr; }, 10000));
    EXPECT_EQ(d.text(u"jpdAdfInlineCardText"_s), u"IDEA-7: Saved filters shared across views"_s);
    EXPECT_TRUE(d.find(u"jpdDetailsPinnedFields"_s));
    EXPECT_TRUE(d.find(u"jpdDetailsFieldsInThisView"_s));
    EXPECT_TRUE(d.find(u"jpdDetailsAvailableFields"_s));
    d.saveScreenshot(u"jpd_details_overview_wide"_s);

    // One load of five requests for the opening; the board stays beside it.
    EXPECT_EQ(requestsTo(u"/rest/polaris/issues/get"_s), 1);
    EXPECT_EQ(requestsTo(u"/rest/gira/1/"_s), 1);
    EXPECT_EQ(requestsTo(u"/rest/api/3/issue/IDEA-1/watchers"_s), 1);
    EXPECT_EQ(requestsTo(u"/rest/api/3/issue/IDEA-7"_s), 1);
    EXPECT_TRUE(d.find(u"jpdFlatTable"_s));

    showTab(1, u"jpdIdeaDetailsComments"_s);
    ASSERT_TRUE(d.find(u"jpdCommentWidget"_s));
    EXPECT_EQ(d.text(u"jpdCommentDate"_s), u"21 November 2026"_s); // the newest first
    d.saveScreenshot(u"jpd_details_comments"_s);

    showTab(2, u"jpdIdeaDetailsInsights"_s);
    d.saveScreenshot(u"jpd_details_insights"_s);

    showTab(3, u"jpdIdeaDetailsDelivery"_s);
    ASSERT_TRUE(d.find(u"jpdDeliveryTicketWidget"_s));
    EXPECT_EQ(d.text(u"jpdDeliveryTicketKey"_s), u"DEV-50"_s);
    EXPECT_TRUE(d.find(u"jpdIdeaDetailsDeliveryBar"_s));
    d.saveScreenshot(u"jpd_details_delivery"_s);

    showTab(4, u"jpdIdeaDetailsHistory"_s);
    d.saveScreenshot(u"jpd_details_history"_s);

    // No tab changes what was loaded, and the same idea again sends nothing.
    EXPECT_EQ(requestsTo(u"/rest/polaris/issues/get"_s), 1);
    clickInside(u"jpdCell_IDEA-1_summary"_s, u"jpdOpenDetailsButton"_s);
    EXPECT_TRUE(d.find(u"jpdIdeaDetailsPanel"_s)) << "the panel stays on the idea";

    // Another idea's details are read: by the time they show, a second read
    // of the first idea would have gone before them.
    d.click(u"jpdIdeaDetailsClose"_s);
    ASSERT_TRUE(d.waitGone(u"jpdIdeaDetailsPanel"_s, 5000));
    clickInside(u"jpdCell_IDEA-2_summary"_s, u"jpdOpenDetailsButton"_s);
    d.waitFor(u"jpdIdeaDetailsPanel"_s, 10000);
    waitLoaded();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(requestsTo(u"/rest/polaris/issues/get"_s), 2) << "one read for each idea";

    d.click(u"jpdIdeaDetailsClose"_s);
    ASSERT_TRUE(d.waitGone(u"jpdIdeaDetailsPanel"_s, 5000));
    EXPECT_FALSE(controller()->bloc()->isIdeaDetailsOpen());
}

TEST_F(JpdDetailsTest, aNarrowWindowShowsThePanelOverTheWholeWindow)
{
    openBoard(QSize(420, 860));
    E2eDriver &d = app.driver();
    QQuickItem *card = d.waitFor(u"jpdCard_IDEA-1"_s, 10000);
    // A tap on the card's margin, where no field view takes it.
    auto *box = card->findChild<QQuickItem *>(u"jpdCardBox"_s);
    ASSERT_TRUE(box);
    clickAt(box, QPointF(8, 6));
    d.waitFor(u"jpdIdeaDetailsPanel"_s, 10000);
    waitLoaded();
    EXPECT_EQ(d.find(u"jpdIdeaDetailsPanel"_s)->width(), 420);
    EXPECT_TRUE(d.find(u"jpdIdeaDetailsBack"_s));
    EXPECT_FALSE(d.find(u"jpdIdeaDetailsClose"_s));
    d.waitFor(u"jpdAdfHeading"_s, 5000);
    d.saveScreenshot(u"jpd_details_overview_narrow"_s);

    d.click(u"jpdIdeaDetailsBack"_s);
    ASSERT_TRUE(d.waitGone(u"jpdIdeaDetailsPanel"_s, 5000));
    d.waitFor(u"jpdList"_s, 5000);
}
