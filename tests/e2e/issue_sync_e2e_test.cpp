// What the screen shows follows what the site holds: after each write made by
// taps, on a wide window (the list beside the issue) and on a narrow one (the
// list and the issue are pages of their own), the issue view and the list
// card show the issue as the site reads it back, without any refresh pressed.
// A card keeps the counts a write did not touch.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/screen_facts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace issue_sync_test {

// Two panes (the list beside the issue), or a narrow window where the list
// and the issue are pages of their own.
enum class Layout { TwoPanes, Narrow };
struct SyncCase {
    DemoShape shape;
    Layout layout;
};
void PrintTo(const SyncCase &c, std::ostream *os)
{
    *os << (c.shape == DemoShape::Cloud ? "Cloud" : "DataCenter") << (c.layout == Layout::Narrow ? ", narrow" : ", two panes");
}
std::string caseName(const ::testing::TestParamInfo<SyncCase> &info)
{
    return std::string(info.param.shape == DemoShape::Cloud ? "Cloud" : "DataCenter") +
           (info.param.layout == Layout::Narrow ? "_Narrow" : "_TwoPanes");
}

class IssueSyncTest : public ::testing::TestWithParam<SyncCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    bool cloud() const { return GetParam().shape == DemoShape::Cloud; }
    bool narrow() const { return GetParam().layout == Layout::Narrow; }
    QString project() const { return cloud() ? u"EX"_s : u"DEMO"_s; }
    QString firstKey() const { return project() + u"-1"_s; }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        if (narrow())
            app.view()->resize(600, 900);
        else
            app.view()->resize(1400, 900);
        E2eDriver &d = app.driver();
        if (!narrow())
            d.waitFor(u"issueListAndIssueDetailsScreen"_s, 30000);
        d.waitFor(u"issueCard_"_s + firstKey(), 20000);
        return d;
    }

    // The issue's view: beside the list a tap on its card shows it there; on a
    // narrow window the tap pushes it as a page of its own, over the list.
    void showIssue(E2eDriver &d, const QString &key)
    {
        if (!issueViewShows(d, key) || !d.find(u"issueDetailsScreen"_s)) {
            d.waitFor(u"issueCardTap_"_s + key, 20000);
            d.click(u"issueCardTap_"_s + key);
        }
        ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
        if (narrow()) {
            ASSERT_TRUE(d.waitUntil([&] { return d.find(u"issueCard_"_s + key) == nullptr; }, 10000))
                << "on a narrow window the issue stands as a page of its own";
        }
        d.waitFor(u"sectionList"_s, 20000);
    }
    // The list with the issue's card: beside the issue on a wide window; on a
    // narrow one the issue page's back arrow leads back to it.
    void showList(E2eDriver &d, const QString &key)
    {
        if (narrow() && d.find(u"issueDetailsScreen"_s))
            closeIssue(d);
        ASSERT_NE(d.waitFor(u"issueCard_"_s + key, 15000), nullptr);
    }

    // The issue's fields as the site holds them now.
    QJsonObject siteFields(const QString &key, const QString &fields)
    {
        return site.read(u"/rest/api/2/issue/"_s + key + u"?fields="_s + fields).object().value(u"fields"_s).toObject();
    }
    int siteAttachments(const QString &key) { return siteFields(key, u"attachment"_s).value(u"attachment"_s).toArray().size(); }
    int siteComments(const QString &key)
    {
        return siteFields(key, u"comment"_s).value(u"comment"_s).toObject().value(u"comments"_s).toArray().size();
    }

    QQuickItem *card(E2eDriver &d, const QString &key) { return d.find(u"issueCard_"_s + key); }
    QVariant cardValue(E2eDriver &d, const QString &key, const char *property)
    {
        QQuickItem *c = card(d, key);
        return c ? c->property(property) : QVariant();
    }
    // The card's counts equal the site's.
    ::testing::AssertionResult cardCountsAreTheSites(E2eDriver &d, const QString &key)
    {
        const int attachments = siteAttachments(key);
        const int comments = siteComments(key);
        const bool same = d.waitUntil([&] {
            return shownCardCount(d, key, u"issueAttachmentCount"_s) == QString::number(attachments) &&
                   shownCardCount(d, key, u"issueCommentCount"_s) == QString::number(comments);
        }, 15000);
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the card draws " << shownCardCount(d, key, u"issueAttachmentCount"_s).toStdString() << " attachments and "
               << shownCardCount(d, key, u"issueCommentCount"_s).toStdString() << " comments; the site holds " << attachments
               << " and " << comments << "\n" << requests();
    }
    std::string requests() const
    {
        std::string out;
        for (const auto &r : site.jira().requests())
            out += r.method.toStdString() + ' ' + r.path.toStdString() + '?' + r.query.left(160).toStdString() + ' ' +
                   r.body.left(160).toStdString() + '\n';
        return out;
    }

    void openCardMenu(E2eDriver &d, const QString &key)
    {
        d.click(u"issueCardMore_"_s + key);
        d.waitFor(u"actionMenuEntry0"_s);
    }
    // The menu's entry with this title, once the menu shows it.
    QString menuEntry(E2eDriver &d, const QString &title)
    {
        QString entry;
        d.waitUntil([&] {
            for (int i = 0; i < 30 && entry.isEmpty(); ++i)
                if (d.find(u"actionMenuTitle%1"_s.arg(i)) && d.text(u"actionMenuTitle%1"_s.arg(i)) == title)
                    entry = u"actionMenuEntry%1"_s.arg(i);
            return !entry.isEmpty();
        }, 10000);
        return entry;
    }
    void chooseTransitionTo(E2eDriver &d, const QString &status)
    {
        int row = -1;
        d.waitUntil([&] {
            for (int i = 0; i < 10; ++i)
                if (d.find(u"transitionStatus%1"_s.arg(i)) &&
                    d.text(u"transitionStatus%1"_s.arg(i)).replace(QChar(0x00a0), u' ').compare(status, Qt::CaseInsensitive) == 0)
                    row = i;
            return row >= 0;
        }, 15000);
        ASSERT_GE(row, 0) << "no transition leads to " << status.toStdString();
        d.click(u"transitionRowButton%1"_s.arg(row));
    }
    // A left-button click at the centre of an item that has no name of its own.
    void press(QQuickItem *item)
    {
        ASSERT_NE(item, nullptr);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, at);
    }
    bool wrote(const QString &method, const QString &pathEnd)
    {
        for (const auto &r : site.jira().requests())
            if (r.method == method && r.path.endsWith(pathEnd))
                return true;
        return false;
    }
    // The requests that read the issue's list card again (no list refresh is pressed).
    std::string writes() const
    {
        std::string out;
        for (const auto &r : site.jira().requests())
            if (r.method != u"GET"_s)
                out += r.method.toStdString() + ' ' + r.path.toStdString() + '\n';
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

// A transition and a comment made in the issue view and an assignment made
// from the card's menu, beside the list and on a narrow window: the site
// holds each, the issue view shows it (the status chip, the comment's row in
// the thread, the assignee section) and the list card draws it (its status,
// its counts: a comment made on the issue's own page reaches the card too).
TEST_P(IssueSyncTest, aTransitionACommentAndAnAssignmentShowInBothPanesAndTheCardKeepsItsCounts)
{
    E2eDriver &d = start();
    const QString key = firstKey();
    ASSERT_TRUE(cardCountsAreTheSites(d, key)) << "before any change";
    ASSERT_GT(siteAttachments(key), 0);
    showIssue(d, key);

    // The issue's status, from the issue view's chip.
    d.click(u"statusChipTap"_s);
    chooseTransitionTo(d, u"In Progress"_s);
    ASSERT_TRUE(d.waitUntil([&] { return siteFields(key, u"status"_s)[u"status"_s][u"name"_s].toString() == u"In Progress"_s; }, 15000));
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == u"In Progress"_s; }, 15000)) << "the issue view";
    showList(d, key);
    EXPECT_TRUE(d.waitUntil([&] { return shownCardStatus(d, key) == u"IN PROGRESS"_s; }, 15000))
        << "the card draws " << ::testing::PrintToString(shownCardStatus(d, key));
    EXPECT_TRUE(cardCountsAreTheSites(d, key)) << "after the transition";
    d.saveScreenshot(u"after_transition"_s);

    // A comment from the Comments tab.
    showIssue(d, key);
    showIssueTab(d, 1);
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"softwareToolbarPage"_s) != nullptr; }, 20000));
    const int commentsBefore = siteComments(key);
    // Into the editor by Tab, as a keyboard user does, then the words typed.
    QQuickItem *edit = d.tabUntil(u"quillTextEdit"_s);
    for (const QChar c : u"Synced"_s)
        QTest::keyClick(app.view(), char(c.unicode()));
    ASSERT_TRUE(d.waitUntil([&] { return edit->property("text").toString().contains(u"Synced"_s); }, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"toolbarSend"_s) != nullptr; }, 10000));
    d.saveScreenshot(u"comment_typed"_s);
    d.click(u"toolbarSend"_s);
    ASSERT_TRUE(d.waitUntil([&] { return siteComments(key) == commentsBefore + 1; }, 20000)) << writes();
    EXPECT_TRUE(waitForShownComment(d, u"Synced"_s, 15000))
        << "the thread shows the comment: " << ::testing::PrintToString(shownComments(d.find(u"commentsPage"_s)));
    d.saveScreenshot(u"after_comment_thread"_s);
    if (!narrow())
        showIssueTab(d, 0);
    showList(d, key);
    EXPECT_TRUE(cardCountsAreTheSites(d, key)) << "after the comment";
    d.saveScreenshot(u"after_comment"_s);

    // An assignment from the card's menu.
    openCardMenu(d, key);
    d.click(menuEntry(d, u"Assign"_s));
    d.waitFor(u"assigneeRow_2"_s, 20000);
    d.click(u"assigneeRow_2"_s);
    d.waitGone(u"assigneeBottomSheet"_s);
    QString assignee;
    ASSERT_TRUE(d.waitUntil([&] {
        assignee = siteFields(key, u"assignee"_s)[u"assignee"_s][u"displayName"_s].toString();
        return !assignee.isEmpty() && assignee != site.signedInAccount().displayName;
    }, 15000)) << writes();
    EXPECT_TRUE(cardCountsAreTheSites(d, key)) << "after the assignment";
    showIssue(d, key);
    if (narrow())
        showIssueTab(d, 0);
    EXPECT_TRUE(d.waitUntil([&] { return shownSectionValue(d, u"assignee"_s) == assignee; }, 15000))
        << "the issue view's assignee section shows " << ::testing::PrintToString(shownSectionValue(d, u"assignee"_s))
        << "; the site holds " << ::testing::PrintToString(assignee);
    d.saveScreenshot(u"after_assignment"_s);
}

// Work logged from the card's menu shows in the issue view: beside the list
// while the form that logged it is still open; on a narrow window once the
// issue is opened after it.
TEST_P(IssueSyncTest, workLoggedFromTheCardMenuShowsInTheIssueViewBeforeTheFormCloses)
{
    E2eDriver &d = start();
    const QString key = firstKey();
    if (!narrow()) {
        showIssue(d, key);
        d.waitFor(u"editButton"_s, 20000);
    }
    // Work logged from the card's menu.
    openCardMenu(d, key);
    d.click(menuEntry(d, u"Log time"_s));
    d.waitFor(u"logWorkForm"_s, 20000);
    d.waitFor(u"timeSpentInput"_s, 20000);
    d.typeText(u"timeSpentInput"_s, u"1d 2h"_s);
    d.click(u"pageAction"_s);
    QString spent;
    ASSERT_TRUE(d.waitUntil([&] {
        spent = siteFields(key, u"timetracking"_s)[u"timetracking"_s][u"timeSpent"_s].toString();
        return !spent.isEmpty();
    }, 20000)) << writes();
    const auto sectionShowsSpent = [&] {
        return d.waitUntil([&] { return shownSectionValue(d, u"timetracking"_s).contains(spent); }, 15000);
    };
    if (!narrow()) {
        EXPECT_TRUE(sectionShowsSpent()) << "the time tracking section behind the form shows "
                                         << ::testing::PrintToString(shownSectionValue(d, u"timetracking"_s))
                                         << "; the site holds " << spent.toStdString();
        EXPECT_EQ(d.find(u"noTimeTracking_timetracking"_s), nullptr);
    }
    d.saveScreenshot(u"after_log_work"_s);
    // The form tells its outcome once the app has the site's answer, which can come a moment after the
    // site holds the work: the dialog is awaited, else it could come over the list after the form is left.
    d.waitFor(u"alertDialog"_s, 20000);
    if (d.find(u"alertDialog"_s)) {
        d.click(u"dialogSubmit"_s);
        d.waitGone(u"alertDialog"_s);
    }
    if (d.find(u"logWorkScreen"_s)) {
        d.click(u"backButton"_s);
        d.waitGone(u"logWorkScreen"_s, 10000);
    }
    if (narrow()) {
        showIssue(d, key);
        d.scrollIntoView(u"section_timetracking"_s);
        EXPECT_TRUE(sectionShowsSpent()) << "the time tracking section of the issue opened after shows "
                                         << ::testing::PrintToString(shownSectionValue(d, u"timetracking"_s))
                                         << "; the site holds " << spent.toStdString();
        d.saveScreenshot(u"issue_after_log_work"_s);
    }
}

// A watcher added in the watchers dialog shows in the section as soon as the
// dialog closes: the section lists the watchers the site holds.
TEST_P(IssueSyncTest, theWatchersSectionListsTheSitesWatchersAfterTheDialogChangedThem)
{
    E2eDriver &d = start();
    const QString key = firstKey();
    const auto siteWatchers = [&] {
        return site.read(u"/rest/api/2/issue/"_s + key + u"/watchers"_s).object().value(u"watchers"_s).toArray().size();
    };
    const auto chips = [&] {
        int n = 0;
        while (d.find(u"userChip_watches_%1"_s.arg(n)))
            ++n;
        return n;
    };
    showIssue(d, key);
    const int before = siteWatchers();
    d.waitFor(u"sectionActionTap_watches"_s, 20000);
    d.scrollIntoView(u"sectionActionTap_watches"_s);
    d.click(u"sectionActionTap_watches"_s);
    d.waitForScreen(u"watchersScreen"_s);
    // The first row of someone who does not watch the issue yet.
    d.waitFor(u"watcherRow_1"_s, 20000);
    int row = 1;
    for (int i = 0; i < 10; ++i) {
        QQuickItem *r = d.find(u"watcherRow_%1"_s.arg(i));
        QQuickItem *widget = r ? orvane::test::descendant(r, u"watcherEyeTap_%1"_s.arg(i)) : nullptr;
        for (QQuickItem *up = widget; up; up = up->parentItem()) {
            const QVariant watching = up->property("isWatching");
            if (watching.isValid()) {
                if (!watching.toBool()) {
                    row = i;
                    i = 10;
                }
                break;
            }
        }
    }
    d.click(u"watcherEyeTap_%1"_s.arg(row));
    ASSERT_TRUE(d.waitUntil([&] { return siteWatchers() != before; }, 15000)) << writes();
    d.waitGone(u"watcherBusy_%1"_s.arg(row), 5000);
    d.click(u"watchersBack"_s);
    ASSERT_TRUE(d.waitGone(u"watchersScreen"_s));
    EXPECT_TRUE(d.waitUntil([&] { return chips() == siteWatchers(); }, 15000))
        << "the section shows " << chips() << " watchers; the site holds " << siteWatchers();
    d.saveScreenshot(u"after_watchers"_s);

    // Opened anew, the issue reads its watchers from the site: the section
    // lists each of them by name, not "No Watchers".
    const QJsonArray held =
        site.read(u"/rest/api/2/issue/"_s + key + u"/watchers"_s).object().value(u"watchers"_s).toArray();
    ASSERT_FALSE(held.isEmpty());
    const QString other = project() + u"-2"_s;
    showList(d, other);
    showIssue(d, other);
    showList(d, key);
    showIssue(d, key);
    d.waitFor(u"sectionActionTap_watches"_s, 20000);
    d.scrollIntoView(u"sectionActionTap_watches"_s);
    EXPECT_TRUE(d.waitUntil([&] { return chips() == held.size(); }, 15000))
        << "after opening the issue again the section shows " << chips() << " watchers; the site holds " << held.size();
    QStringList names;
    for (const auto &w : held)
        names << w.toObject().value(u"displayName"_s).toString();
    EXPECT_EQ(shownSectionValue(d, u"watches"_s), names.join(u", "_s)) << "the watchers section names the site's watchers";
    d.saveScreenshot(u"watchers_after_reopening"_s);
}

INSTANTIATE_TEST_SUITE_P(Layouts, IssueSyncTest,
                         ::testing::Values(SyncCase{DemoShape::DataCenter, Layout::TwoPanes}, SyncCase{DemoShape::Cloud, Layout::TwoPanes},
                                           SyncCase{DemoShape::DataCenter, Layout::Narrow}, SyncCase{DemoShape::Cloud, Layout::Narrow}),
                         caseName);

} // namespace issue_sync_test
