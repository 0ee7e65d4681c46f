// The value, time, sprint, status and Assets sections of the issue view on
// each demo site: an issue with every kind of section is opened, assigned to
// the signed-in user, voted for, given a watcher through the watchers dialog
// and moved to another status, all from the issue view.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class IssueSectionsE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }

    int count(DemoSite &site, const QString &method, const QString &pathEnd)
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            if (r.method == method && r.path.endsWith(pathEnd))
                ++n;
        return n;
    }
    QByteArray lastBody(DemoSite &site, const QString &method, const QString &pathEnd)
    {
        QByteArray body;
        for (const auto &r : site.jira().requests())
            if (r.method == method && r.path.endsWith(pathEnd))
                body = r.body;
        return body;
    }
    // Turns the wheel over the issue's sections until the item shows.
    void reveal(E2eDriver &d, const QString &name)
    {
        d.waitFor(name);
        d.scrollIntoView(name);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

class IssueSectionsDataCenterE2eTest : public IssueSectionsE2eTest
{
protected:
    DemoSite &own() { return dataCenter; }
};

} // namespace

TEST_P(IssueSectionsE2eTest, assignVoteWatchAndChangeTheStatusFromTheIssueView)
{
    DemoSite &site = own();
    const bool isCloud = GetParam() == DemoShape::Cloud;
    const QString key = isCloud ? u"EX-5"_s : u"DEMO-5"_s;
    const QString api = isCloud ? u"3"_s : u"2"_s;
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    openIssueByTaps(d, key);
    d.waitFor(u"statusChip"_s);
    d.waitFor(u"detailsSpeedDialButton"_s);
    d.waitForScreen(u"issueDetailsScreen"_s);

    // What the sections show.
    EXPECT_EQ(d.text(u"statusName"_s), u"To Do"_s);
    EXPECT_EQ(d.text(u"userName_assignee_0"_s), u"Unassigned"_s);
    EXPECT_EQ(d.text(u"userName_reporter_0"_s), u"Noor O'Neil"_s);
    EXPECT_NE(d.find(u"chip_customfield_10020_0"_s), nullptr); // the sprint
    EXPECT_NE(d.find(u"chip_customfield_10600_1"_s), nullptr); // the second Assets object
    EXPECT_NE(d.find(u"measure_2"_s), nullptr);                // time worked
    EXPECT_EQ(d.text(u"emptyText_votes"_s), u"No Voters"_s);

    // Assign to me.
    reveal(d, u"sectionActionTap_assignee"_s);
    d.click(u"sectionActionTap_assignee"_s);
    ASSERT_TRUE(d.waitUntil([&] { return count(site, u"PUT"_s, key + u"/assignee"_s) == 1; }));
    const QJsonObject assignee = QJsonDocument::fromJson(lastBody(site, u"PUT"_s, key + u"/assignee"_s)).object();
    if (isCloud)
        EXPECT_EQ(assignee.value(u"accountId"_s).toString(), u"5b10a2844c20165700ede21g"_s);
    else
        EXPECT_EQ(assignee.value(u"name"_s).toString(), u"demo.admin"_s);
    ASSERT_TRUE(d.waitGone(u"sectionActionTap_assignee"_s));
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"userName_assignee_0"_s) != u"Unassigned"_s; }));

    // Vote.
    reveal(d, u"sectionActionTap_votes"_s);
    d.click(u"sectionActionTap_votes"_s);
    ASSERT_TRUE(d.waitUntil([&] { return count(site, u"POST"_s, key + u"/votes"_s) == 1; }));
    ASSERT_TRUE(d.waitUntil([&] { return d.text(u"sectionAction_votes"_s) == u"Remove Vote"_s; }));

    // Add a watcher in the watchers dialog.
    reveal(d, u"sectionActionTap_watches"_s);
    d.click(u"sectionActionTap_watches"_s);
    d.waitFor(u"watcherRow_1"_s);
    EXPECT_EQ(d.text(u"watcherName_0"_s), u"Noor O'Neil"_s); // the watcher first
    EXPECT_EQ(d.text(u"watcherName_1"_s), u"Lee Park"_s);
    d.waitForScreen(u"watchersScreen"_s);
    d.click(u"watcherEyeTap_1"_s);
    ASSERT_TRUE(d.waitUntil([&] { return count(site, u"POST"_s, key + u"/watchers"_s) == 1; }));
    EXPECT_EQ(lastBody(site, u"POST"_s, key + u"/watchers"_s),
              isCloud ? QByteArray("\"5b10a2844c20165700ede23k\"") : QByteArray("\"lee\""));
    d.waitGone(u"watcherBusy_1"_s, 5000);
    d.click(u"watchersBack"_s);
    ASSERT_TRUE(d.waitGone(u"watchersScreen"_s));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"userChip_watches_1"_s) != nullptr; }));

    // Change the status through the transition sheet.
    reveal(d, u"statusChipTap"_s);
    d.click(u"statusChipTap"_s);
    d.waitFor(u"transitionRowButton1"_s);
    d.saveScreenshot(u"transitionSheet"_s);
    d.click(u"transitionRowButton1"_s);
    ASSERT_TRUE(d.waitUntil([&] { return count(site, u"POST"_s, key + u"/transitions"_s) == 1; }));
    ASSERT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == u"In Progress"_s; }));
    d.saveScreenshot(u"issueSectionsAfter"_s);

    d.click(u"backButton"_s);
    ASSERT_TRUE(d.waitGone(u"issueDetailsScreen"_s));
    d.waitForScreen(u"homeScreen"_s);
}

// Jira refuses the transition for want of input; its page asks for a comment
// and performs it; the status chip then shows the new status.
TEST_F(IssueSectionsDataCenterE2eTest, aTransitionThatNeedsItsPageShowsTheNewStatusOnceThePageHasPerformedIt)
{
    const QString key = u"DEMO-5"_s;
    const QList<fake::Route> base = dataCenter.routes();
    const fake::Route refused = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-5/transitions"_s, 400,
                                                  R"({"errorMessages":[],"errors":{"comment":"Comment is required"}})");
    dataCenter.jira().setRoutes(QList<fake::Route>{refused} + base);
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, key);
    d.waitFor(u"statusChip"_s, 15000);
    EXPECT_EQ(d.text(u"statusName"_s), u"To Do"_s);

    reveal(d, u"statusChipTap"_s);
    d.click(u"statusChipTap"_s);
    d.waitFor(u"transitionRowButton1"_s);
    d.click(u"transitionRowButton1"_s); // "In Progress", refused
    d.waitFor(u"transitionScreen"_s, 15000);
    QQuickItem *comment = d.waitFor(u"createTextFullScreen_comment"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"transitionApplyButton"_s) != nullptr; }, 15000));
    EXPECT_EQ(count(dataCenter, u"POST"_s, key + u"/transitions"_s), 1);
    EXPECT_EQ(d.text(u"statusName"_s), u"To Do"_s);
    ASSERT_FALSE(comment->findChildren<QQuickItem *>(u"quillTextEdit"_s).isEmpty());
    // The form may lay its fields out once more as it settles: the comment
    // box is looked up afresh until its editor holds the keys.
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *box = d.find(u"createTextFullScreen_comment"_s);
        const QList<QQuickItem *> edits =
            box ? box->findChildren<QQuickItem *>(u"quillTextEdit"_s) : QList<QQuickItem *>();
        if (edits.isEmpty())
            return false;
        if (!edits.first()->hasActiveFocus())
            edits.first()->forceActiveFocus(Qt::MouseFocusReason);
        return edits.first()->hasActiveFocus();
    }, 5000));
    for (const QChar c : u"Starting now"_s)
        QTest::keyClick(app.view(), char(c.unicode()));
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *box = d.find(u"createTextFullScreen_comment"_s);
        const QList<QQuickItem *> edits =
            box ? box->findChildren<QQuickItem *>(u"quillTextEdit"_s) : QList<QQuickItem *>();
        return !edits.isEmpty() && edits.first()->property("length").toInt() >= 12;
    }, 5000));
    d.waitForScreen(u"transitionScreen"_s);

    // Now the site takes it.
    dataCenter.jira().setRoutes(base);
    d.click(u"transitionApplyButton"_s);
    ASSERT_TRUE(d.waitGone(u"transitionScreen"_s, 20000));
    EXPECT_EQ(count(dataCenter, u"POST"_s, key + u"/transitions"_s), 2);
    EXPECT_TRUE(lastBody(dataCenter, u"POST"_s, key + u"/transitions"_s).contains("Starting now"));
    ASSERT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == u"In Progress"_s; }, 10000));
    d.saveScreenshot(u"statusAfterTransitionPage"_s);
    // The site holds the new status and the comment sent with it.
    const QJsonObject held = dataCenter.read(u"/rest/api/2/issue/"_s + key).object();
    EXPECT_EQ(held[u"fields"_s][u"status"_s][u"name"_s].toString(), u"In Progress"_s);
    EXPECT_TRUE(dataCenter.read(u"/rest/api/2/issue/"_s + key + u"/comment"_s).toJson().contains("Starting now"));

    d.click(u"backButton"_s);
    ASSERT_TRUE(d.waitGone(u"issueDetailsScreen"_s));
    d.waitForScreen(u"homeScreen"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IssueSectionsE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
