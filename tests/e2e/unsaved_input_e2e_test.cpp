// What the user typed is not lost, on both demo sites, driven as a person
// drives the app: every way out of the create form asks while it holds input
// ("cancel" keeps it, "ok" drops it) and closes at once when it holds none;
// Escape closes the create success dialog and the form starts afresh, so the
// issue is sent once; a
// refused work log keeps every field; Escape on the watchers dialog hands its
// list back; picking another issue beside a comment typed and not sent asks,
// and so does signing out; a refused comment edit opens again with the text
// typed.

#include "app/app_util/navigation/app_navigator.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::descendant;

class UnsavedInputE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    E2eDriver &startOn(DemoSite &site)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1100, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }
    // Opens the create form from the rail and picks the first project and
    // issue type; the summary field shows.
    void openCreateForm(E2eDriver &d, DemoSite &site)
    {
        d.waitFor(u"railCreate"_s);
        d.click(u"railCreate"_s);
        d.waitFor(u"createScreenHome"_s);
        d.waitFor(u"selectField_project"_s, 20000);
        d.waitUntilStill();
        ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
        d.waitFor(u"selectField_issueType"_s);
        d.waitUntil([&] {
            for (const auto &r : site.jira().requests())
                if (r.path.contains(u"/issuetypes"_s))
                    return true;
            return false;
        });
        d.waitUntilStill();
        ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
        d.waitFor(u"textInputField_summary"_s, 20000);
        d.waitGone(u"createStackLoader"_s);
        d.waitUntilStill();
    }
    QString summary(E2eDriver &d) const
    {
        QQuickItem *input = descendant(d.find(u"textInputField_summary"_s), u"textInput"_s);
        return input ? input->property("text").toString() : u"<no summary field>"_s;
    }

    void createAsksThenSendsOnce(DemoSite &site, const QString &issuePath)
    {
        E2eDriver &d = startOn(site);
        openCreateForm(d, site);
        if (HasFatalFailure())
            return;

        // Untouched, Escape closes the form at once.
        d.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(d.waitGone(u"createScreenHome"_s, 5000));
        EXPECT_FALSE(d.find(u"editDiscardDialog"_s));

        openCreateForm(d, site);
        if (HasFatalFailure())
            return;
        d.typeText(u"textInputField_summary"_s, u"Order new badges"_s);

        // Escape asks; "cancel" keeps the form and the text.
        d.pressKey(Qt::Key_Escape);
        d.waitForScreen(u"editDiscardDialog"_s, 5000);
        EXPECT_EQ(d.text(u"editDiscardMessage"_s), u"Discard all changes?"_s);
        d.click(u"editDiscardCancel"_s);
        ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
        ASSERT_TRUE(d.find(u"createScreenHome"_s));
        EXPECT_EQ(summary(d), u"Order new badges"_s);

        // The close button asks the same; "cancel" again keeps it.
        d.click(u"createCloseButton"_s);
        d.waitFor(u"editDiscardDialog"_s, 5000);
        d.click(u"editDiscardCancel"_s);
        ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
        EXPECT_EQ(summary(d), u"Order new badges"_s);

        // Created: a click beside the success dialog leaves it open; Escape
        // closes it, asks nothing and the form starts afresh, so the issue
        // sent is not there to be sent again; one issue is sent.
        site.jira().clearRequests();
        d.click(u"appBarCreate"_s);
        d.waitForScreen(u"createSuccessDialog"_s, 20000);
        // The dialog names the issue the site now holds, with the summary typed, and the site holds one
        // issue of that summary.
        const QString created =
            QRegularExpression(u"\\b[A-Z]+-\\d+\\b"_s).match(d.text(u"createSuccessTitle"_s)).captured(0);
        ASSERT_FALSE(created.isEmpty()) << d.text(u"createSuccessTitle"_s).toStdString();
        const QString api = site.shape() == DemoShape::Cloud ? u"/rest/api/3/"_s : u"/rest/api/2/"_s;
        EXPECT_EQ(site.read(api + u"issue/"_s + created + u"?fields=summary"_s).object()[u"fields"_s][u"summary"_s].toString(),
                  u"Order new badges"_s);
        const QJsonObject found =
            site.read((site.shape() == DemoShape::Cloud ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s) +
                      u"?fields=summary&jql="_s +
                      QString::fromLatin1(QUrl::toPercentEncoding(u"summary ~ \"Order new badges\""_s)))
                .object();
        QStringList keys;
        for (const QJsonValue &issue : found[u"issues"_s].toArray())
            keys << issue[u"key"_s].toString();
        EXPECT_EQ(keys, QStringList{created}) << "the site holds the issue once";
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, QPoint(5, 5));
        // Once the window is at rest (a closing dialog would have gone by then) it is still there.
        d.waitUntilStill();
        EXPECT_TRUE(d.find(u"createSuccessDialog"_s)) << "a click beside it does not close it";
        d.saveScreenshot(u"success_dialog_after_click_beside"_s);
        d.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(d.waitGone(u"createSuccessDialog"_s, 5000));
        EXPECT_FALSE(d.find(u"editDiscardDialog"_s));
        EXPECT_TRUE(d.waitUntil([&] { return summary(d).isEmpty(); }, 20000)) << summary(d).toStdString();
        EXPECT_EQ(postedBodies(site, issuePath).size(), 1);

        // Typed again, Escape and "ok" drop the text and close the form;
        // opened again, it is empty.
        d.typeText(u"textInputField_summary"_s, u"Never mind"_s);
        d.pressKey(Qt::Key_Escape);
        d.waitFor(u"editDiscardDialog"_s, 5000);
        d.click(u"editDiscardOk"_s);
        ASSERT_TRUE(d.waitGone(u"createScreenHome"_s, 5000));
        openCreateForm(d, site);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(summary(d), QString());
        EXPECT_EQ(postedBodies(site, issuePath).size(), 1);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(UnsavedInputE2eTest, dataCenterCreateAsksBeforeDroppingTheTextAndSendsTheIssueOnce)
{
    createAsksThenSendsOnce(dataCenter, u"/rest/api/2/issue"_s);
}

TEST_F(UnsavedInputE2eTest, cloudCreateAsksBeforeDroppingTheTextAndSendsTheIssueOnce)
{
    createAsksThenSendsOnce(cloud, u"/rest/api/2/issue"_s);
}

namespace {

// The issue view of the issue with every section, on each demo site.
class UnsavedInputIssueE2eTest : public ::testing::TestWithParam<DemoShape>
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
    QString key() const { return isCloud() ? u"EX-5"_s : u"DEMO-5"_s; }
    int count(const QString &method, const QString &pathEnd)
    {
        int n = 0;
        for (const auto &r : own().jira().requests())
            n += r.method == method && r.path.endsWith(pathEnd);
        return n;
    }
    E2eDriver &openIssue()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
        app.start();
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        openIssueByTaps(d, key());
        d.waitFor(u"statusChip"_s);
        d.waitUntilStill();
        return d;
    }
    void reveal(E2eDriver &d, const QString &name)
    {
        QQuickItem *item = d.waitFor(name);
        auto *list = d.find(u"sectionList"_s);
        ASSERT_NE(list, nullptr);
        const QPointF at = item->mapToItem(list, QPointF(0, 0));
        if (at.y() < 0 || at.y() + item->height() > list->height())
            d.scrollIntoView(name);
    }
    QString textIn(E2eDriver &d, const QString &field) const
    {
        QQuickItem *input = descendant(d.find(field), u"textInput"_s);
        if (!input)
            input = d.find(field);
        return input ? input->property("text").toString() : u"<none>"_s;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

// Escape on the watchers dialog after adding a watcher: the issue view shows
// the new watcher, as after its back arrow.
TEST_P(UnsavedInputIssueE2eTest, escapeOnTheWatchersDialogHandsBackTheNewWatcher)
{
    E2eDriver &d = openIssue();
    reveal(d, u"sectionActionTap_watches"_s);
    d.click(u"sectionActionTap_watches"_s);
    d.waitFor(u"watcherRow_1"_s, 15000);
    d.click(u"watcherEyeTap_1"_s);
    ASSERT_TRUE(d.waitUntil([&] { return count(u"POST"_s, key() + u"/watchers"_s) == 1; }));
    d.waitGone(u"watcherBusy_1"_s, 5000);
    d.waitUntilStill();
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitGone(u"watchersScreen"_s, 5000));
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"userChip_watches_1"_s) != nullptr; }, 5000))
        << "the issue view shows the watcher added";
    d.saveScreenshot(u"watchers_after_escape"_s);
}

// The site refuses the work log: behind the error, every field holds what
// was typed, and Log Time again sends it; Escape on the form then asks.
TEST_P(UnsavedInputIssueE2eTest, aRefusedWorkLogKeepsEveryFieldAndEscapeAsks)
{
    const QString path = (isCloud() ? u"/rest/api/3/issue/"_s : u"/rest/api/2/issue/"_s) + key() + u"/worklog"_s;
    E2eDriver &d = openIssue();
    // The form reads the issue's time tracking through a search; the site
    // refuses the work log.
    const QByteArray tracking = R"({"issues":[{"key":")" + key().toUtf8()
        + R"(","fields":{"timetracking":{"originalEstimate":"1d","remainingEstimate":"6h","timeSpent":"2h",)"
          R"("originalEstimateSeconds":28800,"remainingEstimateSeconds":21600,"timeSpentSeconds":7200}}}]})";
    const fake::Route search = fake::Route::json(
        u"POST"_s, isCloud() ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s, 200, tracking);
    const fake::Route refused = fake::Route::json(u"POST"_s, path, 400, R"({"errorMessages":["Not now"]})");
    own().jira().setRoutes(QList{search, refused} + own().routes());
    reveal(d, u"sectionActionTap_timetracking"_s);
    d.click(u"sectionActionTap_timetracking"_s);
    d.waitForScreen(u"logWorkScreen"_s, 15000);
    d.waitFor(u"timeSpentInput"_s, 15000);
    d.typeText(u"timeSpentInput"_s, u"2h 30m"_s);
    d.typeText(u"descriptionInput"_s, u"Fixed the login"_s);
    d.click(u"pageAction"_s);
    d.waitFor(u"alertDialog"_s, 15000);
    // What did not happen, then the site's own reason.
    EXPECT_EQ(d.text(u"dialogMessage"_s), u"The work was not logged: Not now"_s);
    d.saveScreenshot(u"refused_work_log"_s);
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 5000));
    EXPECT_EQ(textIn(d, u"timeSpentInput"_s), u"2h 30m"_s);
    EXPECT_EQ(textIn(d, u"descriptionInput"_s), u"Fixed the login"_s);
    EXPECT_EQ(count(u"POST"_s, u"/worklog"_s), 1);

    d.pressKey(Qt::Key_Escape);
    d.waitFor(u"editDiscardDialog"_s, 5000);
    d.click(u"editDiscardCancel"_s);
    ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
    EXPECT_EQ(textIn(d, u"timeSpentInput"_s), u"2h 30m"_s);

    own().jira().setRoutes(QList{search} + own().routes());
    d.click(u"pageAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return count(u"POST"_s, u"/worklog"_s) == 2; }, 15000));
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnsavedInputIssueE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);

// On the home screen's two panes (Data Center): while a comment typed for
// DEMO-2 waits unsent, picking DEMO-1 asks; "cancel" keeps DEMO-2 and the
// text, "ok" drops it and shows DEMO-1. An edit of a comment the site
// refuses opens again with the text typed, and picking another issue asks
// about it too. Signing out asks the same while the text waits.
class TwoPaneInputE2eTest : public UnsavedInputE2eTest
{
protected:
    E2eDriver &startTwoPanes(const QList<fake::Route> &routes = {})
    {
        if (!routes.isEmpty())
            dataCenter.jira().setRoutes(routes + dataCenter.routes());
        profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
        app.start();
        app.view()->resize(1280, 800);
        E2eDriver &d = app.driver();
        d.waitFor(u"issueCard_DEMO-2"_s, 20000);
        d.waitUntilStill();
        return d;
    }
    bool showsIssue(E2eDriver &d, const QString &issue)
    {
        return d.waitUntil([&] { return issueViewShows(d, issue); }, 20000);
    }
    QQuickItem *showComments(E2eDriver &d, const QString &issue)
    {
        d.click(u"issueCard_"_s + issue);
        EXPECT_TRUE(showsIssue(d, issue));
        d.waitFor(u"tab1"_s);
        d.click(u"tab1"_s);
        d.waitFor(u"commentComposer"_s, 15000);
        d.waitUntilStill(); // the comments tab has slid in
        return d.waitFor(u"commentComposer"_s, 15000);
    }
    static QString editorText(QQuickItem *root)
    {
        // The words the editor shows, without their formatting.
        QQuickItem *edit = descendant(root, u"quillTextEdit"_s);
        auto *document = edit ? edit->property("textDocument").value<QQuickTextDocument *>() : nullptr;
        return document && document->textDocument() ? document->textDocument()->toPlainText() : QString();
    }
    // Clicks the editor and types; at the start of what it holds when `atStart`.
    void typeInto(E2eDriver &d, QQuickItem *root, const QString &text, bool atStart = false)
    {
        QQuickItem *edit = descendant(root, u"quillTextEdit"_s);
        ASSERT_NE(edit, nullptr);
        // The comments tab slides in (slowly on a loaded machine); a composer
        // still under the page's end comes up with the wheel.
        const auto inWindow = [&] {
            const QRectF at = edit->mapRectToScene(QRectF(0, 0, edit->width(), edit->height()));
            return !(at & QRectF(0, 0, app.view()->width(), app.view()->height())).isEmpty();
        };
        if (!d.waitUntil(inWindow, 15000))
            d.scrollIntoView(u"commentComposer"_s);
        d.click(edit);
        ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 2000)) << "a click does not focus the editor";
        if (atStart)
            d.pressKey(Qt::Key_Home, Qt::ControlModifier);
        const int before = edit->property("length").toInt();
        for (const QChar c : text)
            QTest::keyClick(app.view(), char(c.unicode()));
        ASSERT_TRUE(d.waitUntil([&] { return edit->property("length").toInt() >= before + text.size(); }, 2000))
            << "the editor did not take the typed text";
    }
    // The edit of DEMO-2's first comment and the deletion of its second,
    // each answered 20 s after the site took it; `narrow`: in a narrow
    // window, the issue pushed over the list.
    void editAndDeleteThatWait(bool narrow)
    {
        const QString path = u"/rest/api/2/issue/DEMO-2/comment/10400"_s;
        dataCenter.storeThenWait(u"PUT"_s, path, 20);
        E2eDriver &d = startTwoPanes();
        if (narrow) {
            app.view()->resize(520, 900);
            d.waitUntilStill();
        }
        showComments(d, u"DEMO-2"_s);
        d.waitFor(u"comment_10400"_s, 15000);
        d.scrollIntoView(u"comment_10400"_s);
        d.click(descendant(d.waitFor(u"comment_10400"_s), u"commentMenuButton"_s));
        d.chooseMenuEntry(u"Edit"_s);
        QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
        d.scrollIntoView(u"editCommentScreen"_s);
        editScreen = d.waitFor(u"editCommentScreen"_s);
        d.waitUntilStill();
        typeInto(d, editScreen, u"Edited: "_s, true);
        d.click(descendant(editScreen, u"toolbarSave"_s));
        if (!d.waitUntil([&] { return d.find(u"commentEditWaiting"_s) != nullptr; }, 15000)) {
            d.saveScreenshot(u"no_edit_wait"_s);
            FAIL() << "no wait notice on the edit";
    }
        editScreen = d.find(u"editCommentScreen"_s);
        ASSERT_TRUE(editScreen) << "the edit's page left while it waits";
        EXPECT_TRUE(editorText(editScreen).startsWith(u"Edited: "_s)) << editorText(editScreen).toStdString();
        d.saveScreenshot(u"comment_edit_waiting"_s);

        d.click(u"commentEditWaitCancel"_s);
        QString told;
        EXPECT_TRUE(d.waitUntil([&] {
            told = d.find(u"toastMessage"_s) ? d.text(u"toastMessage"_s) : QString();
            return !told.isEmpty();
        }, 15000));
        EXPECT_EQ(told, u"The site did not answer, but it holds your change to the comment."_s);
        EXPECT_TRUE(d.waitGone(u"editCommentScreen"_s, 10000)) << "the site holds the edit: its page closes";
        QString body;
        for (const auto &c : dataCenter.read(u"/rest/api/2/issue/DEMO-2/comment"_s).object()[u"comments"_s].toArray())
            if (c.toObject()[u"id"_s].toVariant().toString() == u"10400"_s)
                body = c.toObject()[u"body"_s].toString();
        EXPECT_TRUE(body.startsWith(u"Edited: "_s)) << body.toStdString();
        EXPECT_TRUE(d.waitUntil([&] {
            QQuickItem *shown = d.find(u"comment_10400"_s);
            QQuickItem *html = shown ? descendant(shown, u"commentHtml"_s) : nullptr;
            QQuickItem *markdown = shown ? descendant(shown, u"commentMarkdown"_s) : nullptr;
            const QString text = html ? html->property("text").toString() : markdown ? markdown->property("text").toString() : QString();
            return text.contains(u"Edited:"_s);
        }, 15000)) << "the thread shows the edited comment";
        d.saveScreenshot(u"comment_edit_wait_stopped"_s);
        int puts = 0;
        for (const auto &r : dataCenter.jira().requests())
            puts += r.method == u"PUT"_s && r.path == path;
        EXPECT_EQ(puts, 1) << "one press, one write";

        // Its deletion waits too: the thread stays, and Cancel reads it back,
        // which no longer holds the comment.
        const QString gone = u"/rest/api/2/issue/DEMO-2/comment/10401"_s;
        dataCenter.storeThenWait(u"DELETE"_s, gone, 20);
        d.waitUntilStill();
        QQuickItem *row = d.waitFor(u"comment_10401"_s, 15000);
        ASSERT_TRUE(row);
        d.scrollIntoView(u"comment_10401"_s);
        d.click(descendant(d.waitFor(u"comment_10401"_s), u"commentMenuButton"_s));
        d.waitFor(u"commentMenuDelete"_s, 5000);
        d.click(u"commentMenuDelete"_s);
        d.waitFor(u"alertDialog"_s, 5000);
        d.waitUntilStill(); // the dialog has opened
        d.click(u"dialogSubmit"_s);
        if (!d.waitUntil([&] { return d.find(u"commentDeleteWaiting"_s) != nullptr; }, 15000)) {
            d.saveScreenshot(u"no_delete_wait"_s);
            FAIL() << "no wait notice on the deletion";
    }
        EXPECT_TRUE(d.find(u"comment_10401"_s)) << "the thread stays while the deletion waits";
        d.saveScreenshot(u"comment_delete_waiting"_s);
        d.click(u"commentDeleteWaitCancel"_s);
        EXPECT_TRUE(d.waitGone(u"comment_10401"_s, 15000)) << "the thread shows what the site holds";
        EXPECT_TRUE(d.waitUntil([&] {
            return d.find(u"toastMessage"_s) && d.text(u"toastMessage"_s) == u"The site did not answer, but the comment is deleted."_s;
        }, 15000)) << (d.find(u"toastMessage"_s) ? d.text(u"toastMessage"_s).toStdString() : std::string());
        bool held = false;
        for (const auto &c : dataCenter.read(u"/rest/api/2/issue/DEMO-2/comment"_s).object()[u"comments"_s].toArray())
            held = held || c.toObject()[u"id"_s].toVariant().toString() == u"10401"_s;
        EXPECT_FALSE(held) << "the site no longer holds it";
        d.saveScreenshot(u"comment_delete_wait_stopped"_s);
        int deletes = 0;
        for (const auto &r : dataCenter.jira().requests())
            deletes += r.method == u"DELETE"_s && r.path == gone;
        EXPECT_EQ(deletes, 1) << "one press, one write";
    }
    // A tap on the card asks; the answer is given with `button`.
    void pickAndAnswer(E2eDriver &d, const QString &issue, const QString &button)
    {
        d.click(u"issueCard_"_s + issue);
        d.waitForScreen(u"editDiscardDialog"_s, 5000);
        EXPECT_EQ(d.text(u"editDiscardMessage"_s), u"Discard all changes?"_s);
        d.click(button);
        EXPECT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
        d.waitUntilStill();
    }
};

TEST_F(TwoPaneInputE2eTest, dataCenterPickingAnotherIssueAsksWhileACommentWaitsAndARefusedEditKeepsItsText)
{
    fake::Route refused =
        fake::Route::json(u"PUT"_s, u"/rest/api/2/issue/DEMO-2/comment/10400"_s, 403, R"({"errorMessages":["No"]})");
    E2eDriver &d = startTwoPanes({refused});

    QQuickItem *composer = showComments(d, u"DEMO-2"_s);
    d.waitFor(u"comment_10400"_s, 15000);
    typeInto(d, composer, u"Half a thought"_s);
    EXPECT_TRUE(editorText(composer).contains(u"Half a thought"_s));

    pickAndAnswer(d, u"DEMO-1"_s, u"editDiscardCancel"_s);
    EXPECT_EQ(d.text(u"issueTitle"_s), u"DEMO-2"_s) << "cancel keeps the selection";
    EXPECT_TRUE(editorText(d.find(u"commentComposer"_s)).contains(u"Half a thought"_s));
    d.saveScreenshot(u"draft_kept"_s);

    pickAndAnswer(d, u"DEMO-1"_s, u"editDiscardOk"_s);
    EXPECT_TRUE(showsIssue(d, u"DEMO-1"_s));
    composer = showComments(d, u"DEMO-2"_s);
    d.waitUntilStill();
    EXPECT_FALSE(editorText(composer).contains(u"Half a thought"_s)) << "ok dropped the draft";

    // Edit the older comment; the site refuses the edit.
    d.waitFor(u"comment_10400"_s, 15000);
    d.scrollIntoView(u"comment_10400"_s);
    d.click(descendant(d.waitFor(u"comment_10400"_s), u"commentMenuButton"_s));
    d.chooseMenuEntry(u"Edit"_s);
    QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
    d.scrollIntoView(u"editCommentScreen"_s);
    editScreen = d.waitFor(u"editCommentScreen"_s);
    d.waitUntilStill();
    typeInto(d, editScreen, u"Edited: "_s, true);
    d.click(descendant(editScreen, u"toolbarSave"_s));
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : dataCenter.jira().requests())
            if (r.method == u"PUT"_s && r.path == refused.path)
                return true;
        return false;
    }, 15000));
    // The refusal answered and shown: the editor keeps what was typed.
    d.waitUntilStill();
    editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
    EXPECT_TRUE(editorText(editScreen).startsWith(u"Edited: "_s)) << editorText(editScreen).toStdString();
    d.saveScreenshot(u"refused_edit_kept"_s);

    // The refused edit is input too: picking DEMO-1 asks, "cancel" keeps it.
    pickAndAnswer(d, u"DEMO-1"_s, u"editDiscardCancel"_s);
    EXPECT_EQ(d.text(u"issueTitle"_s), u"DEMO-2"_s);
    editScreen = d.find(u"editCommentScreen"_s);
    ASSERT_TRUE(editScreen);
    EXPECT_TRUE(editorText(editScreen).startsWith(u"Edited: "_s));
}

// A comment's edit that waits: its page stays with the typed text while the
// site is slow, and after 3 s offers Cancel; Cancel reads the thread back,
// which already holds the edit: the page closes, the words say so, the thread
// shows the edited comment and the site holds it from one PUT. A deletion
// that waits keeps the thread and is told the same way.
TEST_F(TwoPaneInputE2eTest, dataCenterAnEditOrDeletionThatWaitsKeepsItsPageAndCancelTellsWhatTheSiteHolds)
{
    editAndDeleteThatWait(false);
}

TEST_F(TwoPaneInputE2eTest, dataCenterNarrowAnEditOrDeletionThatWaitsKeepsItsPageAndCancelTellsWhatTheSiteHolds)
{
    editAndDeleteThatWait(true);
}

TEST_F(TwoPaneInputE2eTest, dataCenterSigningOutAsksWhileACommentWaits)
{
    E2eDriver &d = startTwoPanes();
    QQuickItem *composer = showComments(d, u"DEMO-2"_s);
    typeInto(d, composer, u"Half a thought"_s);

    auto signOut = [&] {
        d.click(u"railSettings"_s);
        d.waitFor(u"signOutRow"_s, 10000);
        d.click(u"signOutRow"_s);
        d.waitFor(u"confirmOk"_s, 5000);
        d.click(u"confirmOk"_s);
        d.waitForScreen(u"editDiscardDialog"_s, 5000);
        EXPECT_EQ(d.text(u"editDiscardMessage"_s), u"Discard all changes?"_s);
    };
    signOut();
    d.saveScreenshot(u"sign_out_asks"_s);
    d.click(u"editDiscardCancel"_s);
    ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
    d.waitUntilStill();
    ASSERT_TRUE(d.find(u"homeScreen"_s)) << "cancel keeps the account signed in";
    d.click(u"railHome"_s);
    d.waitFor(u"commentComposer"_s);
    d.waitUntilStill();
    EXPECT_TRUE(editorText(d.find(u"commentComposer"_s)).contains(u"Half a thought"_s));

    signOut();
    d.click(u"editDiscardOk"_s);
    EXPECT_TRUE(d.waitGone(u"homeScreen"_s, 20000)) << "ok signs out";
}
