// The home shell and an issue by keys alone: Tab walks to the list's refresh
// (with the focus ring drawn around it) and Enter sends the search again; Tab
// reaches an issue's card and Enter opens it; Tab reaches the comments tab and
// the composer, Tab leaves the editor instead of typing a tab, and
// Control+Enter sends the comment as the send button does.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

int searches(DemoSite &site)
{
    int count = 0;
    for (const auto &r : site.jira().requests())
        count += r.method == u"POST"_s && r.path.contains(u"/search"_s);
    return count;
}

bool focusInside(QQuickView *view, const QString &objectName)
{
    for (QQuickItem *item = view->activeFocusItem(); item; item = item->parentItem())
        if (item->objectName() == objectName)
            return true;
    return false;
}

} // namespace

TEST(KeyboardE2eTest, refreshOpenAnIssueAndCommentWithKeysOnly)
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
    d.waitFor(u"issueCard_DEMO-2"_s, 30000);

    // The list's refresh, reached by Tab and pressed by Enter: the search goes out again.
    ASSERT_TRUE(d.waitUntil([&] { return searches(site) >= 1; }, 15000));
    const int before = searches(site);
    QQuickItem *refresh = d.tabUntil(u"issueListRefresh"_s);
    EXPECT_EQ(d.waitFor(u"focusRing"_s, 5000)->property("target").value<QQuickItem *>(), refresh);
    d.saveScreenshot(u"refresh-focused"_s);
    d.pressKey(Qt::Key_Return);
    EXPECT_TRUE(d.waitUntil([&] { return searches(site) > before; }, 15000));
    d.waitFor(u"issueCard_DEMO-2"_s, 30000);

    // The card, reached by Tab; Enter opens the issue.
    QQuickItem *card = d.tabUntil(u"issueCard_DEMO-2"_s);
    EXPECT_EQ(d.waitFor(u"focusRing"_s, 5000)->property("target").value<QQuickItem *>(), card);
    // The arrows move to the next card and back.
    const bool last = card->property("index").toInt() + 1 >= d.property(u"issueList"_s, "count").toInt();
    d.pressKey(last ? Qt::Key_Up : Qt::Key_Down);
    const QQuickItem *other = app.view()->activeFocusItem();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->objectName().startsWith(u"issueCard_"_s) && other != card) << other->objectName().toStdString();
    d.pressKey(last ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(app.view()->activeFocusItem(), card);
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] {
        return d.find(u"issueDetailsScreen"_s) && d.find(u"issueTitle"_s) && d.text(u"issueTitle"_s) == u"DEMO-2"_s;
    }, 30000));

    // The comments tab by Tab and Enter, then the composer's editor.
    d.waitFor(u"tab1"_s, 20000);
    d.tabUntil(u"tab1"_s);
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *view = d.find(u"issueDetailsScreen"_s);
        return view && view->property("currentTab").toInt() == 1;
    }, 5000));
    d.waitFor(u"comment_10401"_s, 15000);
    d.waitFor(u"toolbarSend"_s, 15000);
    QQuickItem *edit = d.tabUntil(u"quillTextEdit"_s);
    for (const char c : QByteArrayLiteral("Typed by keys."))
        if (c)
            QTest::keyClick(app.view(), c);
    ASSERT_TRUE(d.waitUntil([&] { return edit->property("text").toString().contains(u"Typed by keys."_s); }, 5000));

    // Tab leaves the editor without a tab character; Shift+Tab comes back.
    d.pressKey(Qt::Key_Tab);
    EXPECT_FALSE(focusInside(app.view(), u"quillTextEdit"_s));
    d.pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusInside(app.view(), u"quillTextEdit"_s));
    EXPECT_FALSE(edit->property("text").toString().contains(u'\t'));
    d.saveScreenshot(u"composer-typed"_s);

    // Control+Enter sends.
    d.pressKey(Qt::Key_Return, Qt::ControlModifier);
    QJsonObject posted;
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue/DEMO-2/comment"_s)
                posted = QJsonDocument::fromJson(r.body).object();
        return !posted.isEmpty();
    }, 15000));
    EXPECT_TRUE(posted.value(u"body"_s).toString().startsWith(u"Typed by keys."_s))
        << posted.value(u"body"_s).toString().toStdString();
    EXPECT_FALSE(posted.value(u"body"_s).toString().contains(u'\t'));
}
