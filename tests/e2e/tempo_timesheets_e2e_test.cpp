// The Tempo timesheets on the demo sites: the Tempo menu as the home page,
// My Work opens the timesheets with the week's worklogs and plans, My
// Timesheet sums the week, its ring opens the submit page which posts the
// timesheet, a day row lists the day's worklogs, the tracker screen starts a
// tracker, and a failing Tempo shows the unavailable face.

#include "app/app_util/app_clock.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/test_seams.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class TempoTimesheetsE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        // The desktop flavour offers no Tempo; the branded flavours do.
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    DemoSite &own() { return isCloud() ? cloud : dataCenter; }

    int requestsTo(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : own().jira().requests())
            n += r.method == method && r.path == path;
        return n;
    }
    void dumpRequests()
    {
        for (const auto &r : own().jira().requests())
            ADD_FAILURE() << r.method.toStdString() << " " << r.path.toStdString() << "?" << r.query.toStdString();
    }
    void startSignedIn()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
        app.start();
        network::TempoHosts::setCloudApiHost(own().url() + u"/tempo-api"_s);
        network::TempoHosts::setCloudAppHost(own().url() + u"/tempo-app"_s);
        app.driver().waitForScreen(u"homeScreen"_s);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

// Today by the app's clock, read when a test runs: the day a run takes
// place on is set once the program has started.
QString today() { return AppClock::today().toString(u"yyyy-MM-dd"_s); }

} // namespace

TEST_P(TempoTimesheetsE2eTest, theMenuLeadsToTheWeekMyTimesheetTheSubmitPageAndADaysWorklogs)
{
    startSignedIn();
    E2eDriver &d = app.driver();
    testSeam::showTempoMenu();
    d.waitFor(u"tempoMenuMyWork"_s);
    d.waitForScreen(u"tempoScreen"_s);

    // My Work: the week with today's worklogs and plans.
    d.click(u"tempoMenuMyWork"_s);
    d.waitFor(u"tempoListView"_s, 20000);
    if (!d.waitUntil([&] { return d.find(u"tempoCard_0"_s) != nullptr; }, 30000)) {
        dumpRequests();
        FAIL() << "the week did not load";
    }
    // Today's two worklogs and two plans; Monday also holds the week's first worklog.
    const bool monday = QDate::fromString(today(), u"yyyy-MM-dd"_s).dayOfWeek() == 1;
    const int cards = monday ? 5 : 4;
    EXPECT_TRUE(d.find(u"tempoCard_%1"_s.arg(cards - 1)));
    EXPECT_FALSE(d.find(u"tempoCard_%1"_s.arg(cards)));
    d.waitUntilStill(10000); // the first card's one-time sway
    d.waitForScreen(u"tempoListView"_s);
    EXPECT_EQ(d.text(u"tempoDayProgressText"_s).contains(monday ? u"4h 30m"_s : u"2h 30m"_s), true)
        << d.text(u"tempoDayProgressText"_s).toStdString();
    if (isCloud()) {
        int lookups = 0;
        for (const auto &r : own().jira().requests())
            lookups += r.path == u"/rest/api/3/search/jql"_s && r.body.contains("issue in (");
        EXPECT_EQ(lookups, 1) << "the week's issues in one search";
    } else
        EXPECT_EQ(requestsTo(u"GET"_s, u"/rest/api/2/myself"_s) >= 1, true);

    // My Timesheet over the host.
    d.click(u"tempoMyTimesheetButton"_s);
    d.waitFor(u"mySheetRing"_s, 20000);
    d.waitUntilStill(); // the ring grows
    d.waitForScreen(u"submitTempoTimesheetViewScreen"_s);
    EXPECT_TRUE(d.text(u"mySheetWorked"_s).startsWith(u"4h 30m"_s)) << d.text(u"mySheetWorked"_s).toStdString();
    EXPECT_TRUE(d.text(u"mySheetRequired"_s).startsWith(u"40h"_s));

    // The ring: the reviewers, then the submit page; Submit posts the timesheet.
    d.click(u"mySheetRingTap"_s);
    d.waitFor(u"submitTempoTimesheetScreen"_s, 20000);
    d.waitFor(u"submitTimesheetForm"_s, 20000);
    d.waitForScreen(u"submitTempoTimesheetScreen"_s);
    if (isCloud()) {
        // The reviewer's name was looked up; pick it from the list.
        d.click(u"submitTimesheetReviewer"_s);
        d.waitFor(u"logTimeFieldEntry_0"_s);
        d.click(u"logTimeFieldEntry_0"_s);
        d.waitGone(u"logTimeFieldSheet"_s);
        d.waitUntilStill(); // the sheet's backdrop fades
    }
    d.saveScreenshot(u"tempo_submit_timesheet"_s);
    d.click(u"submitTimesheetAction"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_submit_pressed"_s);
    const QString submitPath = isCloud()
        ? u"/tempo-api/4/timesheet-approvals/user/5b10a2844c20165700ede21g/submit"_s
        : u"/rest/tempo-timesheets/4/timesheet-approval"_s;
    if (!d.waitUntil([&] { return requestsTo(u"POST"_s, submitPath) == 1; }, 20000)) {
        d.saveScreenshot(u"tempo_submit_not_sent"_s);
        dumpRequests();
        FAIL() << "the timesheet was not submitted";
    }
    QString periodFrom, periodTo;
    for (const auto &r : own().jira().requests()) {
        if (r.path != submitPath)
            continue;
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (isCloud()) {
            EXPECT_EQ(body.value("reviewerAccountId").toString(), u"5b10ac8d82e05b22cc7d4ef5"_s);
            periodFrom = r.queryValue(u"from"_s);
            periodTo = r.queryValue(u"to"_s);
        } else {
            EXPECT_EQ(body.value("action").toObject().value("reviewer").toObject().value("key").toString(), u"JIRAUSER10100"_s);
            periodFrom = body.value("period").toObject().value("dateFrom").toString();
            EXPECT_EQ(body.value("user").toObject().value("key").toString(), u"JIRAUSER10000"_s) << "the timesheet is the user's own";
        }
    }
    // The site holds the period as waiting for that reviewer, read back; the page says it was submitted.
    ASSERT_FALSE(periodFrom.isEmpty());
    if (isCloud()) {
        const QJsonObject held = own().read(u"/tempo-api/4/timesheet-approvals/user/5b10a2844c20165700ede21g?from="_s +
                                            periodFrom + u"&to="_s + periodTo).object();
        EXPECT_EQ(held[u"status"_s][u"key"_s].toString(), u"WAITING_FOR_APPROVAL"_s);
        EXPECT_EQ(held[u"reviewer"_s][u"accountId"_s].toString(), u"5b10ac8d82e05b22cc7d4ef5"_s);
    } else {
        const QJsonObject held = own().read(u"/rest/tempo-timesheets/4/timesheet-approval/current?userKey=JIRAUSER10000"
                                            "&periodStartDate="_s + periodFrom).object();
        EXPECT_EQ(held[u"status"_s].toString(), u"waiting_for_approval"_s);
        EXPECT_EQ(held[u"reviewer"_s][u"key"_s].toString(), u"JIRAUSER10100"_s);
    }
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"toastMessage"_s) && d.text(u"toastMessage"_s) == u"Timesheet submitted successfully"_s; }, 10000))
        << "the page tells " << d.text(u"toastMessage"_s).toStdString();
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_submit_timesheet_sent"_s);
    // The page's back arrow leads back to My Timesheet.
    d.click(orvane::test::descendant(d.find(u"submitTempoTimesheetScreen"_s), u"backButton"_s));
    ASSERT_TRUE(d.waitGone(u"submitTempoTimesheetScreen"_s));
    d.waitUntilStill();

    // Today's row: the day's worklogs.
    d.waitFor(u"mySheetDay_"_s + today());
    d.click(u"mySheetDay_"_s + today());
    d.waitFor(u"submitTempoTimesheetsWorklogs"_s, 20000);
    d.waitFor(u"dayWorklog_1"_s, 20000);
    d.waitUntilStill();
    d.waitForScreen(u"submitTempoTimesheetsWorklogs"_s);
    // The day's two worklogs (Monday also holds the week's first).
    EXPECT_EQ(d.find(u"dayWorklog_2"_s) != nullptr, monday);
}

TEST_P(TempoTimesheetsE2eTest, theTrackerStartsForAPickedIssueAndAFailingTempoShowsTheUnavailableFace)
{
    startSignedIn();
    E2eDriver &d = app.driver();
    testSeam::showTempoMenu();
    d.waitFor(u"tempoMenuTracker"_s);
    d.click(u"tempoMenuTracker"_s);
    d.waitFor(u"trackerTempoScreen"_s);
    d.click(u"trackerTrackTime"_s);
    // Nothing starts without an issue: once the window is at rest (a started
    // tracker would have shown its strip and the Tempo menu), the page stays.
    d.waitUntilStill();
    EXPECT_FALSE(d.find(u"trackerStrip"_s)) << "nothing starts without an issue";
    EXPECT_TRUE(d.find(u"trackerTempoScreen"_s));
    const QString key = isCloud() ? u"EX-2"_s : u"DEMO-2"_s;
    d.typeText(u"trackerIssueSearch"_s, u"logo"_s); // the summary of the issue picked below
    if (!d.waitUntil([&] { return d.find(u"trackerIssueRow_"_s + key) != nullptr; }, 20000)) {
        d.saveScreenshot(u"tracker_no_rows"_s);
        dumpRequests();
        FAIL() << "no search rows";
    }
    d.waitForScreen(u"trackerTempoScreen"_s);
    d.click(u"trackerIssueRow_"_s + key);
    d.typeText(u"trackerDescription"_s, u"Pairing"_s);
    d.click(u"trackerTrackTime"_s);
    // The tracker's strip shows the issue, over the Tempo menu.
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"trackerIssueKey"_s) && d.text(u"trackerIssueKey"_s) == key; }, 10000));
    d.waitFor(u"tempoScreen"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_tracker_started"_s);

    // Tempo refuses the schedule: the unavailable face.
    fake::Route refused = fake::Route::json(isCloud() ? u"GET"_s : u"POST"_s,
                                            isCloud() ? u"/tempo-api/4/user-schedule/5b10a2844c20165700ede21g"_s
                                                      : u"/rest/tempo-timesheets/4/private/days/search"_s,
                                            500, R"({"errors":["down"]})");
    own().jira().setRoutes(QList{refused} + own().routes());
    chooseQuickAction(d, u"quickActionsPage_tempoTimesheets"_s);
    d.waitFor(u"tempoUnavailableState"_s, 20000);
    d.waitUntilStill();
    d.waitForScreen(u"tempoTimeSheetsScreen"_s);
}

INSTANTIATE_TEST_SUITE_P(DemoSites, TempoTimesheetsE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
