// The Tempo "Plan Time" form on the demo sites, opened as the issue actions
// open it: the Issue tab plans the issue, the Project tab picks a project from
// the site's list, and a plan opened for editing is sent back. On the Data
// Center site the log-time form's User row searches the site's users and the
// chosen user becomes the worker.

#include "tests/e2e/support/app_harness.h"
#include "app/app_util/app_clock.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/test_seams.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "app/app_util/common_functions.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class TempoPlanTimeE2eTest : public ::testing::TestWithParam<DemoShape>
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

    void startSignedIn()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
        app.start();
        network::TempoHosts::setCloudApiHost(own().url() + u"/tempo-api"_s);
        network::TempoHosts::setCloudAppHost(own().url() + u"/tempo-app"_s);
        app.driver().waitForScreen(u"homeScreen"_s);
    }

    // The site's first issue opened by taps, then its actions menu's entry.
    void chooseAction(const QString &title)
    {
        E2eDriver &d = app.driver();
        openIssueByTaps(d, isCloud() ? u"EX-1"_s : u"DEMO-1"_s);
        tapIssueAction(d, title);
    }
    // Leaves the page shown by its own back arrow.
    void backFrom(const QString &screen)
    {
        E2eDriver &d = app.driver();
        d.click(orvane::test::descendant(d.waitFor(screen), u"backButton"_s));
        ASSERT_TRUE(d.waitGone(screen, 15000)) << screen.toStdString() << " stays after its back arrow";
    }

    QList<fake::RecordedRequest> requestsTo(const QString &method, const QString &path)
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : own().jira().requests())
            if (r.path == path && r.method == method)
                out << r;
        return out;
    }

    QObject *form(const QString &screen)
    {
        QQuickItem *item = app.driver().find(screen);
        return item ? item->property("form").value<QObject *>() : nullptr;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(TempoPlanTimeE2eTest, theIssueActionsOpenThePlanFormWhichPlansAnIssueAProjectAndAnEdit)
{
    startSignedIn();
    E2eDriver &d = app.driver();
    chooseAction(u"Plan Time (Tempo)"_s);
    d.waitFor(u"planTempoTimeScreen"_s, 20000);
    if (!d.waitUntil([&] { return d.find(u"planTimeTabs"_s) != nullptr; }, 30000)) {
        for (const auto &r : own().jira().requests())
            ADD_FAILURE() << r.method.toStdString() << " " << r.path.toStdString() << "?" << r.query.toStdString();
        FAIL() << "the form did not load";
    }
    const QString first = isCloud() ? u"EX-1"_s : u"DEMO-1"_s;
    EXPECT_EQ(d.text(u"issuePickerShownKey"_s), first);

    // The Issue tab: 2 hours on the issue, a day only.
    d.typeText(u"planTimeIssueTabPlannedTime"_s, u"2"_s);
    d.typeText(u"planTimeIssueTabDescription"_s, u"Review the release notes"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_plan_time_issue_tab"_s);
    d.click(u"pageAction"_s);
    const QString planPath = isCloud() ? u"/tempo-api/4/plans"_s : u"/rest/tempo-planning/1/plan"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(u"POST"_s, planPath).isEmpty(); }, 20000));
    {
        const QJsonObject body = QJsonDocument::fromJson(requestsTo(u"POST"_s, planPath).first().body).object();
        EXPECT_EQ(body.value("planItemType").toString(), u"ISSUE"_s);
        EXPECT_EQ(body.value("planItemId").toString(), u"10100"_s);
        EXPECT_EQ(body.value(isCloud() ? "plannedSecondsPerDay" : "secondsPerDay").toInt(), 7200);
        EXPECT_EQ(body.value("description").toString(), u"Review the release notes"_s);
    }
    ASSERT_TRUE(d.waitUntil([&] { return !form(u"planTempoTimeScreen"_s)->property("isSaving").toBool(); }, 10000));

    // The Project tab: the site's projects in the picker sheet.
    d.click(u"planTimeProjectTab"_s);
    d.waitFor(u"planTimeProjectTabProject"_s);
    d.waitUntilStill(); // the page slides over
    d.click(u"projectPickerOpen"_s);
    const QString project = isCloud() ? u"ABC"_s : u"OPS"_s;
    d.waitFor(u"projectPickerRow_"_s + project);
    d.waitUntilStill(); // the sheet slides in
    d.saveScreenshot(u"tempo_plan_time_project_picker"_s);
    d.click(u"projectPickerRow_"_s + project);
    d.waitGone(u"projectPickerSearch"_s);
    EXPECT_EQ(d.text(u"projectPickerShownKey"_s), project);
    d.typeText(u"planTimeProjectTabPlannedTime"_s, u"4"_s);
    d.click(u"pageAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"POST"_s, planPath).size() == 2; }, 20000));
    {
        const QJsonObject body = QJsonDocument::fromJson(requestsTo(u"POST"_s, planPath).last().body).object();
        EXPECT_EQ(body.value("planItemType").toString(), u"PROJECT"_s);
        EXPECT_EQ(body.value("planItemId").toString(), u"10001"_s);
        EXPECT_EQ(body.value(isCloud() ? "plannedSecondsPerDay" : "secondsPerDay").toInt(), 14400);
    }

    // An edit of the site's project plan from its card on the board: one
    // page, the project and the days prefilled from the site.
    ASSERT_TRUE(d.waitUntil([&] { return !form(u"planTempoTimeScreen"_s)->property("isSaving").toBool(); }, 10000));
    if (isCloud()) {
        // The site holds the two plans the tabs made, on today.
        const QString today = AppClock::today().toString(u"yyyy-MM-dd"_s);
        QStringList held;
        for (const auto &plan : own().read(u"/tempo-api/4/plans/user/"_s + own().signedInAccount().accountId + u"?from="_s +
                                           today + u"&to="_s + today).object().value("results").toArray())
            held << plan.toObject().value("planItem").toObject().value("id").toVariant().toString() + u':' +
                        QString::number(plan.toObject().value("plannedSecondsPerDay").toInt());
        EXPECT_TRUE(held.contains(u"10100:7200"_s) && held.contains(u"10001:14400"_s)) << held.join(u", "_s).toStdString();
    }
    backFrom(u"planTempoTimeScreen"_s);
    if (d.find(u"issueDetailsScreen"_s) && d.find(u"backButton"_s))
        closeIssue(d);
    const qint64 planId = isCloud() ? 803 : 702;
    const QString planProject = isCloud() ? u"EX"_s : u"OPS"_s;
    if (isCloud()) {
        // No screen offers a plan's edit page on Cloud: the site's plan, with
        // its project as the site names it, opened through the named seam.
        QVariantMap plan = own().read(u"/tempo-api/4/plans/803"_s).object().toVariantMap();
        ASSERT_FALSE(plan.isEmpty()) << "the site holds no plan 803";
        plan.insert(u"planItemInfo"_s, own().read(u"/rest/api/3/project/EX"_s).object().toVariantMap());
        own().jira().clearRequests();
        testSeam::openPlanEditPage(plan);
    } else {
        chooseQuickAction(d, u"quickActionsPage_tempoTimesheets"_s);
        d.waitFor(u"tempoBoardToggle"_s, 20000);
        d.click(u"tempoBoardToggle"_s);
        const QString more = u"boardCardMore_"_s + QString::number(planId);
        ASSERT_TRUE(d.waitUntil([&] { return d.find(more) != nullptr; }, 30000)) << "the board shows no project plan";
        QQuickItem *board = d.waitFor(u"tempoBoard"_s);
        for (int notch = 0; notch < 40; ++notch) {
            d.waitUntil([&] { return !board->property("moving").toBool(); }, 5000);
            QQuickItem *button = d.find(more);
            const QRectF at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            if (QRectF(0, 0, app.view()->width(), app.view()->height()).contains(at))
                break;
            d.wheel(u"tempoBoard"_s, 0, at.center().x() > app.view()->width() / 2 ? 1 : -1);
        }
        own().jira().clearRequests();
        d.click(more);
        d.click(u"tempoBoardActionEdit"_s);
    }
    d.waitFor(u"planTimeEditPage"_s, 20000);
    d.waitFor(u"projectPickerShownKey"_s);
    EXPECT_EQ(d.text(u"projectPickerShownKey"_s), planProject);
    EXPECT_FALSE(d.find(u"planTimeTabs"_s)) << "an edit is one page";
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_plan_time_edit"_s);
    d.click(u"pageAction"_s);
    const QString editPath = isCloud() ? u"/tempo-api/4/plans/803"_s : u"/rest/tempo-planning/1/plan"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(u"PUT"_s, editPath).isEmpty(); }, 20000));
    const QJsonObject body = QJsonDocument::fromJson(requestsTo(u"PUT"_s, editPath).first().body).object();
    EXPECT_EQ(body.value("planItemId").toString(), isCloud() ? u"10000"_s : u"10001"_s);
    EXPECT_EQ(body.value("planItemType").toString(), u"PROJECT"_s);
    // The plan's days as the site holds them (today, in the demo's week).
    EXPECT_EQ(body.value(isCloud() ? "endDate" : "end").toString(), AppClock::today().toString(u"yyyy-MM-dd"_s));
    if (!isCloud()) {
        EXPECT_EQ(body.value("allocationId").toInt(), 702);
    }
    ASSERT_TRUE(d.waitUntil([&] { return !form(u"planTempoTimeScreen"_s)->property("isSaving").toBool(); }, 10000));
    d.saveScreenshot(u"tempo_plan_time_edit_saved"_s);
}

TEST_P(TempoPlanTimeE2eTest, theLogFormsUserRowSearchesTheSitesUsersForTheWorker)
{
    if (isCloud())
        GTEST_SKIP() << "the Cloud demo user may not log work for others";
    startSignedIn();
    E2eDriver &d = app.driver();
    chooseAction(u"Log Time (Tempo)"_s);
    d.waitFor(u"logTempoTimeScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"logTempoTimeForm"_s) != nullptr; }, 30000));
    d.waitFor(u"selectField_userPicker"_s);
    EXPECT_EQ(form(u"logTempoTimeScreen"_s)->property("userName").toString(), u"Dana Mercer"_s);

    d.click(u"selectField_userPicker"_s);
    d.waitFor(u"searchSheetInput"_s);
    d.waitFor(u"searchSheetRow_1"_s, 10000);
    d.typeText(u"searchSheetInput"_s, u"lee"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : requestsTo(u"GET"_s, u"/rest/api/2/user/picker"_s))
            if (r.queryValue(u"query"_s) == u"lee"_s)
                return true;
        return false;
    }, 10000));
    d.waitGone(u"searchSheetRow_1"_s, 10000);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_log_time_user_search"_s);
    d.click(u"searchSheetRow_0"_s);
    d.waitGone(u"searchSheetInput"_s);
    ASSERT_TRUE(d.waitUntil(
        [&] { return form(u"logTempoTimeScreen"_s)->property("userName").toString() == u"Lee Okafor"_s; }, 5000));
    const auto picker = requestsTo(u"GET"_s, u"/rest/api/2/user/picker"_s).first();
    EXPECT_EQ(picker.queryValue(u"showAvatar"_s), u"true"_s);

    d.typeText(u"logTempoTimeWorked"_s, u"1"_s);
    d.pressKey(Qt::Key_Return);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_log_time_user_chosen"_s);
    d.click(u"pageAction"_s);
    const QString postPath = u"/rest/tempo-timesheets/4/worklogs"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(u"POST"_s, postPath).isEmpty(); }, 20000));
    const QJsonObject body = QJsonDocument::fromJson(requestsTo(u"POST"_s, postPath).first().body).object();
    EXPECT_EQ(body.value("worker").toString(), u"JIRAUSER10001"_s) << "the chosen user logs the work";
    EXPECT_EQ(body.value("timeSpentSeconds").toInt(), 3600);
}

INSTANTIATE_TEST_SUITE_P(DemoSites, TempoPlanTimeE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
