// Refusals on a narrow window (the list and the issue pages of their own), on
// each demo shape: an assign the site refuses from the card's menu, a comment
// deletion it refuses on the issue's page, and a refresh of the list it
// refuses. Each says what did not happen with the site's reason; the site
// (read back) and every view of the issue keep what they held, and the list
// stays on screen under the failure and its Retry.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/layouts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class NarrowRefusalsE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    QString firstKey() const { return isCloud() ? u"EX-1"_s : u"DEMO-1"_s; }
    QString api() const { return isCloud() ? u"3"_s : u"2"_s; }
    QString searchPath() const { return isCloud() ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s; }

    // The app on the narrow window, its home list loaded.
    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        resizeFor(app.view(), WindowLayout::Narrow);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        d.waitFor(u"issueCard_"_s + firstKey(), 20000);
        d.waitUntilStill();
        return d;
    }
    int requests(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path == path;
        return n;
    }
    QJsonObject siteIssue(const QString &key)
    {
        return site.read(u"/rest/api/"_s + api() + u"/issue/"_s + key).object();
    }
    // Words of a refusal, in a notice or a toast.
    static bool says(E2eDriver &d, const QString &words)
    {
        return (d.find(u"alertDialog"_s) && d.shows(words, u"alertDialog"_s)) ||
               (d.find(u"toastMessage"_s) && d.text(u"toastMessage"_s).contains(words));
    }
    static void dismissNotice(E2eDriver &d)
    {
        if (!d.find(u"alertDialog"_s))
            return;
        d.click(u"dialogSubmit"_s);
        d.waitGone(u"alertDialog"_s);
    }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

// The card's menu assigns from the list; the site refuses (500 with Jira's
// text): the words say so, one write went, and the site and the issue's page
// opened afterwards keep the old assignee.
TEST_P(NarrowRefusalsE2eTest, aRefusedAssignFromTheListSaysWhyAndTheIssuePageKeepsTheAssignee)
{
    E2eDriver &d = start();
    const QJsonValue siteBefore = siteIssue(firstKey()).value("fields").toObject().value("assignee");
    ASSERT_TRUE(showIssueIn(d, WindowLayout::Narrow, firstKey()));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"userName_assignee_0"_s) != nullptr; }, 20000));
    const QString shownBefore = d.text(u"userName_assignee_0"_s);
    showListIn(d, WindowLayout::Narrow);
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);
    d.waitUntilStill();

    const QString assignee = u"/rest/api/"_s + api() + u"/issue/"_s + firstKey() + u"/assignee"_s;
    site.refuse(u"PUT"_s, assignee, 500, u"Assignee service down"_s);
    d.click(u"issueCardMore_"_s + firstKey());
    d.waitFor(u"actionMenuEntry0"_s);
    d.chooseMenuEntry(u"Assign"_s);
    d.waitFor(u"assigneeRow_2"_s, 20000);
    site.jira().clearRequests();
    d.click(u"assigneeRow_2"_s);
    const QString expected = u"The assignee was not changed: Assignee service down"_s;
    const bool said = d.waitUntil([&] { return says(d, expected); }, 20000);
    d.saveScreenshot(u"narrow_assign_refused"_s);
    ASSERT_TRUE(said) << "no words for the refused assign";
    EXPECT_EQ(requests(u"PUT"_s, assignee), 1) << "one press, one write";
    EXPECT_EQ(siteIssue(firstKey()).value("fields").toObject().value("assignee"), siteBefore)
        << "the site keeps the assignee";
    dismissNotice(d);

    ASSERT_TRUE(showIssueIn(d, WindowLayout::Narrow, firstKey()));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"userName_assignee_0"_s) != nullptr; }, 20000));
    EXPECT_EQ(d.text(u"userName_assignee_0"_s), shownBefore) << "the issue's page names the assignee the site holds";
}

// A comment deletion the site refuses (403 with Jira's text) on the issue's
// page: the words say so, the comment stays in the thread and on the site.
TEST_P(NarrowRefusalsE2eTest, aRefusedCommentDeleteOnTheIssuePageSaysWhyAndTheCommentStays)
{
    E2eDriver &d = start();
    ASSERT_TRUE(showIssueIn(d, WindowLayout::Narrow, firstKey()));
    const QString thread = u"/rest/api/"_s + api() + u"/issue/"_s + firstKey() + u"/comment"_s;
    const auto siteIds = [&] {
        QStringList ids;
        for (const QJsonValue &c : site.read(thread).object().value(u"comments"_s).toArray())
            ids << c.toObject().value(u"id"_s).toVariant().toString();
        return ids;
    };
    const QStringList before = siteIds();
    ASSERT_FALSE(before.isEmpty());
    const QString id = before.first();

    // Both shapes delete a comment through version 2 of the REST API.
    const QString path = u"/rest/api/2/issue/"_s + firstKey() + u"/comment/"_s + id;
    site.refuse(u"DELETE"_s, path, 403, u"You do not have permission to delete this comment."_s);
    showIssueTab(d, 1);
    ASSERT_NE(d.waitFor(u"comment_"_s + id, 20000), nullptr);
    d.waitUntilStill();
    d.scrollIntoView(u"comment_"_s + id);
    QQuickItem *menuButton = orvane::test::descendant(d.find(u"comment_"_s + id), u"commentMenuButton"_s);
    ASSERT_NE(menuButton, nullptr);
    d.click(menuButton);
    d.waitFor(u"commentMenuDelete"_s, 5000);
    d.click(u"commentMenuDelete"_s);
    d.waitFor(u"alertDialog"_s, 5000);
    site.jira().clearRequests();
    d.click(u"dialogSubmit"_s);
    const QString expected = u"The comment was not deleted: You do not have permission to delete this comment."_s;
    const bool said = d.waitUntil([&] { return says(d, expected); }, 20000);
    d.saveScreenshot(u"narrow_comment_delete_refused"_s);
    ASSERT_TRUE(said) << "no words for the refused deletion";
    EXPECT_EQ(requests(u"DELETE"_s, path), 1) << "one press, one write";
    EXPECT_EQ(siteIds(), before) << "the site keeps the comment";
    dismissNotice(d);
    EXPECT_NE(d.find(u"comment_"_s + id), nullptr) << "the thread keeps the comment";
}

// A refresh of the list the site refuses (a gateway's 408 with Jira's text):
// the list stays under the failure and its Retry, with the status named in
// words; its issue still opens from it; Retry brings the list back once the
// site answers again.
TEST_P(NarrowRefusalsE2eTest, aFailedRefreshKeepsTheListWithTheReasonAndRetryAbove)
{
    E2eDriver &d = start();
    site.refuse(u"*"_s, searchPath(), 408, u"The search took too long."_s);
    d.click(u"issueListRefresh"_s);
    d.waitFor(u"issueListFailureRetry"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"narrow_refresh_failed_list_kept"_s);
    EXPECT_EQ(d.text(u"issueListFailureMessage"_s), u"The list could not be refreshed: The search took too long.\n"
                                                     "The site did not answer in time (status 408). Try again."_s);
    EXPECT_TRUE(d.find(u"issueCard_"_s + firstKey())) << "the list stays";
    EXPECT_EQ(d.find(u"issueListError"_s), nullptr);

    // The issue of the list kept still opens, and leads back to the list.
    ASSERT_TRUE(showIssueIn(d, WindowLayout::Narrow, firstKey()));
    showListIn(d, WindowLayout::Narrow);
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);
    EXPECT_NE(d.find(u"issueListFailureRetry"_s), nullptr) << "the failure stays until the list is read again";

    site.clearFailures();
    d.click(u"issueListFailureRetry"_s);
    ASSERT_TRUE(d.waitGone(u"issueListFailure"_s, 20000));
    EXPECT_TRUE(d.find(u"issueCard_"_s + firstKey()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, NarrowRefusalsE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
