// The home list of the Data Center demo site on a narrow window: the shell's
// start checks the user's time zone; the list menu waits for the list; the
// card's comment count opens the issue's comments and the card is read again when
// they close; an issue opened from the list is deleted from its actions menu,
// which leaves the issue view and drops the card from the list; a picture the
// site cannot give is the warning or the grey person.

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/support/analytics_recorder.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class IssueCardE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    int requests(const QString &method, const QString &path, const QByteArray &bodyPart = {})
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path == path && r.body.contains(bodyPart);
        return n;
    }
    // The count a card draws for "issueAttachment" / "issueComment", "(none)" when it draws none.
    static QString shownCount(QQuickItem *card, const QString &name)
    {
        QQuickItem *count = test::descendant(card, name + u"Count"_s);
        return count && count->isVisible() ? count->property("text").toString() : u"(none)"_s;
    }
    // The entry of the open actions menu with this title, once the menu lists it.
    QString menuEntry(E2eDriver &d, const QString &title)
    {
        QString entry;
        d.waitUntil([&] {
            for (int i = 0; i < 30; ++i)
                if (d.find(u"actionMenuTitle%1"_s.arg(i)) && d.text(u"actionMenuTitle%1"_s.arg(i)) == title) {
                    entry = u"actionMenuEntry%1"_s.arg(i);
                    return true;
                }
            return false;
        }, 5000);
        return entry;
    }
    // Whether the site still holds the issue (a deleted one answers 404).
    bool siteHolds(const QString &key) const
    {
        return site.read(u"/rest/api/2/issue/"_s + key).object().value(u"key"_s).toString() == key;
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    test::AnalyticsRecorder analytics;
};

} // namespace

TEST_F(IssueCardE2eTest, theCommentCountOpensTheCommentsAndTheCardIsReadAgainAfterwards)
{
    // The home list answers late, so its loading state can be seen. The cards show the attachments and
    // comments the site holds: DEMO-1 has two of each, DEMO-3 none.
    QList<fake::Route> routes = site.routes();
    for (auto &r : routes)
        if (r.method == u"POST"_s && r.path == u"/rest/api/2/search"_s)
            r.delayMs = 3000;
    site.jira().setRoutes(routes);
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListTitleTap"_s, 20000);
    EXPECT_EQ(d.find(u"issueListMenuButton"_s), nullptr) << "no list menu before the list is loaded";
    QQuickItem *card = d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    EXPECT_NE(d.find(u"issueListMenuButton"_s), nullptr);
    EXPECT_EQ(shownCount(card, u"issueAttachment"_s), u"2"_s);
    EXPECT_EQ(shownCount(card, u"issueComment"_s), u"2"_s);
    QQuickItem *none = d.waitFor(u"issueCard_DEMO-3"_s, 5000);
    EXPECT_EQ(shownCount(none, u"issueAttachment"_s), u"0"_s) << "a count the reply gave is shown, 0 included";
    EXPECT_EQ(shownCount(none, u"issueComment"_s), u"0"_s);
    d.saveScreenshot(u"list_counts"_s);
    // The shell's start checked the Jira user's time zone (never checked in
    // this profile before).
    ASSERT_TRUE(d.waitUntil([] { return AppBlocValues::jiraTimeZone() == u"Europe/Berlin"_s; }, 20000));
    EXPECT_GT(local_data::SharedPreferenceWrapper::getLastTimezoneCheck(), 0);

    site.jira().clearRequests();
    d.click(u"issueCommentsTap_DEMO-1"_s);
    d.waitFor(u"comment_10300"_s, 20000);
    d.waitForScreen(u"commentsList"_s);
    EXPECT_GE(requests(u"GET"_s, u"/rest/api/2/issue/DEMO-1/comment"_s), 1);
    EXPECT_EQ(requests(u"POST"_s, u"/rest/api/2/search"_s), 0) << "nothing is re-read while the page is open";

    d.click(u"commentsBackButton"_s);
    ASSERT_TRUE(d.waitGone(u"commentsList"_s));
    // EditIssue: the card's issue is searched by its key.
    ASSERT_TRUE(d.waitUntil([&] { return requests(u"POST"_s, u"/rest/api/2/search"_s, "DEMO-1") == 1; }, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"issueChangeSpinner"_s) == nullptr; }, 20000));
    EXPECT_NE(d.find(u"issueCard_DEMO-1"_s), nullptr);
    d.saveScreenshot(u"list_after_comments"_s);
}

// A site that leaves an issue's attachments and comments out of its answer (fields it does not offer): the
// card draws no counts for them rather than a 0.
TEST_F(IssueCardE2eTest, aCountTheSiteLeavesOutIsNotDrawn)
{
    const QJsonObject fields{{u"summary"_s, u"Add the demo's issues"_s},
                             {u"status"_s, QJsonObject{{u"name"_s, u"To Do"_s}, {u"id"_s, u"10000"_s}}},
                             {u"issuetype"_s, QJsonObject{{u"name"_s, u"Task"_s}, {u"id"_s, u"10001"_s}}},
                             {u"project"_s, QJsonObject{{u"key"_s, u"DEMO"_s}, {u"id"_s, u"10000"_s}}}};
    const QJsonObject issue{{u"id"_s, u"10101"_s}, {u"key"_s, u"DEMO-2"_s}, {u"fields"_s, fields}};
    const QJsonObject answer{{u"startAt"_s, 0}, {u"maxResults"_s, 20}, {u"total"_s, 1}, {u"issues"_s, QJsonArray{issue}}};
    const auto own = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, QJsonDocument(answer).toJson());
    site.jira().setRoutes(QList<fake::Route>{own} + site.routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    QQuickItem *card = d.waitFor(u"issueCard_DEMO-2"_s, 20000);
    // The card drawn from the answer: its summary shows, and so would its counts.
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *summary = test::descendant(card, u"issueSummary"_s);
        return summary && summary->property("text").toString() == u"Add the demo's issues"_s;
    }, 5000));
    EXPECT_EQ(shownCount(card, u"issueAttachment"_s), u"(none)"_s);
    EXPECT_EQ(shownCount(card, u"issueComment"_s), u"(none)"_s);
    d.saveScreenshot(u"list_counts_left_out"_s);
}

TEST_F(IssueCardE2eTest, deletingFromTheIssueViewLeavesItAndDropsTheCard)
{
    // The site's state answers the delete and drops the issue from what it holds.
    ASSERT_TRUE(siteHolds(u"DEMO-2"_s));
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitFor(u"issueCard_DEMO-2"_s, 20000);

    d.click(u"issueCardTap_DEMO-2"_s);
    d.waitFor(u"issueDetailsScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, u"DEMO-2"_s); }, 20000));
    d.waitFor(u"detailsSpeedDialTap"_s, 20000);

    d.click(u"detailsSpeedDialTap"_s);
    d.waitForScreen(u"actionMenuEntry0"_s);
    const QString remove = menuEntry(d, u"Delete"_s);
    ASSERT_FALSE(remove.isEmpty());
    // In a narrow window the menu is taller than the window: Delete is scrolled to.
    d.scrollIntoView(remove);
    d.saveScreenshot(u"issue_view_actions_menu_delete"_s);
    d.click(remove);
    d.waitForScreen(u"issueDeleteConfirmation"_s);
    EXPECT_EQ(requests(u"DELETE"_s, u"/rest/api/2/issue/DEMO-2"_s), 0) << "nothing goes before the confirmation";
    d.click(u"issueDeleteConfirm"_s);

    ASSERT_TRUE(d.waitUntil([&] { return requests(u"DELETE"_s, u"/rest/api/2/issue/DEMO-2"_s) == 1; }, 20000));
    ASSERT_TRUE(d.waitGone(u"issueDetailsScreen"_s, 20000)) << "the issue view is left";
    // The list says so and has dropped the card.
    d.waitFor(u"alertDialog"_s, 20000);
    d.saveScreenshot(u"list_after_delete"_s);
    d.click(u"dialogSubmit"_s);
    d.waitGone(u"alertDialog"_s);
    EXPECT_EQ(d.find(u"issueCard_DEMO-2"_s), nullptr);
    EXPECT_NE(d.find(u"issueCard_DEMO-1"_s), nullptr);
    // The counter's total no longer counts the deleted issue.
    ASSERT_TRUE(d.find(u"issueListCounterText"_s));
    EXPECT_TRUE(d.text(u"issueListCounterText"_s).endsWith(u" 3"_s)) << d.text(u"issueListCounterText"_s).toStdString();
    EXPECT_FALSE(siteHolds(u"DEMO-2"_s)) << "the site no longer holds the issue";
    EXPECT_TRUE(siteHolds(u"DEMO-1"_s));
}

TEST_F(IssueCardE2eTest, aRefusedDeleteSaysWhyInWordsAndKeepsTheIssue)
{
    auto refused = fake::Route::json(u"DELETE"_s, u"/rest/api/2/issue/DEMO-2"_s, 404,
                                     R"({"errorMessages":["Issue does not exist or you do not have permission to see it."],"errors":{}})");
    site.jira().setRoutes(QList<fake::Route>{refused} + site.routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitFor(u"issueCard_DEMO-2"_s, 20000);
    d.click(u"issueCardTap_DEMO-2"_s);
    d.waitFor(u"issueDetailsScreen"_s, 20000);
    d.waitFor(u"detailsSpeedDialTap"_s, 20000);
    d.click(u"detailsSpeedDialTap"_s);
    d.waitFor(u"actionMenuEntry0"_s);
    const QString remove = menuEntry(d, u"Delete"_s);
    ASSERT_FALSE(remove.isEmpty());
    d.scrollIntoView(remove);
    d.click(remove);
    d.waitFor(u"issueDeleteConfirm"_s, 10000);
    d.click(u"issueDeleteConfirm"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requests(u"DELETE"_s, u"/rest/api/2/issue/DEMO-2"_s) == 1; }, 20000));

    // Jira's reason, never "Bad response: status 404: {...}"; the issue stays.
    d.waitForScreen(u"alertDialog"_s, 20000);
    const QString shown = d.text(u"dialogTitle"_s) + d.text(u"dialogMessage"_s);
    EXPECT_EQ(shown.toStdString(), "Issue does not exist or you do not have permission to see it.");
    EXPECT_FALSE(shown.contains(u'{') || shown.contains(u"Bad response"_s));
    d.click(u"dialogSubmit"_s);
    d.waitGone(u"alertDialog"_s);
    EXPECT_NE(d.find(u"issueDetailsScreen"_s), nullptr) << "the issue view stays";
    EXPECT_EQ(d.text(u"issueTitle"_s), u"DEMO-2"_s);
    EXPECT_TRUE(siteHolds(u"DEMO-2"_s));
}

// Pixels of the window inside an item near a colour (an SVG's tint drawn on
// white keeps its hue at the middle of its strokes).
static int pixelsNear(QQuickView *view, QQuickItem *item, QColor colour)
{
    const QImage window = view->grabWindow();
    const qreal ratio = window.devicePixelRatio();
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    int n = 0;
    for (int y = int(box.top() * ratio); y < int(box.bottom() * ratio); ++y)
        for (int x = int(box.left() * ratio); x < int(box.right() * ratio); ++x) {
            const QColor c = window.pixelColor(x, y);
            n += qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24 &&
                 qAbs(c.blue() - colour.blue()) < 24;
        }
    return n;
}

TEST_F(IssueCardE2eTest, aPictureTheSiteCannotGiveShowsTheWarningOrTheGreyPersonInItsPlace)
{
    // The type and priority icons and the assignee's picture are addresses the site answers with 404;
    // the reporter has none.
    const QString missing = site.url() + u"/images/icons/no-such-picture.png"_s;
    const QJsonObject avatars{{u"48x48"_s, missing}, {u"24x24"_s, missing}};
    const QJsonObject fields{
        {u"summary"_s, u"Pictures the site cannot give"_s},
        {u"status"_s, QJsonObject{{u"name"_s, u"To Do"_s}, {u"id"_s, u"10000"_s}}},
        {u"issuetype"_s, QJsonObject{{u"name"_s, u"Task"_s}, {u"id"_s, u"10001"_s}, {u"iconUrl"_s, missing}}},
        {u"priority"_s, QJsonObject{{u"name"_s, u"High"_s}, {u"id"_s, u"2"_s}, {u"iconUrl"_s, missing}}},
        {u"assignee"_s, QJsonObject{{u"name"_s, u"dana"_s}, {u"displayName"_s, u"Dana Mercer"_s}, {u"avatarUrls"_s, avatars}}},
        {u"project"_s, QJsonObject{{u"key"_s, u"DEMO"_s}, {u"id"_s, u"10000"_s}}}};
    const QJsonObject issue{{u"id"_s, u"10101"_s}, {u"key"_s, u"DEMO-2"_s}, {u"fields"_s, fields}};
    const QJsonObject answer{{u"startAt"_s, 0}, {u"maxResults"_s, 20}, {u"total"_s, 1}, {u"issues"_s, QJsonArray{issue}}};
    const auto own = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, QJsonDocument(answer).toJson());
    site.jira().setRoutes(QList<fake::Route>{own} + site.routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    QQuickItem *card = d.waitFor(u"issueCard_DEMO-2"_s, 20000);
    QQuickItem *type = test::descendant(card, u"issueTypeIcon"_s);
    QQuickItem *priority = test::descendant(card, u"issuePriorityIcon"_s);
    QQuickItem *reporter = test::descendant(card, u"issueReporterAvatar"_s);
    QQuickItem *assignee = test::descendant(card, u"issueAssigneeAvatar"_s);
    ASSERT_TRUE(type && priority && reporter && assignee);

    const QColor amber(0xE9, 0xA2, 0x3B);
    const QColor grey(0x9E, 0x9E, 0x9E);
    EXPECT_TRUE(d.waitUntil([&] {
        return pixelsNear(app.view(), type, amber) > 4 && pixelsNear(app.view(), priority, amber) > 4 &&
               pixelsNear(app.view(), assignee, grey) > 10;
    }, 15000)) << "type " << pixelsNear(app.view(), type, amber) << ", priority " << pixelsNear(app.view(), priority, amber)
               << ", assignee " << pixelsNear(app.view(), assignee, grey);
    EXPECT_GT(pixelsNear(app.view(), reporter, grey), 10) << "a reporter without a picture is the grey person";
    d.saveScreenshot(u"list_pictures_missing"_s);
}
