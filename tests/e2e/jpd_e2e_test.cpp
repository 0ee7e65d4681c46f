// The Product Discovery board of the Cloud demo site: opened on the home tab
// as the project list opens it, loaded by its own bloc from the site, drawn as
// the wide table (flat and grouped) and as the narrow cards (flat and
// grouped), stored as the home page, and left through the back arrow (for the
// project list once its area registers it; the home tab's list until then).

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kJpdProject = 10100;

class JpdBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    // Signs in and opens the demo project from its row of the project list,
    // which shows it on the home tab.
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

    QQuickItem *screen() { return qobject_cast<QQuickItem *>(app.driver().find(u"jiraProductDiscoveryScreen"_s)); }
    jpd_screen::JpdScreenController *controller()
    {
        auto *s = screen();
        return s ? qvariant_cast<jpd_screen::JpdScreenController *>(s->property("controller")) : nullptr;
    }
    jpd_screen::JiraProductDiscoveryBloc *bloc() { return controller() ? controller()->bloc() : nullptr; }

    // Groups the board by the field from the "Group by" chip (a side panel on
    // a wide window, a bottom sheet on a narrow one): the field searched for
    // by `search`, its row tapped, and the panel closed again.
    void groupBy(const QString &fieldKey, const QString &search)
    {
        E2eDriver &d = app.driver();
        QString chip;
        const QVariantList chips = controller()->chips();
        for (int i = 0; i < chips.size(); ++i)
            if (chips.at(i).toMap().value(u"label"_s).toString().startsWith(u"Group by"_s))
                chip = u"jpdChip_"_s + QString::number(i);
        ASSERT_FALSE(chip.isEmpty()) << "no Group by chip";
        d.click(chip);
        d.waitFor(u"jpdGroupBySheetBody"_s, 5000);
        d.typeText(u"jpdGroupBySearch"_s, search);
        const QString row = u"jpdGroupByRow_"_s + fieldKey;
        d.waitFor(row, 5000);
        d.click(row);
        ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && controller()->grouped(); }, 10000));
        if (d.find(u"jpdGroupBySheetBody"_s)) {
            if (d.find(u"jpdSidePanelClose"_s))
                d.click(u"jpdSidePanelClose"_s);
            else
                d.pressKey(Qt::Key_Escape);
        }
        ASSERT_TRUE(d.waitGone(u"jpdGroupBySheetBody"_s, 5000));
        // The rows have settled once the first group's header keeps its place.
        d.centreOf(u"jpdGroupHeader"_s);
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

TEST_F(JpdBoardTest, theWideTableShowsTheDemoIdeasFlatAndGrouped)
{
    openBoard(QSize(1280, 720));
    E2eDriver &d = app.driver();
    EXPECT_TRUE(controller()->wide());
    EXPECT_GE(requestsTo(u"/rest/polaris/issues/search"_s), 1);
    EXPECT_GE(requestsTo(u"/gateway/api/graphql"_s), 1);
    d.waitFor(u"jpdFlatTable"_s, 10000);
    d.waitFor(u"jpdCell_IDEA-1_summary"_s, 10000);
    EXPECT_TRUE(d.find(u"jpdColumnTitle_summary"_s));
    EXPECT_EQ(controller()->wideTitle(), QString::fromUtf8("\xF0\x9F\x93\x8B All ideas"));
    EXPECT_TRUE(d.find(u"jpdChip_0"_s));
    EXPECT_TRUE(d.find(u"jpdSearchBox"_s));
    d.saveScreenshot(u"jpd_wide_flat"_s);

    // The project became the home page: a restart opens it again.
    const auto stored = local_data::SharedPreferenceWrapper::getHomePageSelection();
    EXPECT_EQ(stored.homePageSelection, u"SingleProject"_s);
    EXPECT_EQ(stored.projectTypeKey, u"product_discovery"_s);
    EXPECT_EQ(stored.projectId, kJpdProject);

    groupBy(u"customfield_10101"_s, u"road"_s);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(controller()->grouped());
    d.waitFor(u"jpdGroupedTable"_s, 10000);
    EXPECT_TRUE(d.find(u"jpdGroupHeader"_s));
    d.saveScreenshot(u"jpd_wide_grouped"_s);

    // Searching narrows the board to the matching ideas.
    const int before = controller()->groups()->count() > 0 ? controller()->cards()->count() : 0;
    d.typeText(u"jpdSearchBox"_s, u"offline"_s);
    ASSERT_TRUE(d.waitUntil([&] { return bloc()->searchText() == u"offline"_s; }, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return bloc()->board().searchedCards.size() == 1; }, 5000)) << before;
}

TEST_F(JpdBoardTest, theNarrowListShowsCardsAndGroupsAndTheBackArrowLeaves)
{
    openBoard(QSize(420, 860));
    E2eDriver &d = app.driver();
    EXPECT_FALSE(controller()->wide());
    d.waitFor(u"jpdList"_s, 10000);
    d.waitFor(u"jpdCard_IDEA-1"_s, 10000);
    // The counter names the lowest card that begins inside the list, of all cards.
    const int cards = controller()->cards()->count();
    ASSERT_GT(cards, 3);
    ASSERT_TRUE(d.waitUntil([&] { return controller()->lastVisibleIndex() > 0; }, 5000));
    const int shown = controller()->lastVisibleIndex() + 1;
    EXPECT_LT(shown, cards);
    EXPECT_EQ(controller()->counterText(), u"%1 of %2"_s.arg(shown).arg(cards));
    EXPECT_TRUE(d.find(u"jpdPositionCounter"_s));
    d.saveScreenshot(u"jpd_narrow_cards"_s);
    // The wheel turned down to the list's end: the counter names the last card.
    ASSERT_TRUE(d.waitUntil([&] {
        if (controller()->counterText() == u"%1 of %1"_s.arg(cards))
            return true;
        d.wheel(u"jpdList"_s, 2);
        return false;
    }, 10000)) << controller()->counterText().toStdString();

    groupBy(u"customfield_10101"_s, u"road"_s);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(controller()->grouped());
    d.waitFor(u"jpdGroupHeader"_s, 10000);
    EXPECT_TRUE(controller()->counterText().endsWith(u" of "_s + QString::number(controller()->groups()->count())));
    d.saveScreenshot(u"jpd_narrow_grouped"_s);

    QPointer<jpd_screen::JiraProductDiscoveryBloc> used = bloc();
    d.click(u"jpdBackButton"_s);
    ASSERT_TRUE(d.waitGone(u"jiraProductDiscoveryScreen"_s, 10000));
    EXPECT_TRUE(!used || used->isClosed());
    d.waitFor(u"homeScreen"_s, 5000);
    d.saveScreenshot(u"jpd_left"_s);
}
