// Pages whose request the Data Center demo site refuses, each reached as a
// person reaches it (the issue from the home list or the shell's search, its
// pages through the issue view's actions menu, pencil and sections): each says
// why in plain words (Jira's own message, or a sentence with the status; never
// the raw reply), offers Retry, and shows its data once the site answers again.
// A page with nothing to show says so.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class FailureStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        d().waitForScreen(u"homeScreen"_s);
    }
    E2eDriver &d() { return app.driver(); }

    // The site refuses `path` (any query) with this status and body until restore().
    void refuse(const QString &method, const QString &path, int status, const QByteArray &body)
    {
        site.jira().setRoutes(QList{fake::Route::json(method, path, status, body)} + site.routes());
    }
    void restore() { site.jira().setRoutes(site.routes()); }
    int requestsTo(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // The message in words: never a reply's JSON or markup.
    void expectWords(const QString &name, const QString &words)
    {
        const QString shown = d().text(name);
        EXPECT_EQ(shown.toStdString(), words.toStdString());
        EXPECT_FALSE(shown.contains(u'{') || shown.contains(u'<') || shown.contains(u"Bad response"_s)) << shown.toStdString();
    }

    // The item lies wholly inside the dialog box (nothing cut off on either side).
    void expectInsideDialog(const QString &name)
    {
        QQuickItem *box = d().find(u"dialogBox"_s);
        QQuickItem *item = d().find(name);
        ASSERT_TRUE(box && item) << name.toStdString();
        const QRectF boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        const QRectF itemRect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_TRUE(boxRect.contains(itemRect)) << name.toStdString() << " at x " << itemRect.x() << ".."
                                                << itemRect.right() << ", the dialog " << boxRect.x() << ".."
                                                << boxRect.right();
    }

    // Waits until the item has come to rest: the same place and size over a
    // run of polls (a form that slides in, a page laid out anew after a resize).
    bool settles(const QString &name)
    {
        QRectF last;
        int still = 0;
        return d().waitUntil([&] {
            QQuickItem *item = d().find(name);
            if (!item)
                return false;
            const QRectF now = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 15;
        }, 10000);
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(FailureStatesTest, filtersAndProjectsSayWhyTheyDidNotLoadAndRetry)
{
    d().waitFor(u"issueCard_DEMO-1"_s, 20000);
    refuse(u"GET"_s, u"/rest/gadget/1.0/pickers/filters"_s, 500,
           R"({"errorMessages":["The filter service is being restarted."],"errors":{}})");
    d().click(u"issueListTitleTap"_s);
    d().waitFor(u"quickActionsPage_filters"_s, 10000);
    d().click(u"quickActionsPage_filters"_s);
    // Only "Others" is lost: the built-in and favourite filters stay, the
    // reason and Retry stand where the others were.
    d().waitFor(u"filterOthersFailureMessage"_s, 20000);
    d().waitForScreen(u"filterOthersFailure"_s);
    expectWords(u"filterOthersFailureMessage"_s, u"The filter service is being restarted."_s);
    EXPECT_TRUE(d().find(u"filterRow_10100"_s)) << "the favourite filter stays";
    EXPECT_TRUE(d().find(u"filterSection_default"_s)) << "the built-in filters stay";
    EXPECT_EQ(d().find(u"filterRow_10101"_s), nullptr);
    EXPECT_EQ(d().find(u"filterFailure"_s), nullptr) << "the page itself is no failure";
    EXPECT_EQ(d().find(u"filterNoResults"_s), nullptr) << "a failure is not shown as an empty list";
    restore();
    // Retry stands under the favourites, below the fold.
    for (int i = 0; i < 6; ++i) {
        d().wheel(u"filterList"_s, true);
        d().waitUntilStill();
    }
    d().click(u"filterOthersFailureRetry"_s);
    ASSERT_TRUE(d().waitUntil([&] { return d().find(u"filterList"_s) && !d().find(u"filterOthersFailure"_s); }, 20000));
    // The others come under the favourites, below the fold.
    for (int i = 0; i < 6 && !d().find(u"filterRow_10101"_s); ++i) {
        d().wheel(u"filterList"_s, true);
        d().waitUntilStill();
    }
    d().waitFor(u"filterRow_10101"_s, 20000);

    // Projects: the project types are refused with an error page.
    refuse(u"GET"_s, u"/rest/api/2/project/type"_s, 403,
           "<!DOCTYPE html><html><head><title>403 Forbidden</title></head><body>Forbidden</body></html>");
    d().click(u"filterTitleTap"_s);
    d().waitFor(u"quickActionsPage_projects"_s, 10000);
    d().click(u"quickActionsPage_projects"_s);
    d().waitFor(u"projectFailureMessage"_s, 20000);
    d().waitForScreen(u"projectFailure"_s);
    expectWords(u"projectFailureMessage"_s, u"You do not have permission to do this on the site (status 403)."_s);
    restore();
    d().click(u"projectFailureRetry"_s);
    d().waitFor(u"projectRow_OPS"_s, 20000);
    EXPECT_EQ(d().find(u"projectFailure"_s), nullptr);
}

TEST_F(FailureStatesTest, theCommentsTabSaysWhyAndRetries)
{
    refuse(u"GET"_s, u"/rest/api/2/issue/DEMO-2/comment"_s, 502,
           "<html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>");
    openIssueByTaps(d(), u"DEMO-2"_s);
    showIssueTab(d(), 1);
    d().waitFor(u"commentsErrorMessage"_s, 20000);
    d().waitForScreen(u"commentsError"_s);
    expectWords(u"commentsErrorMessage"_s,
                u"A gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s);
    restore();
    d().click(u"commentsErrorRetry"_s);
    d().waitFor(u"comment_10401"_s, 20000);
    EXPECT_EQ(d().find(u"commentsError"_s), nullptr);
}

TEST_F(FailureStatesTest, historyAndWorkLogsSayWhyOrThatThereIsNothing)
{
    // A history without entries says so.
    openIssueByTaps(d(), u"DEMO-1"_s);
    site.jira().setRoutes(QList{fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1"_s, 200,
                                                  R"({"id":"10100","key":"DEMO-1","fields":{},"changelog":{"startAt":0,"maxResults":0,"total":0,"histories":[]}})")} +
                          site.routes());
    tapIssueAction(d(), u"History"_s);
    d().waitFor(u"historyEmpty"_s, 20000);
    d().waitForScreen(u"historyEmpty"_s);
    ASSERT_TRUE(d().waitUntil([&] { return d().find(u"messageEntry"_s) != nullptr; }, 5000));
    EXPECT_EQ(d().text(u"messageEntry"_s),
              u"This issue has no history yet: nothing has been changed since it was created."_s);
    restore();
    d().click(u"historyBack"_s);
    d().waitGone(u"historyEmpty"_s, 10000);

    // The work-log list: Jira's message for a refused list, never its reply.
    refuse(u"GET"_s, u"/rest/api/2/issue/DEMO-1/worklog"_s, 404,
           R"({"errorMessages":["Issue Does Not Exist"],"errors":{}})");
    tapIssueAction(d(), u"View work logs"_s);
    d().waitFor(u"worklogHistoryFailureMessage"_s, 20000);
    d().waitForScreen(u"worklogHistoryFailure"_s);
    expectWords(u"worklogHistoryFailureMessage"_s, u"Issue Does Not Exist"_s);
    site.jira().setRoutes(QList{fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1/worklog"_s, 200,
                                                  R"({"startAt":0,"maxResults":0,"total":0,"worklogs":[]})")} +
                          site.routes());
    d().click(u"worklogHistoryFailureRetry"_s);
    d().waitFor(u"worklogHistoryEmpty"_s, 20000);
    EXPECT_EQ(d().find(u"worklogHistoryFailure"_s), nullptr);
    d().saveScreenshot(u"worklogs_empty"_s);
}

TEST_F(FailureStatesTest, logTimeLinkTypesAndEditSayWhyAndRetry)
{
    // Log Time: the time tracking is refused.
    openIssueByTaps(d(), u"DEMO-1"_s);
    refuse(u"POST"_s, u"/rest/api/2/search"_s, 401, {});
    tapIssueAction(d(), u"Log time"_s);
    d().waitFor(u"logWorkFailureMessage"_s, 20000);
    d().waitForScreen(u"logWorkFailure"_s);
    expectWords(u"logWorkFailureMessage"_s, u"The site refused the sign-in (status 401). Choose Sign in again to go on."_s);
    // On the narrow window the dialog keeps a margin and its texts wrap inside it.
    {
        QQuickItem *box = d().find(u"dialogBox"_s);
        ASSERT_NE(box, nullptr);
        const QRectF boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        EXPECT_GE(boxRect.left(), 16);
        EXPECT_LE(boxRect.right(), app.view()->width() - 16);
    }
    for (const QString &name : {u"logWorkFailureTitle"_s, u"logWorkFailureMessage"_s, u"logWorkFailureClose"_s,
                                u"logWorkFailureRetry"_s})
        expectInsideDialog(name);
    EXPECT_GT(d().find(u"logWorkFailureMessage"_s)->property("lineCount").toInt(), 1);
    site.jira().setRoutes(
        QList{fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200,
                                R"({"issues":[{"id":"10100","key":"DEMO-1","fields":{"timetracking":{"originalEstimate":"1d","remainingEstimate":"6h","timeSpent":"2h","originalEstimateSeconds":28800,"remainingEstimateSeconds":21600,"timeSpentSeconds":7200}}}]})")} +
        site.routes());
    d().click(u"logWorkFailureRetry"_s);
    d().waitFor(u"logWorkForm"_s, 20000);
    EXPECT_EQ(d().find(u"logWorkFailure"_s), nullptr);
    ASSERT_TRUE(settles(u"logWorkForm"_s)); // the form has slid in
    for (const QString &name : {u"logWorkLogged"_s, u"logWorkDate"_s, u"timeSpentInput"_s, u"remainingEstimateInput"_s,
                                u"descriptionInput"_s, u"pageAction"_s})
        expectInsideDialog(name);
    d().saveScreenshot(u"logWorkForm_narrow"_s);
    d().pressKey(Qt::Key_Escape); // nothing typed: the form closes unasked
    d().waitGone(u"logWorkForm"_s, 10000);
    restore();

    // On a wide window the form keeps its own width.
    app.view()->resize(1280, 815);
    ASSERT_TRUE(settles(u"issueDetailsScreen"_s));
    tapIssueAction(d(), u"Log time"_s);
    d().waitFor(u"logWorkForm"_s, 20000);
    ASSERT_TRUE(settles(u"logWorkForm"_s));
    EXPECT_EQ(d().find(u"dialogBox"_s)->width(), 656);
    for (const QString &name : {u"logWorkDate"_s, u"descriptionInput"_s, u"pageAction"_s})
        expectInsideDialog(name);
    d().saveScreenshot(u"logWorkForm_wide"_s);
    d().pressKey(Qt::Key_Escape);
    d().waitGone(u"logWorkForm"_s, 10000);
    app.view()->resize(375, 815);
    ASSERT_TRUE(settles(u"issueDetailsScreen"_s));

    // The link types.
    refuse(u"GET"_s, u"/rest/api/2/issueLinkType"_s, 500, R"({"errorMessages":["Issue linking is disabled."]})");
    tapIssueAction(d(), u"Link"_s);
    d().waitFor(u"issueLinkFailureMessage"_s, 20000);
    d().waitForScreen(u"issueLinkFailure"_s);
    expectWords(u"issueLinkFailureMessage"_s, u"Issue linking is disabled."_s);
    restore();
    d().click(u"issueLinkFailureRetry"_s);
    d().waitFor(u"issueLinkBody"_s, 20000);
    EXPECT_EQ(d().find(u"issueLinkFailure"_s), nullptr);
    d().click(u"issueLinkBack"_s);
    d().waitGone(u"issueLinkScreen"_s, 10000);

    // Edit: the edit metadata is refused; Close leaves the page.
    d().click(u"backButton"_s);
    ASSERT_TRUE(d().waitGone(u"issueDetailsScreen"_s, 10000));
    openIssueByTaps(d(), u"DEMO-3"_s);
    refuse(u"GET"_s, u"/rest/api/2/issue/DEMO-3/editmeta"_s, 403,
           R"({"errorMessages":["You do not have the permission to edit this issue."],"errors":{}})");
    d().waitFor(u"editButton"_s, 20000);
    d().click(u"editButton"_s);
    d().waitFor(u"editFailureMessage"_s, 30000);
    d().waitForScreen(u"editFailure"_s);
    expectWords(u"editFailureMessage"_s, u"You do not have the permission to edit this issue."_s);
    EXPECT_NE(d().find(u"editFailureClose"_s), nullptr);
    restore();
    d().click(u"editFailureRetry"_s);
    d().waitFor(u"editForm"_s, 30000);
    EXPECT_EQ(d().find(u"editFailure"_s), nullptr);
    EXPECT_GE(requestsTo(u"GET"_s, u"/rest/api/2/issue/DEMO-3/editmeta"_s), 2);
}

TEST_F(FailureStatesTest, pagesSayWhyForEachKindOfFailureAndRetry)
{
    enum class Fail { Refuse, Drop };
    struct Case {
        const char *name;
        QString issue;  // the issue whose view leads to the page
        QString opener; // the section's control that opens it
        QString path;   // the GET made to fail
        Fail how;
        QString failure; // the prefix of the error view's objectNames
        QString words;
        QString loaded; // shown once the site answers again
        QString back;   // the page's way back; Escape when empty
    } cases[] = {
        {"watchers, refused with Jira's message", u"DEMO-5"_s, u"sectionActionTap_watches"_s,
         u"/rest/api/2/issue/DEMO-5/watchers"_s, Fail::Refuse, u"watchersError"_s, u"Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s,
         u"watchersList"_s, u"watchersBack"_s},
        {"request types, the connection dropped", u"DEMO-7"_s, u"requestTypeChip"_s,
         u"/rest/servicedesk/1/servicedesk/request/edit/10070/request-types"_s, Fail::Drop,
         u"customerRequestError"_s, u"The connection to the site closed before it answered. Try again."_s,
         u"customerRequestList"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openIssueByTaps(d(), c.issue);
        d().waitFor(c.opener, 20000);
        if (c.how == Fail::Refuse)
            site.refuse(u"GET"_s, c.path, 503, u"Down for maintenance"_s);
        else
            site.dropConnection(u"GET"_s, c.path);
        d().scrollIntoView(c.opener);
        d().click(c.opener);
        d().waitFor(c.failure + u"Message"_s, 30000);
        d().waitForScreen(c.failure);
        expectWords(c.failure + u"Message"_s, c.words);
        site.clearFailures();
        const int before = requestsTo(u"GET"_s, c.path);
        d().click(c.failure + u"Retry"_s);
        d().waitFor(c.loaded, 20000);
        EXPECT_EQ(d().find(c.failure), nullptr);
        EXPECT_GT(requestsTo(u"GET"_s, c.path), before);
        if (c.back.isEmpty())
            d().pressKey(Qt::Key_Escape);
        else
            d().click(c.back);
        d().waitGone(c.loaded, 10000);
        d().click(u"backButton"_s);
        ASSERT_TRUE(d().waitGone(u"issueDetailsScreen"_s, 10000));
    }
}
