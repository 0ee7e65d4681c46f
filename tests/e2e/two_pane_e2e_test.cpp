// Issue lists on a wide window after a signed-in start on each demo site: the
// home list beside the details of its first issue, the card's actions menu
// watching an issue, the assignee picker assigning a user and "Unassigned"
// (each shown in the details beside the list as the site holds it), the sort
// and save-filter chips.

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

class TwoPaneE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    QString firstKey() const { return isCloud() ? u"EX-1"_s : u"DEMO-1"_s; }
    QString api() const { return isCloud() ? u"3"_s : u"2"_s; }

    QList<fake::RecordedRequest> requests(const QString &method, const QString &path)
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : own().jira().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    // The card's "more" button opens its actions menu.
    void openCardMenu(E2eDriver &d, const QString &key)
    {
        d.click(u"issueCardMore_"_s + key);
        d.waitFor(u"actionMenuEntry0"_s);
    }
    // The issue as the site holds it now.
    QJsonObject siteIssue(const QString &key) { return own().read(u"/rest/api/"_s + api() + u"/issue/"_s + key).object(); }
    // The assignee the details' section names (the comments beside it may name the same person).
    static QString shownAssignee(E2eDriver &d)
    {
        return d.find(u"userName_assignee_0"_s) ? d.text(u"userName_assignee_0"_s) : QString();
    }
    // A notice of the list (added, removed, deleted, ...) offers Ok alone.
    void dismissMessage(E2eDriver &d)
    {
        d.waitFor(u"alertDialog"_s);
        EXPECT_FALSE(d.find(u"dialogCancel"_s)) << "a notice has nothing to cancel";
        d.click(u"dialogSubmit"_s);
        d.waitGone(u"alertDialog"_s);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(TwoPaneE2eTest, aWideHomeShowsListAndDetailsAndTheCardMenuActs)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListAndIssueDetailsScreen"_s, 20000);
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, firstKey()); }, 20000));
    d.waitFor(u"sectionList"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"wide_home_list_and_details"_s);
    // The list takes 40 % of the layout at first.
    auto *screen = d.find(u"issueListAndIssueDetailsScreen"_s);
    auto *start = d.find(u"startPane"_s);
    ASSERT_TRUE(screen && start);
    EXPECT_NEAR(start->width() / screen->width(), 0.4, 0.01);
    // Dragging the divider's strip stops at 30 % and at 80 %, and the list
    // keeps the share the drag left.
    auto *controller = screen->property("controller").value<QObject *>();
    ASSERT_TRUE(controller);
    for (const auto &[dx, expected] : {std::pair{-5000.0, 0.3}, std::pair{5000.0, 0.8}, std::pair{-0.4 * screen->width(), 0.4}}) {
        const double share = expected;
        d.dragBy(u"dragStrip"_s, QPointF(dx, 0), 24);
        EXPECT_TRUE(d.waitUntil([&] { return std::abs(start->width() / screen->width() - share) < 0.01; }, 5000))
            << "the list takes " << start->width() / screen->width() << " after a drag by " << dx;
        EXPECT_NEAR(controller->property("listShare").toDouble(), share, 0.01);
    }

    // The card menu watches the issue: a spinner on the card, then the message.
    openCardMenu(d, firstKey());
    d.saveScreenshot(u"card_menu"_s);
    own().jira().clearRequests();
    d.chooseMenuEntry(u"Watch issue"_s);
    dismissMessage(d);
    const QString watchers = u"/rest/api/"_s + api() + u"/issue/"_s + firstKey() + u"/watchers"_s;
    EXPECT_EQ(requests(u"POST"_s, watchers).size(), 1);
    d.saveScreenshot(u"watched"_s);
    // The site counts the signed-in user among the watchers.
    EXPECT_TRUE(siteIssue(firstKey()).value("fields").toObject().value("watches").toObject().value("isWatching").toBool());
    // The card's issue now is watched: its menu offers to stop.
    openCardMenu(d, firstKey());
    EXPECT_TRUE(d.waitUntil([&] { return d.menuEntryTexts().contains(u"Stop watching"_s); }, 5000))
        << d.menuEntryTexts().join(u", "_s).toStdString();
    d.pressKey(Qt::Key_Escape);
    d.waitGone(u"actionMenuEntry0"_s);

    // The picker assigns a user, then "Unassigned".
    openCardMenu(d, firstKey());
    d.chooseMenuEntry(u"Assign"_s);
    d.waitFor(u"assigneeRow_2"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"assignee_picker"_s);
    EXPECT_EQ(d.text(u"assigneeName"_s), u"Unassigned"_s);
    own().jira().clearRequests();
    d.click(u"assigneeRow_2"_s);
    d.waitGone(u"assigneeBottomSheet"_s);
    const QString assignee = u"/rest/api/"_s + api() + u"/issue/"_s + firstKey() + u"/assignee"_s;
    ASSERT_TRUE(d.waitUntil([&] { return requests(u"PUT"_s, assignee).size() == 1; }));
    const QJsonObject sent = QJsonDocument::fromJson(requests(u"PUT"_s, assignee).first().body).object();
    if (isCloud())
        EXPECT_EQ(sent.value("accountId").toString(), u"5b10ac8d82e05b22cc7d4ef5"_s);
    else
        EXPECT_EQ(sent.value("name").toString(), u"lee.okafor"_s);
    // The site holds the new assignee, and the details beside the list name them.
    const QString assigneeName = isCloud() ? u"Emma Richards"_s : u"Lee Okafor"_s;
    EXPECT_TRUE(d.waitUntil([&] { return shownAssignee(d) == assigneeName; }, 20000))
        << "the details name \"" << shownAssignee(d).toStdString() << "\"";
    const QJsonObject assigned = siteIssue(firstKey()).value("fields").toObject().value("assignee").toObject();
    EXPECT_EQ(assigned.value("displayName").toString().toStdString(), assigneeName.toStdString());
    d.saveScreenshot(u"assigned"_s);

    openCardMenu(d, firstKey());
    d.chooseMenuEntry(u"Assign"_s);
    d.waitFor(u"assigneeRow_0"_s, 20000);
    own().jira().clearRequests();
    d.click(u"assigneeRow_0"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requests(u"PUT"_s, assignee).size() == 1; }));
    const QJsonObject cleared = QJsonDocument::fromJson(requests(u"PUT"_s, assignee).first().body).object();
    const char *member = isCloud() ? "accountId" : "name";
    EXPECT_TRUE(cleared.contains(member) && cleared.value(member).isNull());
    EXPECT_TRUE(d.waitGone(u"assigneeBottomSheet"_s));
    // The site holds no assignee once it has answered the write.
    EXPECT_TRUE(d.waitUntil([&] { return siteIssue(firstKey()).value("fields").toObject().value("assignee").isNull(); }, 10000))
        << "the site holds no assignee";
    // The details beside the list say so too, with no refresh pressed.
    EXPECT_TRUE(d.waitUntil([&] { return shownAssignee(d) == u"Unassigned"_s; }, 10000))
        << "the details name \"" << shownAssignee(d).toStdString() << "\"";
    EXPECT_FALSE(d.shows(assigneeName, u"detailsPage"_s)) << "the details still name the old assignee";
    d.saveScreenshot(u"unassigned"_s);
}

TEST_P(TwoPaneE2eTest, theSortAndSaveFilterChipsResortTheListAndCreateTheFilter)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);

    d.click(u"issueListSortChip"_s);
    d.waitFor(u"sorterRowTap_Created"_s);
    d.click(u"sortersDone"_s);
    // Done without a choice keeps the sheet open: once the window is still
    // (a closing sheet would have slid away by then) it is there.
    EXPECT_TRUE(d.waitUntilStill());
    EXPECT_TRUE(d.find(u"sortersBottomSheet"_s)) << "Done without a choice keeps the sheet open";
    d.click(u"sorterRowTap_Created"_s);
    d.waitFor(u"sorterArrow_Created"_s);
    d.saveScreenshot(u"sort_sheet"_s);
    own().jira().clearRequests();
    d.click(u"sortersDone"_s);
    d.waitGone(u"sortersBottomSheet"_s);
    const QString search = isCloud() ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !requests(u"POST"_s, search).isEmpty(); }));
    const QString jql = QJsonDocument::fromJson(requests(u"POST"_s, search).first().body).object().value("jql").toString();
    EXPECT_TRUE(jql.endsWith(u"ORDER BY \"Created\" ASC"_s)) << jql.toStdString();
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);
    // The chip names the order the list now follows.
    ASSERT_TRUE(d.waitUntil([&] {
        auto *chip = d.find(u"issueListSortChip"_s);
        return chip && chip->property("label").toString() == u"Sort by: Created \u2191"_s;
    }, 10000)) << d.property(u"issueListSortChip"_s, "label").toString().toStdString();

    d.click(u"issueListSaveFilterChip"_s);
    d.waitFor(u"createFilterSave"_s);
    d.click(u"createFilterSave"_s);
    d.waitFor(u"toastMessage"_s);
    EXPECT_TRUE(d.find(u"createFilterBottomSheet"_s)) << "an empty name is refused";
    d.typeText(u"textInput"_s, u"My filter"_s);
    d.saveScreenshot(u"save_filter_sheet"_s);
    own().jira().clearRequests();
    d.click(u"createFilterSave"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requests(u"POST"_s, u"/rest/api/2/filter"_s).size() == 1; }));
    const QJsonObject filter =
        QJsonDocument::fromJson(requests(u"POST"_s, u"/rest/api/2/filter"_s).first().body).object();
    EXPECT_EQ(filter.value("name").toString(), u"My filter"_s);
    dismissMessage(d);
}

// An assign the site refuses (500 with Jira's text) says so with the site's
// reason; the site keeps the old assignee (read back) and the details beside
// the list still name them.
TEST_P(TwoPaneE2eTest, aRefusedAssignSaysWhatDidNotHappenWithTheSitesReason)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListAndIssueDetailsScreen"_s, 20000);
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);
    ASSERT_TRUE(d.waitUntil([&] { return !shownAssignee(d).isEmpty(); }, 20000));
    const QString before = shownAssignee(d);
    const QJsonValue siteBefore = siteIssue(firstKey()).value("fields").toObject().value("assignee");

    const QString assignee = u"/rest/api/"_s + api() + u"/issue/"_s + firstKey() + u"/assignee"_s;
    own().refuse(u"PUT"_s, assignee, 500, u"Assignee service down"_s);
    openCardMenu(d, firstKey());
    d.chooseMenuEntry(u"Assign"_s);
    d.waitFor(u"assigneeRow_2"_s, 20000);
    own().jira().clearRequests();
    d.click(u"assigneeRow_2"_s);
    const QString expected = u"The assignee was not changed: Assignee service down"_s;
    const auto told = [&] {
        return (d.find(u"alertDialog"_s) && d.shows(expected, u"alertDialog"_s)) ||
               (d.find(u"toastMessage"_s) && d.text(u"toastMessage"_s).contains(expected));
    };
    const bool said = d.waitUntil(told, 20000);
    d.saveScreenshot(u"assign_refused"_s);
    ASSERT_TRUE(said) << "no words for the refused assign";
    EXPECT_EQ(requests(u"PUT"_s, assignee).size(), 1) << "one press, one write";
    EXPECT_EQ(siteIssue(firstKey()).value("fields").toObject().value("assignee"), siteBefore) << "the site keeps the assignee";
    EXPECT_EQ(shownAssignee(d), before) << "the details still name the assignee the site holds";
    if (d.find(u"alertDialog"_s))
        dismissMessage(d);
}

// A watch from a card's menu that the site keeps at once but answers long after: past 3 s a notice below
// the list says it is still waiting and offers Cancel; Cancel stops the wait, the site is read back and the
// words say it holds the watch, which the card's menu then shows; one press sent one write.
TEST_P(TwoPaneE2eTest, aWatchThatWaitsOffersCancelBelowTheListAndTellsWhatTheSiteHolds)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListAndIssueDetailsScreen"_s, 20000);
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);
    d.waitUntilStill();

    const QString watchers = u"/rest/api/"_s + api() + u"/issue/"_s + firstKey() + u"/watchers"_s;
    own().storeThenWait(u"POST"_s, watchers, 30);
    openCardMenu(d, firstKey());
    own().jira().clearRequests();
    d.chooseMenuEntry(u"Watch issue"_s);
    if (!d.waitUntil([&] { return d.find(u"issueListWriteWaiting"_s) != nullptr; }, 20000)) {
        d.saveScreenshot(u"no_list_wait_notice"_s);
        FAIL() << "no wait notice below the list";
    }
    EXPECT_EQ(d.text(u"issueListWriteWaitingText"_s), u"Still waiting for the site…"_s);
    d.saveScreenshot(u"list_write_waiting"_s);
    d.click(u"issueListWriteWaitCancel"_s);
    EXPECT_TRUE(d.waitGone(u"issueListWriteWaiting"_s, 10000));

    QString told;
    ASSERT_TRUE(d.waitUntil([&] {
        // The list's notices say it all in their title.
        told = d.find(u"alertDialog"_s)    ? QString(d.text(u"dialogTitle"_s) + u' ' + d.text(u"dialogMessage"_s)).trimmed()
               : d.find(u"toastMessage"_s) ? d.text(u"toastMessage"_s)
                                           : QString();
        return !told.isEmpty();
    }, 20000)) << "nothing told after Cancel";
    d.saveScreenshot(u"list_write_wait_stopped"_s);
    EXPECT_EQ(told, u"The site did not answer, but it holds the change to the watchers."_s);
    EXPECT_TRUE(siteIssue(firstKey()).value("fields").toObject().value("watches").toObject().value("isWatching").toBool());
    EXPECT_EQ(requests(u"POST"_s, watchers).size(), 1) << "one press, one write";
    if (d.find(u"alertDialog"_s)) {
        d.click(u"dialogSubmit"_s);
        d.waitGone(u"alertDialog"_s);
    }
    openCardMenu(d, firstKey());
    EXPECT_TRUE(d.waitUntil([&] { return d.menuEntryTexts().contains(u"Stop watching"_s); }, 10000))
        << d.menuEntryTexts().join(u", "_s).toStdString();
    d.pressKey(Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TwoPaneE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
