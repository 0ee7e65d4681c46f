// The Comments tab of the issue page on the Data Center demo site: the
// thread of DEMO-2 comes through the comments bloc and its REST call, newest
// at the bottom; the comment with a mention is drawn by the Markdown view
// (its list, code block and table), the plain one as rich text.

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

QList<QQuickItem *> descendants(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            out.append(child);
        out.append(descendants(child, name));
    }
    return out;
}

} // namespace

TEST(CommentsE2eTest, theCommentsTabShowsTheThreadWithItsMarkdownBodies)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    openIssueByTaps(d, u"DEMO-2"_s);
    showIssueTab(d, 1);

    d.waitFor(u"comment_10401"_s, 15000);
    // The rows are made again once the issue tells its project type (the
    // software composer shows then): look them up after that.
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"softwareToolbarPage"_s) != nullptr; }, 15000));
    d.waitUntilStill();
    QQuickItem *newest = d.waitFor(u"comment_10401"_s, 15000);
    QQuickItem *older = d.waitFor(u"comment_10400"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return !descendants(newest, u"markdownTable"_s).isEmpty(); }, 10000));
    d.waitUntilStill(); // the layout settles
    d.saveScreenshot(u"comments_tab"_s);

    // Newest at the bottom.
    EXPECT_GT(newest->mapToScene(QPointF(0, 0)).y(), older->mapToScene(QPointF(0, 0)).y());
    // The mention's comment through Markdown: list markers, the code block, the table.
    EXPECT_FALSE(descendants(newest, u"commentMarkdown"_s).isEmpty());
    EXPECT_EQ(descendants(newest, u"markdownListMarker"_s).size(), 2);
    const auto code = descendants(newest, u"markdownCode"_s);
    ASSERT_EQ(code.size(), 1);
    EXPECT_EQ(descendants(newest, u"markdownTable"_s).size(), 1);
    QString texts;
    for (QQuickItem *t : descendants(newest, u"markdownText"_s))
        texts += t->property("text").toString();
    EXPECT_TRUE(texts.contains(u"Dana Mercer"_s));
    EXPECT_TRUE(texts.contains(u"Payment"_s));
    // The plain comment as rich text.
    EXPECT_TRUE(descendants(older, u"commentMarkdown"_s).isEmpty());
    ASSERT_EQ(descendants(older, u"commentHtml"_s).size(), 1);
    EXPECT_EQ(d.text(u"commentAuthor"_s).isEmpty(), false);

    // The thread came from REST v2 with the rendered bodies and the account's credential.
    bool asked = false;
    for (const auto &r : site.jira().requests()) {
        if (r.method == u"GET" && r.path == u"/rest/api/2/issue/DEMO-2/comment"_s) {
            asked = true;
            EXPECT_EQ(r.query, u"expand=renderedBody,properties.sd.public.comment"_s);
            EXPECT_EQ(r.header(u"authorization"_s).value_or(QString()), site.authorization());
        }
    }
    EXPECT_TRUE(asked);

    // The options menu offers Edit, Copy and Delete.
    QQuickItem *menuButton = nullptr;
    for (QQuickItem *b : descendants(older, u"commentMenuButton"_s))
        menuButton = b;
    ASSERT_NE(menuButton, nullptr);
    d.scrollIntoView(u"comment_10400"_s);
    d.click(menuButton);
    d.waitFor(u"commentMenuDelete"_s, 5000);
    EXPECT_NE(d.find(u"commentMenuEdit"_s), nullptr);
    EXPECT_NE(d.find(u"commentMenuCopy"_s), nullptr);
    d.saveScreenshot(u"comment_menu"_s);
}

TEST(CommentsE2eTest, aCommentThatCannotBeReadIsNamedUnderTheThread)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    // DEMO-2's thread with a comment whose visibility names its group by number.
    const QByteArray thread = R"({"startAt":0,"maxResults":1048576,"total":3,"comments":[
        {"id":"40001","author":{"name":"hkowal","displayName":"Hanna Kowal"},"body":"The proxy answers again.",
         "renderedBody":"<p>The proxy answers again.</p>","created":"2024-03-01T09:00:00.000+0100"},
        {"id":"40002","author":{"name":"pnovak","displayName":"Petr Novak"},"body":"Only for the team.",
         "renderedBody":"<p>Only for the team.</p>","created":"2024-03-01T10:00:00.000+0100",
         "visibility":{"type":"group","value":10010}},
        {"id":"40003","author":{"name":"hkowal","displayName":"Hanna Kowal"},"body":"Closed with the next release.",
         "renderedBody":"<p>Closed with the next release.</p>","created":"2024-03-01T11:00:00.000+0100"}]})";
    site.jira().setRoutes(QList<fake::Route>{fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-2/comment"_s, 200, thread)} +
                          site.routes());
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, u"DEMO-2"_s);
    showIssueTab(d, 1);

    d.waitFor(u"comment_40003"_s, 15000);
    d.waitFor(u"comment_40001"_s, 15000);
    EXPECT_EQ(d.find(u"comment_40002"_s), nullptr);
    QQuickItem *line = d.waitFor(u"commentsUnreadable"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return line->isVisible(); }, 5000));
    EXPECT_EQ(line->property("shownText").toString(), u"1 comment could not be shown: 40002"_s);
    d.waitUntilStill(); // the layout settles
    d.saveScreenshot(u"comments_unreadable"_s);
}

TEST(CommentsE2eTest, aThreadUnderAnotherIssuesCommentsPageShowsItsOwnCommentsWhenSeenAgain)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    // DEMO-2's card shows its comment count (the site holds two), the way to its comments page.
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueListAndIssueDetailsScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, u"DEMO-1"_s); }, 20000));
    d.waitFor(u"sectionList"_s, 20000);
    // DEMO-1's thread in the details pane.
    d.click(u"tab1"_s);
    d.waitFor(u"comment_10300"_s, 15000);

    // DEMO-2's thread opened from its card covers the panes, then closes.
    d.click(u"issueCommentsTap_DEMO-2"_s);
    d.waitFor(u"comment_10400"_s, 15000);
    d.waitForScreen(u"commentsList"_s);
    d.click(u"commentsBackButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"commentsBackButton"_s) == nullptr; }, 15000));

    // The pane shows DEMO-1's thread and its count again, not DEMO-2's.
    d.waitFor(u"comment_10300"_s, 15000);
    EXPECT_EQ(d.find(u"comment_10400"_s), nullptr);
    EXPECT_EQ(d.text(u"issueTitle"_s), u"DEMO-1"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"pane_thread_after_other_thread"_s);
}
