// The view picker, the project menu and the four sheets of the Product
// Discovery board of the Cloud demo site: reached from the board's app bar
// and header chips as a person reaches them, on a wide window (side panels)
// and on a narrow one (the bottom sheet), with the view updates the site
// receives.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_side_panels.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class RecordingClipboard : public ClipboardWriter
{
public:
    QStringList texts;
    bool setText(const QString &text) override
    {
        texts << text;
        return true;
    }
};

class JpdSheetsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    void TearDown() override { ClipboardWriter::install(nullptr); }

    void openBoard(QSize window)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
        app.start();
        app.view()->resize(window);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        openProjectByTaps(d, u"IDEA"_s);
        d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
        ASSERT_TRUE(d.waitUntil([&] { return controller() && controller()->loaded() && controller()->projectLoaded(); }, 20000));
        d.waitFor(u"jpdViewPickerButton"_s, 10000);
    }

    QQuickItem *screen() { return qobject_cast<QQuickItem *>(app.driver().find(u"jiraProductDiscoveryScreen"_s)); }
    jpd_screen::JpdScreenController *controller()
    {
        auto *s = screen();
        return s ? qvariant_cast<jpd_screen::JpdScreenController *>(s->property("controller")) : nullptr;
    }
    jpd_screen::JiraProductDiscoveryBloc *bloc() { return controller() ? controller()->bloc() : nullptr; }

    // The header chip with that label.
    QString chip(const QString &label)
    {
        const QVariantList chips = controller()->chips();
        for (int i = 0; i < chips.size(); ++i)
            if (chips.at(i).toMap().value(u"label"_s).toString().startsWith(label))
                return u"jpdChip_"_s + QString::number(i);
        ADD_FAILURE() << "no chip " << label.toStdString();
        return QString();
    }

    int viewUpdates() const
    {
        int n = 0;
        for (const auto &r : cloud.jira().requests())
            n += r.path == u"/gateway/api/graphql" && r.body.contains("jira_polaris_UpdateView");
        return n;
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(JpdSheetsE2eTest, theWidePickerAndTheFourSidePanelsWorkOnTheDemoProject)
{
    openBoard(QSize(1280, 720));
    E2eDriver &d = app.driver();

    // The view picker: the views by rank, the section folds open; a view inside it becomes current.
    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewPicker"_s, 10000);
    d.waitFor(u"jpdViewRow_All ideas"_s, 5000);
    EXPECT_TRUE(d.find(u"jpdViewRow_Planning"_s));
    EXPECT_FALSE(d.find(u"jpdViewRow_Idea View"_s));
    d.click(u"jpdViewRow_Planning"_s);
    d.waitFor(u"jpdViewChild_Quarter plan"_s, 5000);
    d.waitFor(u"jpdCreateAView"_s, 5000);
    d.saveScreenshot(u"jpd_view_picker"_s);
    d.click(u"jpdViewRow_All ideas"_s);
    ASSERT_TRUE(d.waitGone(u"jpdViewPicker"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded(); }, 5000));

    // Fields: switch Platform on; the view saves itself.
    d.click(chip(u"Fields"_s));
    d.waitFor(u"jpdSidePanel"_s, 5000);
    d.waitFor(u"jpdFieldsSheetBody"_s, 5000);
    auto *panels = bloc()->panels();
    EXPECT_EQ(panels->kindName(), u"fields"_s);
    auto *panel = d.find(u"jpdSidePanel"_s);
    EXPECT_EQ(panel->x() + panel->width(), screen()->width());
    EXPECT_EQ(panel->width(), 300);
    const int before = viewUpdates();
    d.saveScreenshot(u"jpd_fields_panel"_s);
    d.typeText(u"jpdFieldsSearch"_s, u"plat"_s);
    d.waitFor(u"jpdFieldsAvailableRow_customfield_10104"_s, 5000);
    d.click(u"jpdFieldSwitch_customfield_10104"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        const auto &f = bloc()->board().viewFields;
        return !f.isEmpty() && f.last()->key == u"customfield_10104"_s;
    }, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return viewUpdates() > before; }, 5000));

    // Group by: opening it closes the fields panel.
    d.click(chip(u"Group by"_s));
    d.waitFor(u"jpdGroupBySheetBody"_s, 5000);
    EXPECT_FALSE(d.find(u"jpdFieldsSheetBody"_s));
    d.typeText(u"jpdGroupBySearch"_s, u"road"_s);
    d.waitFor(u"jpdGroupByRow_customfield_10101"_s, 5000);
    d.click(u"jpdGroupByRow_customfield_10101"_s);
    ASSERT_TRUE(d.waitUntil([&] { return controller()->grouped(); }, 5000));
    d.waitFor(u"jpdGroupByChosen"_s, 5000);
    d.saveScreenshot(u"jpd_group_by_panel"_s);

    // Sort: add Effort, flip it.
    d.click(chip(u"Sort"_s));
    d.waitFor(u"jpdSortSheetBody"_s, 5000);
    d.click(u"jpdSortClearAll"_s);
    ASSERT_TRUE(d.waitUntil([&] { return bloc()->board().sortingFields.isEmpty(); }, 5000));
    d.typeText(u"jpdSortSearch"_s, u"eff"_s);
    d.waitFor(u"jpdSortRow_customfield_10103"_s, 5000);
    d.click(u"jpdSortRow_customfield_10103"_s);
    d.waitFor(u"jpdSorterDirection_customfield_10103"_s, 5000);
    d.click(u"jpdSorterDirection_customfield_10103"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        const auto &s = bloc()->board().sortingFields;
        return s.size() == 1 && !s.first()->isAscending.value_or(true);
    }, 5000));
    d.saveScreenshot(u"jpd_sort_panel"_s);

    // Filter: tick Now on Roadmap, Done.
    d.click(chip(u"Filter"_s));
    d.waitFor(u"jpdFilterSheetBody"_s, 5000);
    d.typeText(u"jpdFilterSearch"_s, u"plat"_s);
    d.waitFor(u"jpdFilterField_customfield_10104"_s, 5000);
    d.click(u"jpdFilterField_customfield_10104"_s);
    d.waitFor(u"jpdFilterOption_0"_s, 5000);
    d.click(u"jpdFilterOption_0"_s);
    d.saveScreenshot(u"jpd_filter_panel_options"_s);
    d.click(u"jpdFilterDone"_s);
    ASSERT_TRUE(d.waitUntil([&] { return bloc()->board().filteringFields.size() == 1; }, 5000));
    d.waitFor(u"jpdFilter_customfield_10104"_s, 5000);
    d.saveScreenshot(u"jpd_filter_panel"_s);
    d.click(u"jpdSidePanelClose"_s);
    ASSERT_TRUE(d.waitGone(u"jpdSidePanel"_s, 5000));

    // The project menu: "Copy JQL" puts the query on the clipboard.
    RecordingClipboard clipboard;
    ClipboardWriter::install(&clipboard);
    d.click(u"jpdProjectMenuButton"_s);
    d.waitFor(u"actionMenuEntry0"_s, 5000);
    d.saveScreenshot(u"jpd_project_menu"_s);
    d.click(u"actionMenuEntry0"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !clipboard.texts.isEmpty(); }, 5000));
    EXPECT_EQ(clipboard.texts.first(), u"project = \"Discovery Roadmap\""_s);
}

TEST_F(JpdSheetsE2eTest, theNarrowFilterOpensAsABottomSheet)
{
    openBoard(QSize(420, 860));
    E2eDriver &d = app.driver();
    d.click(chip(u"Filter"_s));
    d.waitFor(u"jpdBottomSheet"_s, 5000);
    d.waitFor(u"jpdFilterSheetBody"_s, 5000);
    EXPECT_FALSE(bloc()->panels()->isSidePanel());
    EXPECT_FALSE(d.find(u"jpdSidePanel"_s));
    d.saveScreenshot(u"jpd_filter_bottom_sheet"_s);
    d.typeText(u"jpdFilterSearch"_s, u"stat"_s);
    d.waitFor(u"jpdFilterField_status"_s, 5000);
    d.click(u"jpdFilterField_status"_s);
    d.waitFor(u"jpdFilterOption_0"_s, 5000);
    d.saveScreenshot(u"jpd_filter_bottom_sheet_statuses"_s);
}
