// From the home list's title, the quick-actions sheet opens the filter, project
// and dashboard lists of the Data Center demo site: a filter is starred,
// edited, deleted and opened as the home list; a project is opened and shows
// under the recent projects; a dashboard goes to the recorded browser. Each
// list-page row logs its own analytics event.

#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/update_manager/update_manager.h"
#include "plugins/url_launcher_service.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/support/analytics_recorder.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class QuickActionsRecordingLauncher final : public plugins::UrlLauncherService
{
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return true;
    }
    bool launchAppLink(const QUrl &, const QString &) override { return false; }
};

class QuickActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        webview::WebLinkLauncher::instance()->setLauncher(&launcher);
    }
    void TearDown() override { webview::WebLinkLauncher::instance()->setLauncher(nullptr); }

    int requestsTo(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // Turns the wheel over a list until its end is on screen.
    static void toEnd(E2eDriver &d, const QString &list)
    {
        QQuickItem *view = d.waitFor(list);
        for (int notch = 0; notch < 60 && !(view->property("atYEnd").toBool() && !view->property("moving").toBool());
             ++notch) {
            d.wheel(list, 2);
            d.waitUntil([&] { return !view->property("moving").toBool(); }, 3000);
        }
        ASSERT_TRUE(view->property("atYEnd").toBool()) << "the wheel did not reach the end of " << list.toStdString();
    }
    void openSheetFrom(E2eDriver &d, const QString &titleTap)
    {
        d.click(titleTap);
        waitForQuickActionRows(d);
        d.waitFor(u"quickActionsPage_filters"_s, 10000);
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    QuickActionsRecordingLauncher launcher;
    test::AnalyticsRecorder analytics;
};

} // namespace

TEST_F(QuickActionsTest, theSheetOpensTheListsAndTheirActionsReachTheSite)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);

    // The sheet over the home list.
    d.click(u"issueListTitleTap"_s);
    d.waitForScreen(u"quickActionsSheet"_s);
    EXPECT_TRUE(d.find(u"quickActionsList_watchedByMe"_s));
    EXPECT_TRUE(d.find(u"quickActionsPage_dashboards"_s));

    // Filters: the site's favourites and others under the built-in lists.
    d.click(u"quickActionsPage_filters"_s);
    d.waitGone(u"quickActionsSheet"_s, 10000);
    EXPECT_EQ(analytics.count(u"filterBottomSheetButton"_s), 1);
    d.waitFor(u"filterRow_10101"_s, 20000);
    d.waitForScreen(u"filterScreenList"_s);
    EXPECT_EQ(analytics.count(u"filterListPage"_s), 1);
    toEnd(d, u"filterList"_s);
    EXPECT_TRUE(d.find(u"filterRow_10103"_s));
    EXPECT_TRUE(d.find(u"filterRow_myOpenIssues"_s));

    // Starring moves "Ops backlog" to the favourites (PUT on Data Center).
    d.saveScreenshot(u"filters_scrolled"_s);
    d.click(u"filterStar_10101"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"PUT"_s, u"/rest/api/1.0/filters/10101/favourite"_s) == 1; }, 10000));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"filterStar_10101"_s) && d.find(u"filterBusy_10101"_s) == nullptr; }, 10000));

    // Editing: a swipe to the right opens the edit page, filled from the site.
    d.scrollIntoView(u"filterRow_10101"_s);
    d.dragBy(u"filterRow_10101"_s, QPointF(d.find(u"filterRow_10101"_s)->width() * 0.6, 0));
    d.waitFor(u"editFilterForm"_s, 20000);
    d.waitFor(u"textInputField_nameTextInputField"_s, 10000);
    d.typeText(u"textInputField_nameTextInputField"_s, u" (edited)"_s);
    d.waitForScreen(u"editFilterScreen"_s);
    EXPECT_EQ(analytics.count(u"editFilterPage"_s), 1);
    d.click(u"editFilterSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"PUT"_s, u"/rest/api/2/filter/10101"_s) == 1; }, 10000));
    for (const auto &r : site.jira().requests())
        if (r.method == u"PUT"_s && r.path == u"/rest/api/2/filter/10101"_s) {
            EXPECT_TRUE(r.body.contains("\"name\":\"Ops backlog (edited)\"")) << r.body.toStdString();
        }
    ASSERT_TRUE(d.waitUntil([&] {
        auto *row = d.find(u"filterRow_10101"_s);
        return row && row->property("name").toString() == u"Ops backlog (edited)"_s;
    }, 10000));

    toEnd(d, u"filterList"_s);
    // Deleting: a swipe to the left asks first; the site answers 204 and the row goes.
    d.scrollIntoView(u"filterRow_10102"_s);
    d.dragBy(u"filterRow_10102"_s, QPointF(-d.find(u"filterRow_10102"_s)->width() * 0.6, 0));
    d.waitFor(u"dialogSubmit"_s, 10000);
    d.saveScreenshot(u"filter_delete_confirmation"_s);
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"DELETE"_s, u"/rest/api/2/filter/10102"_s) == 1; }, 10000));
    ASSERT_TRUE(d.waitGone(u"filterRow_10102"_s, 10000));
    d.saveScreenshot(u"filters_after_changes"_s);

    toEnd(d, u"filterList"_s);
    // A tapped filter becomes the home list and is stored for the next start;
    // a favourite (starred above) opens with its own JQL.
    d.click(u"filterRow_10101"_s);
    ASSERT_TRUE(d.waitGone(u"filterScreenList"_s, 10000));
    d.waitFor(u"issueListTitleTap"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] {
        return local_data::SharedPreferenceWrapper::getHomePageSelection().jql == u"project = OPS ORDER BY rank"_s;
    }, 20000));

    // Projects: a tapped project shows under the recent projects next time.
    openSheetFrom(d, u"issueListTitleTap"_s);
    d.click(u"quickActionsPage_projects"_s);
    d.waitFor(u"projectRow_OPS"_s, 20000);
    d.waitForScreen(u"projectScreen"_s);
    d.click(u"projectRow_OPS"_s);
    ASSERT_TRUE(d.waitGone(u"projectScreen"_s, 10000));
    d.waitFor(u"issueListTitleTap"_s, 20000);
    openSheetFrom(d, u"issueListTitleTap"_s);
    d.click(u"quickActionsPage_projects"_s);
    d.waitFor(u"projectRow_recent_OPS"_s, 20000);
    EXPECT_EQ(analytics.count(u"projectBottomSheetButton"_s), 2);
    EXPECT_EQ(analytics.count(u"projectPage"_s), 2);
    d.saveScreenshot(u"projects_with_recent"_s);

    // Dashboards: favourites apart; a tap hands the page to the browser.
    openSheetFrom(d, u"projectTitleTap"_s);
    d.click(u"quickActionsPage_dashboards"_s);
    d.waitFor(u"dashboardRow_10001"_s, 20000);
    EXPECT_EQ(analytics.count(u"dashboardsBottomSheetButton"_s), 1);
    EXPECT_EQ(analytics.count(u"dashboardListPage"_s), 1);
    d.waitForScreen(u"dashboardListScreen"_s);
    EXPECT_TRUE(d.find(u"dashboardSection_favorites"_s) || d.find(u"dashboardRow_10000"_s));
    d.click(u"dashboardRow_10001"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !launcher.launched.isEmpty(); }, 10000));
    EXPECT_EQ(launcher.launched.first().toString(), site.jira().httpUrl() + u"/secure/Dashboard.jspa?selectPageId=10001"_s);
}
