// A refresh of the home list that the site refuses (a gateway's 408 with
// Jira's text) on each demo shape: the list and the issue beside it stay on
// screen, the failure and Retry stand above the list, the status is named in
// words beside the site's text, and Retry brings the list back once the site
// answers again.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class KeptOnFailureE2eTest : public ::testing::TestWithParam<DemoShape>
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
    QString searchPath() const { return isCloud() ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s; }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(KeptOnFailureE2eTest, aFailedRefreshKeepsTheListAndTheIssueWithTheReasonAndRetryAbove)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListAndIssueDetailsScreen"_s, 20000);
    d.waitFor(u"issueCard_"_s + firstKey(), 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, firstKey()); }, 20000));

    site.refuse(u"*"_s, searchPath(), 408, u"The search took too long."_s);
    d.click(u"issueListRefresh"_s);
    d.waitFor(u"issueListFailureRetry"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"refresh_failed_list_kept"_s);
    const QString shown = d.text(u"issueListFailureMessage"_s);
    EXPECT_EQ(shown, u"The list could not be refreshed: The search took too long.\n"
                     "The site did not answer in time (status 408). Try again."_s);
    EXPECT_TRUE(d.find(u"issueCard_"_s + firstKey())) << "the list stays";
    EXPECT_TRUE(issueViewShows(d, firstKey())) << "the issue beside it stays";
    EXPECT_EQ(d.find(u"issueListError"_s), nullptr);
    EXPECT_EQ(d.find(u"twoPaneDetailsFailed"_s), nullptr);

    site.clearFailures();
    d.click(u"issueListFailureRetry"_s);
    ASSERT_TRUE(d.waitGone(u"issueListFailure"_s, 20000));
    EXPECT_TRUE(d.find(u"issueCard_"_s + firstKey()));
    EXPECT_TRUE(issueViewShows(d, firstKey()));
}

// A comment deletion the site refuses (403 with Jira's text) says what did not
// happen with the site's reason; the comment stays in the thread and on the
// site (read back).
TEST_P(KeptOnFailureE2eTest, aRefusedCommentDeleteSaysWhyAndTheCommentStays)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListAndIssueDetailsScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, firstKey()); }, 20000));
    const QString api = isCloud() ? u"3"_s : u"2"_s;
    const QString thread = u"/rest/api/"_s + api + u"/issue/"_s + firstKey() + u"/comment"_s;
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
    site.refuse(u"DELETE"_s, u"/rest/api/2/issue/"_s + firstKey() + u"/comment/"_s + id, 403,
                u"You do not have permission to delete this comment."_s);
    showIssueTab(d, 1);
    QQuickItem *row = d.waitFor(u"comment_"_s + id, 20000);
    ASSERT_NE(row, nullptr);
    d.waitUntilStill();
    row = d.find(u"comment_"_s + id);
    QQuickItem *menuButton = orvane::test::descendant(row, u"commentMenuButton"_s);
    ASSERT_NE(menuButton, nullptr);
    d.scrollIntoView(u"comment_"_s + id);
    d.click(menuButton);
    d.waitFor(u"commentMenuDelete"_s, 5000);
    d.click(u"commentMenuDelete"_s);
    d.waitFor(u"alertDialog"_s, 5000);
    d.click(u"dialogSubmit"_s);
    const QString expected = u"The comment was not deleted: You do not have permission to delete this comment."_s;
    const auto told = [&] {
        return (d.find(u"alertDialog"_s) && d.shows(expected, u"alertDialog"_s)) ||
               (d.find(u"toastMessage"_s) && d.text(u"toastMessage"_s).contains(expected));
    };
    const bool said = d.waitUntil(told, 20000);
    d.saveScreenshot(u"comment_delete_refused"_s);
    ASSERT_TRUE(said) << "no words for the refused deletion";
    EXPECT_EQ(siteIds(), before) << "the site keeps the comment";
    EXPECT_NE(d.find(u"comment_"_s + id), nullptr) << "the thread keeps the comment";
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptOnFailureE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
