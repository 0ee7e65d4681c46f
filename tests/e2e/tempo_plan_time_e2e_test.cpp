// The Tempo "Plan Time" form on the demo sites, opened as the issue actions
// open it: the Issue tab plans the issue, the Project tab picks a project from
// the site's list, and a plan opened for editing is sent back. On the Data
// Center site the log-time form's User row searches the site's users and the
// chosen user becomes the worker.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_dispatcher.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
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

    // The issue actions' entry for the first issue of the site.
    void chooseAction(const QString &action)
    {
        const QString key = isCloud() ? u"EX-1"_s : u"DEMO-1"_s;
        const QByteArray issueJson = QJsonDocument(QJsonObject{
            {"id", "10100"},
            {"key", key},
            {"fields", QJsonObject{{"summary", "First issue"},
                                   {"issuetype", QJsonObject{{"iconUrl", QString(own().url() + u"/images/icons/issuetypes/task.png"_s)}}}}}})
                                         .toJson(QJsonDocument::Compact);
        const auto parsed = json::JsonValue::parse(issueJson);
        ASSERT_TRUE(parsed.isRight());
        const auto issue = responses::issue::Issue::fromJson(parsed.rightValue().node());
        runDetached(issue_list::IssueActionDispatcher::handleIssueAction(QVariantMap{{u"result"_s, action}}, issue, {}),
                    u"issue action"_s);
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
    chooseAction(u"planTimeTempo"_s);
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
    d.waitUntil([] { return false; }, 300);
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
    d.waitUntil([] { return false; }, 500); // the page slides over
    d.click(u"projectPickerOpen"_s);
    const QString project = isCloud() ? u"ABC"_s : u"OPS"_s;
    d.waitFor(u"projectPickerRow_"_s + project);
    d.waitUntil([] { return false; }, 800); // the sheet slides in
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

    // An edit of a project plan over three days: one page, the project prefilled.
    ASSERT_TRUE(d.waitUntil([&] { return !form(u"planTempoTimeScreen"_s)->property("isSaving").toBool(); }, 10000));
    CommonFunctions::context()->pop();
    d.waitGone(u"planTempoTimeScreen"_s);
    const qint64 planId = isCloud() ? 802 : 702;
    const QString avatar = own().url() + u"/secure/projectavatar?pid=10001&size=48"_s;
    const QString projectName = isCloud() ? u"Alpha Beta"_s : u"Operations"_s;
    QVariantMap info{{u"key"_s, project}, {u"id"_s, 10001}, {u"name"_s, projectName}};
    info.insert(u"avatarUrls"_s, QVariantMap{{u"48x48"_s, avatar}});
    QVariantMap plan{{u"id"_s, planId},
                     {u"description"_s, u"Quarterly planning"_s},
                     {u"plannedSecondsPerDay"_s, 14400},
                     {u"startDate"_s, u"2026-12-14"_s},
                     {u"endDate"_s, u"2026-12-16"_s}};
    plan.insert(u"planItemInfo"_s, info);
    if (isCloud())
        plan.insert(u"planItem"_s, QVariantMap{{u"id"_s, u"10001"_s}, {u"type"_s, u"PROJECT"_s}});
    else
        plan.insert(u"planItemType"_s, u"PROJECT"_s);
    CommonFunctions::context()->pushRoute(
        QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/plan_time/view/PlanTempoTimeScreen.qml"_s),
        {{u"allocation"_s, plan}});
    d.waitFor(u"planTimeEditPage"_s, 20000);
    d.waitFor(u"projectPickerShownKey"_s);
    EXPECT_FALSE(d.find(u"planTimeTabs"_s));
    EXPECT_TRUE(d.find(u"planTimeEditEndDate"_s)) << "the period is on";
    d.waitUntil([] { return false; }, 300);
    d.saveScreenshot(u"tempo_plan_time_edit"_s);
    d.click(u"pageAction"_s);
    const QString editPath = isCloud() ? u"/tempo-api/4/plans/802"_s : u"/rest/tempo-planning/1/plan"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(u"PUT"_s, editPath).isEmpty(); }, 20000));
    const QJsonObject body = QJsonDocument::fromJson(requestsTo(u"PUT"_s, editPath).first().body).object();
    EXPECT_EQ(body.value("planItemId").toString(), u"10001"_s);
    EXPECT_EQ(body.value("planItemType").toString(), u"PROJECT"_s);
    EXPECT_EQ(body.value(isCloud() ? "endDate" : "end").toString(), u"2026-12-16"_s);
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
    chooseAction(u"logTimeTempo"_s);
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
    d.waitUntil([] { return false; }, 400);
    d.saveScreenshot(u"tempo_log_time_user_search"_s);
    d.click(u"searchSheetRow_0"_s);
    d.waitGone(u"searchSheetInput"_s);
    ASSERT_TRUE(d.waitUntil(
        [&] { return form(u"logTempoTimeScreen"_s)->property("userName").toString() == u"Lee Okafor"_s; }, 5000));
    const auto picker = requestsTo(u"GET"_s, u"/rest/api/2/user/picker"_s).first();
    EXPECT_EQ(picker.queryValue(u"showAvatar"_s), u"true"_s);

    d.typeText(u"logTempoTimeWorked"_s, u"1"_s);
    d.pressKey(Qt::Key_Return);
    d.waitUntil([] { return false; }, 300);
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
