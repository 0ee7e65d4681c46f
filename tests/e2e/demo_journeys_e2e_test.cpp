// What a person does on a demo site comes back from it: on each shape an issue
// created by taps (the home screen's create button, the project and type
// sheets, the summary) opens from the success dialog with what was typed, is
// found by a JQL search of the advanced search, takes a comment that reads back
// after the issue page reloads, and the comment's edit reads back after the
// next reload; the description edited with the page's pencil is there after a
// reload; work logged from the card menu is in the history, and Log time opens its
// form; a card counts the comments the site holds; a link made from
// the card menu is on the reloaded issue page; a vote on another person's
// issue is there after a reload; the card menu watches and deletes, and the
// list read again shows each. Each step checks what was sent
// and what the page shows after the reload.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/screen_facts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace demo_journeys_test {

// The text of a comment or a description, as either version of the API sent it.
QString plainOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    const QJsonObject o = value.toObject();
    if (o.value(u"type"_s).toString() == u"text"_s)
        return o.value(u"text"_s).toString();
    QString out;
    for (const auto &child : o.value(u"content"_s).toArray())
        out += plainOf(child);
    return out;
}

class DemoJourneysTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    bool cloud() const { return GetParam() == DemoShape::Cloud; }
    QString project() const { return cloud() ? u"EX"_s : u"DEMO"_s; }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1280, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }

    // Types into the comment editor inside `root` with key events.
    // At the start of what the editor holds when `atStart` (Ctrl+Home first).
    void typeInto(E2eDriver &d, QQuickItem *root, const QString &text, bool atStart = false)
    {
        QQuickItem *edit = orvane::test::descendant(root, u"quillTextEdit"_s);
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

    // Empties the JQL field with the keys (all selected, then deleted) and types the query.
    void typeJql(E2eDriver &d, const QString &jql)
    {
        d.waitFor(u"advancedSearchJqlInput"_s);
        d.typeText(u"advancedSearchJqlInput"_s, QString());
        d.pressKey(Qt::Key_A, Qt::ControlModifier);
        d.pressKey(Qt::Key_Backspace);
        ASSERT_TRUE(d.waitUntil([&] { return d.text(u"advancedSearchJqlInput"_s).isEmpty(); }, 2000));
        d.typeText(u"advancedSearchJqlInput"_s, jql);
    }

    void press(QQuickItem *item)
    {
        ASSERT_NE(item, nullptr);
        app.driver().click(item);
    }

    // Reloads the issue page with its refresh button and waits until the site was asked again.
    void reload(E2eDriver &d, const QString &key)
    {
        const auto reads = [&] {
            int n = 0;
            for (const auto &r : site.jira().requests())
                n += r.method == u"GET"_s && r.path.endsWith(u"/issue/"_s + key + u"/comment"_s);
            return n;
        };
        const int before = reads();
        d.click(u"refreshButton"_s);
        ASSERT_TRUE(d.waitUntil([&] { return reads() > before; }, 20000)) << "the page read the comments again";
    }

    void openCardMenu(E2eDriver &d, const QString &key)
    {
        d.click(u"issueCardMore_"_s + key);
        d.waitFor(u"actionMenuEntry0"_s);
    }
    QString menuEntry(E2eDriver &d, const QString &title)
    {
        for (int i = 0; i < 30; ++i)
            if (d.find(u"actionMenuTitle%1"_s.arg(i)) && d.text(u"actionMenuTitle%1"_s.arg(i)) == title)
                return u"actionMenuEntry%1"_s.arg(i);
        return {};
    }
    void dismissMessage(E2eDriver &d)
    {
        d.waitFor(u"alertDialog"_s);
        d.click(u"dialogSubmit"_s);
        d.waitGone(u"alertDialog"_s);
    }

    // The bodies of the issue's comments as the site holds them now.
    QStringList siteComments(const QString &key) const
    {
        QStringList out;
        for (const auto &c : site.read(u"/rest/api/2/issue/"_s + key + u"/comment"_s).object()[u"comments"_s].toArray())
            out << plainOf(c.toObject()[u"body"_s]);
        return out;
    }
    ::testing::AssertionResult siteHasComment(const QString &key, const QString &text) const
    {
        const QStringList comments = siteComments(key);
        for (const QString &c : comments)
            if (c.contains(text))
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the site holds no comment with " << ::testing::PrintToString(text)
                                             << " on " << key.toStdString() << ": " << ::testing::PrintToString(comments);
    }
    std::string shownThread(E2eDriver &d) const
    {
        return ::testing::PrintToString(shownComments(d.find(u"commentsPage"_s)));
    }

    // A write sent to the site directly, as another client of it would (the seeds of a journey).
    int sendToSite(const QByteArray &verb, const QString &path, const QJsonObject &body)
    {
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(site.url() + path)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        QNetworkReply *reply = network.sendCustomRequest(request, verb, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // The writes the site received, for a failure's message.
    std::string writes() const
    {
        std::string out;
        for (const auto &r : site.jira().requests())
            if (r.method != u"GET"_s)
                out += r.method.toStdString() + ' ' + r.path.toStdString() + ' ' + r.body.left(200).toStdString() + '\n';
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(DemoJourneysTest, anIssueCreatedByTapsIsFoundByJqlAndItsCommentAndItsEditReadBackAfterAReload)
{
    E2eDriver &d = start();
    const QString summary = u"Order new badges for the team"_s;

    // Create by taps: the first project and type.
    d.waitFor(u"railCreate"_s);
    d.click(u"railCreate"_s);
    d.waitFor(u"createScreenHome"_s);
    d.waitFor(u"selectField_project"_s, 20000);
    if (cloud()) {
        ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
    } else {
        // The site's form names the project selector and groups the projects.
        QQuickItem *form = d.find(u"createScreenHome"_s);
        ASSERT_TRUE(d.waitUntil([&] { return orvane::test::showsTextPart(form, u"Project"_s); }, 10000));
        EXPECT_FALSE(orvane::test::showsTextPart(form, u"Summary"_s)) << "no field but the project's labels the project selector";
        d.click(u"selectField_project"_s);
        const QString row = sheetRow(d, 0);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_TRUE(orvane::test::showsTextPart(d.find(u"baseSearchBottomSheet"_s), u"Recent Projects"_s));
        EXPECT_TRUE(orvane::test::showsTextPart(d.find(u"baseSearchBottomSheet"_s), u"All Projects"_s));
        d.saveScreenshot(u"project_sheet_groups"_s);
        d.click(row);
        d.waitGone(u"baseSearchBottomSheet"_s);
    }
    d.waitFor(u"selectField_issueType"_s);
    d.waitUntilStill();
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    d.typeText(u"textInputField_summary"_s, summary);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    const QList<QJsonObject> created = postedBodies(site, u"/rest/api/2/issue"_s) + postedBodies(site, u"/rest/api/3/issue"_s);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.first()[u"fields"_s][u"summary"_s].toString(), summary);
    // The next key of the project, above every key the site already shows (DEMO-4 is a board's sub-task).
    const QString key = QRegularExpression(u"\\b"_s + project() + u"-\\d+"_s).match(d.text(u"createSuccessTitle"_s)).captured();
    ASSERT_FALSE(key.isEmpty()) << d.text(u"createSuccessTitle"_s).toStdString();
    EXPECT_GT(key.section(u'-', 1).toInt(), 4);

    // The success dialog opens the issue, read back from the site.
    d.click(u"createSuccessOpenIssue"_s);
    d.waitFor(u"issueDetailsScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return shownSectionValue(d, u"summary"_s) == summary; }, 20000))
        << "the page shows the summary the site gave back: " << ::testing::PrintToString(shownSectionValue(d, u"summary"_s));
    d.saveScreenshot(u"created_issue"_s);

    // A comment, posted from the Comments tab, is there after a reload.
    d.click(u"tab1"_s);
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 20000);
    // The composer's toolbar once the issue has told its project type.
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"softwareToolbarPage"_s) != nullptr; }, 20000));
    d.waitUntilStill();
    typeInto(d, composer, u"Badges ordered"_s);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"toolbarSend"_s) != nullptr; }, 10000));
    d.saveScreenshot(u"comment_typed"_s);
    press(orvane::test::descendant(composer, u"toolbarSend"_s));
    QJsonObject posted;
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path.endsWith(u"/issue/"_s + key + u"/comment"_s))
                posted = QJsonDocument::fromJson(r.body).object();
        return !posted.isEmpty();
    }, 20000)) << writes();
    EXPECT_TRUE(plainOf(posted.value(u"body"_s)).contains(u"Badges ordered"_s)) << QJsonDocument(posted).toJson().toStdString();
    EXPECT_TRUE(siteHasComment(key, u"Badges ordered"_s));
    reload(d, key);
    ASSERT_TRUE(waitForShownComment(d, u"Badges ordered"_s)) << "the comment came back after the reload: " << shownThread(d);
    d.saveScreenshot(u"comment_after_reload"_s);

    // Its edit, saved from the comment's menu, is there after the next reload.
    QQuickItem *comment = nullptr;
    ASSERT_TRUE(d.waitUntil([&] {
        for (QQuickItem *item : orvane::test::visibleNamed(d.find(u"commentsPage"_s), u"commentMenuButton"_s)) {
            QQuickItem *card = item;
            while (card && !card->objectName().startsWith(u"comment_"_s))
                card = card->parentItem();
            if (card && orvane::test::showsTextPart(card, u"Badges ordered"_s))
                comment = card;
        }
        return comment != nullptr;
    }, 10000));
    // The thread may be rebuilt from here on: the comment is known by its id.
    const QString commentId = comment->objectName().mid(QStringLiteral("comment_").size());
    d.scrollIntoView(comment->objectName());
    press(orvane::test::descendant(d.find(u"comment_"_s + commentId), u"commentMenuButton"_s));
    d.chooseMenuEntry(u"Edit"_s);
    QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
    d.scrollIntoView(u"editCommentScreen"_s);
    editScreen = d.waitFor(u"editCommentScreen"_s);
    d.waitUntilStill();
    typeInto(d, editScreen, u"Edited: "_s, true);
    press(orvane::test::descendant(editScreen, u"toolbarSave"_s));
    QJsonObject edited;
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"PUT"_s && r.path.endsWith(u"/issue/"_s + key + u"/comment/"_s + commentId))
                edited = QJsonDocument::fromJson(r.body).object();
        return !edited.isEmpty();
    }, 20000));
    EXPECT_TRUE(plainOf(edited.value(u"body"_s)).startsWith(u"Edited: "_s)) << QJsonDocument(edited).toJson().toStdString();
    EXPECT_TRUE(d.waitGone(u"editCommentScreen"_s, 15000));
    EXPECT_TRUE(siteHasComment(key, u"Edited: Badges ordered"_s));
    reload(d, key);
    ASSERT_TRUE(waitForShownComment(d, u"Edited: Badges ordered"_s)) << "the edit came back after the reload: " << shownThread(d);
    d.saveScreenshot(u"edited_comment_after_reload"_s);

    // The advanced search's JQL finds it among the project's newest.
    // The issue page the back button belongs to goes (beside a list, the
    // details pane of the two-pane home stays: it is another view).
    QPointer<QQuickItem> page = d.find(u"backButton"_s);
    while (page && page->objectName() != u"issueDetailsScreen"_s)
        page = page->parentItem();
    ASSERT_TRUE(page) << "the back button belongs to an issue page";
    d.click(u"backButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !page || !page->isVisible() || !page->window(); }, 20000))
        << "the issue page was left";
    d.saveScreenshot(u"after_the_issue"_s);
    // Back on the create form the issue was opened from: it closes to the home screen.
    if (d.find(u"createCloseButton"_s)) {
        d.click(u"createCloseButton"_s);
        d.waitGone(u"createScreenHome"_s, 20000);
    }
    d.waitFor(u"railSearch"_s, 20000);
    d.click(u"railSearch"_s);
    d.waitFor(u"advancedSearchForm"_s, 20000);
    d.click(u"advancedSearchTab1"_s);
    typeJql(d, QString(u"project = "_s + project() + u" ORDER BY created DESC"_s));
    d.click(u"advancedSearchButton"_s);
    d.waitFor(u"issueCard_"_s + key, 20000);
    d.saveScreenshot(u"found_by_jql"_s);
}

// The issue page's pencil edits the description; the saved text is what the page shows after its reload.
TEST_P(DemoJourneysTest, anEditedDescriptionIsWhatThePageShowsAfterAReload)
{
    E2eDriver &d = start();
    const QString key = project() + u"-1"_s;
    d.click(u"issueCardTap_"_s + key);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    d.waitFor(u"editButton"_s, 20000);
    d.click(u"editButton"_s);
    d.waitFor(u"editScreen"_s, 15000);
    QQuickItem *field = d.waitFor(u"markdownField_description"_s, 20000);
    d.waitUntilStill(); // the form is laid out
    field = d.waitFor(u"markdownField_description"_s);
    QQuickItem *edit = orvane::test::descendant(field, u"quillTextEdit"_s);
    ASSERT_NE(edit, nullptr);
    // The description's picture and the bar under the editor are drawn apart: the picture, within the part
    // of the editor on screen, does not reach into the bar.
    const auto pictureClearsTheBar = [&](const char *when) {
        SCOPED_TRACE(when);
        QQuickItem *picture = orvane::test::descendant(field, u"imageEmbedPicture"_s);
        QQuickItem *bar = orvane::test::descendant(field, u"toolbarInsertRow"_s);
        QQuickItem *view = orvane::test::descendant(field, u"editorFlick"_s);
        ASSERT_NE(picture, nullptr) << "the description's picture is in the editor";
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(d.waitUntil([&] { return picture->property("status").toInt() == 1; }, 15000))
            << "the picture loads";
        const auto scene = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        // The picture's whole place, not only the part the editor's clip lets through.
        const QRectF pictureAt = scene(picture);
        const QRectF barAt = scene(bar);
        EXPECT_FALSE(pictureAt.intersects(barAt)) << "picture " << pictureAt.y() << ".." << pictureAt.bottom()
                                                  << ", bar " << barAt.y() << ".." << barAt.bottom();
        EXPECT_LT(pictureAt.bottom(), barAt.top()) << "the picture ends above the bar";
        EXPECT_TRUE(scene(view).contains(pictureAt)) << "the editor shows the whole picture";
        EXPECT_FALSE(scene(view).intersects(barAt)) << "the editor's view reaches into the bar";
    };
    pictureClearsTheBar("as opened");
    d.saveScreenshot(u"description_with_picture"_s);
    d.click(edit);
    ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 3000)) << "a click does not focus the description";
    QTest::keyClick(app.view(), Qt::Key_End, Qt::ControlModifier);
    const int typedFrom = edit->property("length").toInt();
    for (const char c : QByteArray(" Badges are in."))
        QTest::keyClick(app.view(), c);
    ASSERT_TRUE(d.waitUntil([&] { return edit->property("length").toInt() >= typedFrom + 15; }, 3000));
    d.waitUntilStill();
    pictureClearsTheBar("after typing at the end");
    d.saveScreenshot(u"description_typed"_s);
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000)) << writes();
    const QList<QJsonObject> puts = sentBodies(site, u"PUT"_s, u"/rest/api/2/issue/"_s + key) +
                                    sentBodies(site, u"PUT"_s, u"/rest/api/3/issue/"_s + key);
    ASSERT_EQ(puts.size(), 1) << writes();
    const QString sentText = plainOf(puts.first()[u"fields"_s][u"description"_s]);
    EXPECT_TRUE(sentText.contains(u"Badges are in."_s)) << QJsonDocument(puts.first()).toJson().toStdString();

    const auto reads = [&] {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"GET"_s && r.path.endsWith(u"/issue/"_s + key);
        return n;
    };
    const int before = reads();
    d.click(u"refreshButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return reads() > before; }, 20000));
    EXPECT_TRUE(plainOf(site.read(u"/rest/api/2/issue/"_s + key + u"?fields=description"_s).object()[u"fields"_s][u"description"_s])
                    .contains(u"Badges are in."_s)) << "the site holds the edit";
    ASSERT_TRUE(d.waitUntil([&] { return shownSectionValue(d, u"description"_s).contains(u"Badges are in."_s); }, 20000))
        << "the description section shows the saved text: " << ::testing::PrintToString(shownSectionValue(d, u"description"_s));
    d.saveScreenshot(u"description_after_reload"_s);
}

// Work logged from the card menu is in the issue's work log history, read from the site.
TEST_P(DemoJourneysTest, loggedWorkIsInTheHistoryReadFromTheSite)
{
    E2eDriver &d = start();
    const QString key = project() + u"-1"_s;
    d.waitFor(u"issueCard_"_s + key, 20000);
    openCardMenu(d, key);
    const QString log = menuEntry(d, u"Log time"_s);
    ASSERT_FALSE(log.isEmpty());
    d.click(log);
    d.waitFor(u"logWorkScreen"_s, 20000);
    d.waitUntil([&] { return d.find(u"logWorkForm"_s) != nullptr; }, 15000);
    d.saveScreenshot(u"log_work_opened"_s);
    d.waitFor(u"logWorkForm"_s, 5000);
    d.waitUntilStill();
    d.typeText(u"timeSpentInput"_s, u"1h 30m"_s);
    d.typeText(u"descriptionInput"_s, u"Ordered the badges"_s);
    d.saveScreenshot(u"log_work_typed"_s);
    d.click(u"pageAction"_s);
    const QString worklogs = (cloud() ? u"/rest/api/3/issue/"_s : u"/rest/api/2/issue/"_s) + key + u"/worklog"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !sentBodies(site, u"POST"_s, worklogs).isEmpty(); }, 20000)) << writes();
    const QList<QJsonObject> posts = sentBodies(site, u"POST"_s, worklogs);
    ASSERT_EQ(posts.size(), 1) << writes();
    EXPECT_EQ(posts.first()[u"timeSpentSeconds"_s].toInt(), 5400) << QJsonDocument(posts.first()).toJson().toStdString();
    EXPECT_TRUE(plainOf(posts.first()[u"comment"_s]).contains(u"Ordered the badges"_s));
    d.waitUntilStill();
    d.saveScreenshot(u"work_logged"_s);
    // The form tells its outcome once the app has the site's answer (a moment after the site holds the work).
    d.waitFor(u"alertDialog"_s, 20000);
    if (d.find(u"alertDialog"_s))
        dismissMessage(d);
    if (d.find(u"logWorkScreen"_s)) {
        d.click(u"backButton"_s);
        d.waitGone(u"logWorkScreen"_s, 10000);
    }

    openCardMenu(d, key);
    const QString history = menuEntry(d, u"View work logs"_s);
    ASSERT_FALSE(history.isEmpty());
    d.click(history);
    d.waitFor(u"logWorkHistoryScreen"_s, 20000);
    d.waitUntil([&] { return d.find(u"worklogTimeSpent"_s) != nullptr; }, 10000);
    d.saveScreenshot(u"work_log_history_opened"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        for (QQuickItem *spent : orvane::test::visibleNamed(d.find(u"logWorkHistoryScreen"_s), u"worklogTimeSpent"_s))
            if (spent->property("text").toString().contains(u"1h 30m"_s))
                return true;
        return false;
    }, 20000)) << "the history read from the site holds the work logged";
    EXPECT_TRUE(orvane::test::showsTextPart(d.find(u"logWorkHistoryScreen"_s), site.signedInAccount().displayName)) << "by the signed-in user";
    d.saveScreenshot(u"work_log_history"_s);
}

// A work log edited from the history page, first on a wide window, then on a narrow one: each save's toast
// lies whole inside the window, clear of its edges, while it comes, stays and goes; the site holds each
// edit and the row behind the dialog shows it.
TEST_P(DemoJourneysTest, theWorkLogEditsToastLiesInsideTheWindowOnAWideAndANarrowWindow)
{
    const QString key = project() + u"-1"_s;
    const QString worklogs = u"/rest/api/2/issue/"_s + key + u"/worklog"_s;
    ASSERT_EQ(sendToSite("POST", worklogs, QJsonObject{{u"timeSpentSeconds"_s, 3600},
                                                       {u"started"_s, u"2026-03-02T09:00:00.000+0000"_s}}), 201);
    QJsonObject logged;
    for (const auto &w : site.read(worklogs).object()[u"worklogs"_s].toArray())
        logged = w.toObject();
    ASSERT_FALSE(logged.isEmpty()) << key.toStdString() << " has a work log";
    const QString id = logged[u"id"_s].toString();

    E2eDriver &d = start();
    d.waitFor(u"issueCard_"_s + key, 20000);
    openCardMenu(d, key);
    const QString history = menuEntry(d, u"View work logs"_s);
    ASSERT_FALSE(history.isEmpty());
    d.click(history);
    d.waitFor(u"logWorkHistoryScreen"_s, 20000);
    // The first visit's tip comes with the loaded list, over the rows: put it away once the list is there.
    d.waitFor(u"worklogRow_"_s + id, 20000);
    if (QQuickItem *tip = d.find(u"worklogSpotlight"_s)) {
        d.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(d.waitUntil([&] { return !tip->isVisible(); }, 5000)) << "Escape puts the first visit's tip away";
    }
    const auto rowShows = [&](const QString &spent) {
        QQuickItem *row = d.find(u"worklogRow_"_s + id);
        QQuickItem *shown = row ? orvane::test::descendant(row, u"worklogTimeSpent"_s) : nullptr;
        return shown && shown->property("text").toString() == spent;
    };

    struct Window { QSize size; QString spent; int seconds; };
    for (const Window &w : {Window{{1280, 820}, u"3h"_s, 10800}, Window{{560, 820}, u"2h 30m"_s, 9000}}) {
        SCOPED_TRACE(w.size.width());
        app.view()->resize(w.size);
        d.waitUntilStill();
        d.waitFor(u"worklogRow_"_s + id, 20000);
        d.click(orvane::test::descendant(d.find(u"worklogRow_"_s + id), u"worklogMenuButton"_s));
        d.click(d.waitFor(u"worklogEdit"_s, 5000));
        QQuickItem *dialog = d.waitFor(u"updateWorkLogHistoryScreen"_s, 15000);
        d.waitUntilStill();
        QQuickItem *input = orvane::test::descendant(dialog, u"editTimeSpentInput"_s);
        ASSERT_NE(input, nullptr);
        d.typeText(u"editTimeSpentInput"_s, QString());
        d.pressKey(Qt::Key_A, Qt::ControlModifier);
        d.pressKey(Qt::Key_Backspace);
        d.typeText(u"editTimeSpentInput"_s, w.spent);
        site.jira().clearRequests();
        d.click(orvane::test::descendant(dialog, u"pageAction"_s));

        // Every toast on screen, from the save's until it has gone, lies inside the window with a margin
        // on every side, on each frame it is seen while it comes in, stays and fades out.
        const qreal margin = 8;
        const auto shownOpacity = [](QQuickItem *item) {
            qreal o = 1;
            for (QQuickItem *i = item; i; i = i->parentItem())
                o *= i->opacity();
            return o;
        };
        bool seen = false;
        int samples = 0;
        QStringList outside;
        const bool gone = d.waitUntil([&] {
            bool saved = false;
            const QRectF inside(margin, margin, app.view()->width() - 2 * margin, app.view()->height() - 2 * margin);
            for (QQuickItem *t : orvane::test::visibleNamed(app.view()->contentItem(), u"delightToast"_s)) {
                const bool ours = orvane::test::showsTextPart(t, u"Work log edited successfully"_s);
                saved = saved || ours;
                QQuickItem *surface = orvane::test::descendant(t, u"toastSurface"_s);
                if (!surface || shownOpacity(surface) < 0.01)
                    continue;
                const QRectF at = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
                samples += ours;
                if (!inside.contains(at) && outside.size() < 5)
                    outside << u"%1,%2 %3x%4"_s.arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
                if (ours && samples == 20)
                    d.saveScreenshot(u"worklog_edit_toast_"_s + QString::number(w.size.width()));
            }
            seen = seen || saved;
            return seen && !saved;
        }, 20000);
        EXPECT_TRUE(seen) << "the save's toast is shown; the site received: " << writes();
        EXPECT_TRUE(gone) << "the toast goes away by itself";
        EXPECT_GT(samples, 10);
        EXPECT_TRUE(outside.isEmpty()) << "toasts outside the window's margin (" << app.view()->width() << 'x'
                                       << app.view()->height() << "): " << outside.join(u"; "_s).toStdString();

        // The site holds the edit and the row behind the dialog shows it.
        EXPECT_EQ(sentBodies(site, u"PUT"_s, u"/rest/api/2/issue/"_s + key + u"/worklog/"_s + id).size() +
                      sentBodies(site, u"PUT"_s, u"/rest/api/3/issue/"_s + key + u"/worklog/"_s + id).size(),
                  1) << "one press, one write: " << writes();
        int held = 0;
        for (const auto &v : site.read(worklogs).object()[u"worklogs"_s].toArray())
            if (v[u"id"_s].toString() == id)
                held = v[u"timeSpentSeconds"_s].toInt();
        EXPECT_EQ(held, w.seconds);
        EXPECT_TRUE(d.waitUntil([&] { return rowShows(w.spent); }, 20000)) << "the row shows " << w.spent.toStdString();
        d.click(orvane::test::descendant(dialog, u"backButton"_s));
        ASSERT_TRUE(d.waitGone(u"updateWorkLogHistoryScreen"_s, 10000));
    }
}

// A comment limited to a role is set back to All Users from its edit page, by the visibility menu, beside the
// list on a wide window and on a narrow one: the site, read back, holds the comment without a restriction,
// and the thread on screen shows it with no lock.
TEST_P(DemoJourneysTest, aRestrictedCommentSetBackToAllUsersIsOpenToAllOnTheSiteAndInTheThread)
{
    const QString key = project() + u"-2"_s;
    const QString comments = u"/rest/api/2/issue/"_s + key + u"/comment"_s;
    const QStringList texts{u"Only the developers read this (wide)"_s, u"Only the developers read this (narrow)"_s};
    for (const QString &text : texts)
        ASSERT_EQ(sendToSite("POST", comments, QJsonObject{{u"body"_s, text},
                                                           {u"visibility"_s, QJsonObject{{u"type"_s, u"role"_s},
                                                                                         {u"value"_s, u"Developers"_s}}}}),
                  201);
    const auto siteComment = [&](const QString &text) {
        for (const auto &c : site.read(comments).object()[u"comments"_s].toArray())
            if (plainOf(c[u"body"_s]).contains(text))
                return c.toObject();
        return QJsonObject();
    };
    ASSERT_EQ(siteComment(texts[0])[u"visibility"_s][u"value"_s].toString(), u"Developers"_s);

    E2eDriver &d = start();
    struct Window { QSize size; QString text; };
    for (const Window &w : {Window{{1280, 820}, texts[0]}, Window{{560, 820}, texts[1]}}) {
        SCOPED_TRACE(w.size.width());
        app.view()->resize(w.size);
        d.waitUntilStill();
        // Wide, the issue shows beside the home list; narrow, it is pushed.
        openIssueByTaps(d, key);
        showIssueTab(d, 1);
        const QString commentId = siteComment(w.text)[u"id"_s].toString();
        ASSERT_FALSE(commentId.isEmpty());
        const QString card = u"comment_"_s + commentId;
        QQuickItem *shown = d.waitFor(card, 20000);
        QQuickItem *lock = orvane::test::descendant(shown, u"commentVisibility"_s);
        ASSERT_NE(lock, nullptr);
        EXPECT_TRUE(lock->isVisible() && lock->property("text").toString().contains(u"Developers"_s))
            << "the thread marks the comment as limited";
        d.scrollIntoView(card);
        press(orvane::test::descendant(d.find(card), u"commentMenuButton"_s));
        d.chooseMenuEntry(u"Edit"_s);
        d.waitFor(u"editCommentScreen"_s, 15000);
        d.waitUntilStill(); // the editor has taken the comment's text and its height
        d.scrollIntoView(u"editCommentScreen"_s);
        QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s);
        d.waitUntilStill();

        QQuickItem *button = orvane::test::descendant(editScreen, u"visibilityButton"_s);
        ASSERT_NE(button, nullptr);
        QObject *menu = button->findChild<QObject *>(u"visibilityMenu"_s);
        ASSERT_NE(menu, nullptr);
        press(button);
        ASSERT_TRUE(d.waitUntil([&] { return menu->property("opened").toBool(); }, 5000));
        auto *content = menu->property("contentItem").value<QQuickItem *>();
        ASSERT_NE(content, nullptr);
        QQuickItem *allUsers = nullptr;
        ASSERT_TRUE(d.waitUntil([&] {
            for (int i = 0; i < 20 && !allUsers; ++i)
                if (QQuickItem *row = orvane::test::descendant(content, u"visibilityRow%1"_s.arg(i)))
                    if (row->isVisible() && orvane::test::showsTextPart(row, u"All Users"_s))
                        allUsers = row;
            return allUsers != nullptr;
        }, 15000)) << "the menu offers All Users";
        d.saveScreenshot(u"visibility_menu_"_s + QString::number(w.size.width()));
        press(allUsers);
        ASSERT_TRUE(d.waitUntil([&] { return !menu->property("visible").toBool(); }, 3000));

        site.jira().clearRequests();
        d.scrollIntoView(u"editCommentScreen"_s);
        d.waitUntilStill();
        press(orvane::test::descendant(editScreen, u"toolbarSave"_s));
        QList<QJsonObject> puts;
        ASSERT_TRUE(d.waitUntil([&] {
            puts.clear();
            for (const auto &r : site.jira().requests())
                if (r.method == u"PUT"_s && r.path.endsWith(u"/issue/"_s + key + u"/comment/"_s + commentId))
                    puts << QJsonDocument::fromJson(r.body).object();
            return !puts.isEmpty();
        }, 20000)) << writes();
        EXPECT_TRUE(d.waitGone(u"editCommentScreen"_s, 15000));
        EXPECT_EQ(puts.size(), 1) << writes();
        EXPECT_EQ(puts.first()[u"visibility"_s][u"value"_s].toString(), u"All Users"_s)
            << QJsonDocument(puts.first()).toJson().toStdString();

        // The site holds the comment, its text as it was, and no restriction.
        const QJsonObject held = siteComment(w.text);
        EXPECT_FALSE(held.isEmpty()) << "the site still holds the comment";
        EXPECT_FALSE(held.contains(u"visibility"_s)) << QJsonDocument(held).toJson().toStdString();
        // The thread shows it without the lock, after the page reads the comments again.
        reload(d, key);
        ASSERT_TRUE(waitForShownComment(d, w.text)) << shownThread(d);
        // The thread's row of the comment (it carries its id and is not in edit mode), and its mark.
        const auto markShown = [&] {
            QStringList rows;
            for (QQuickItem *row : orvane::test::visibleNamed(d.find(u"commentsPage"_s), card)) {
                if (row->property("commentId").toString() != commentId || row->property("isEditing").toBool())
                    continue;
                QQuickItem *mark = orvane::test::descendant(row, u"commentVisibility"_s);
                rows << (mark && mark->isVisible() ? mark->property("text").toString() : QString());
            }
            return rows.size() == 1 ? rows.first() : u"(%1 rows of the comment)"_s.arg(rows.size());
        };
        EXPECT_TRUE(d.waitUntil([&] { return markShown().isEmpty(); }, 15000))
            << "the thread no longer marks the comment as limited: " << markShown().toStdString();
        d.saveScreenshot(u"comment_open_to_all_"_s + QString::number(w.size.width()));

        if (d.find(u"backButton"_s)) {
            d.click(u"backButton"_s);
            d.waitGone(u"issueDetailsScreen"_s, 10000);
        } else {
            showIssueTab(d, 0);
        }
        d.waitForScreen(u"homeScreen"_s);
    }
}

// The card menu links an issue to another as "blocks"; the site reads it with Jira's meaning (the issue
// is the link's source: sent as inwardIssue, its issuelinks name the other as outwardIssue), and the
// issue page, reloaded, lists the other issue under "blocks".
TEST_P(DemoJourneysTest, aLinkMadeFromTheCardMenuIsOnTheReloadedIssuePage)
{
    E2eDriver &d = start();
    const QString key = project() + u"-1"_s;
    const QString other = project() + u"-2"_s;
    d.waitFor(u"issueCard_"_s + key, 20000);
    openCardMenu(d, key);
    const QString link = menuEntry(d, u"Link"_s);
    ASSERT_FALSE(link.isEmpty());
    d.click(link);
    d.waitFor(u"issueLinkScreen"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"issueLinkScreen"_s, "loaded").toBool(); }, 15000));
    d.click(u"linkTypeCard"_s);
    d.waitFor(u"linkTypeRow_0"_s, 5000);
    // The "blocks" entry: this issue blocks the one picked.
    QString blocks;
    for (int i = 0; i < 20 && blocks.isEmpty(); ++i) {
        const QString row = u"linkTypeRow_%1"_s.arg(i);
        if (d.find(row) && orvane::test::showsTextPart(d.find(row), u"blocks"_s) && !orvane::test::showsTextPart(d.find(row), u"blocked"_s))
            blocks = row;
    }
    ASSERT_FALSE(blocks.isEmpty()) << "the link types offer \"blocks\"";
    d.click(blocks); // a choice closes the list
    ASSERT_TRUE(d.waitGone(u"issueLinkTypesBottomSheet"_s, 5000));
    d.click(u"pickedIssuesCard"_s);
    d.waitFor(u"issuePickerCheck_"_s + other, 15000);
    d.click(u"issuePickerCheck_"_s + other);
    d.waitUntil([&] { return d.property(u"issuePickerCheck_"_s + other, "checked").toBool(); });
    d.click(u"dialogClose"_s);
    d.waitGone(u"issuePickerBottomSheet"_s);
    d.waitFor(u"pickedIssue_"_s + other, 5000);
    d.saveScreenshot(u"link_picked"_s);
    d.click(u"issueLinkButton"_s);
    // Every link made: the form closes by itself.
    ASSERT_TRUE(d.waitGone(u"issueLinkScreen"_s, 20000)) << writes();
    const QList<QJsonObject> links = sentBodies(site, u"POST"_s, u"/rest/api/2/issueLink"_s);
    ASSERT_EQ(links.size(), 1) << writes();
    const QJsonObject sentLink = links.first();
    EXPECT_EQ(sentLink[u"inwardIssue"_s][u"key"_s].toString(), key) << QJsonDocument(sentLink).toJson().toStdString();
    EXPECT_EQ(sentLink[u"outwardIssue"_s][u"key"_s].toString(), other) << QJsonDocument(sentLink).toJson().toStdString();
    const QString api = cloud() ? u"/rest/api/3/issue/"_s : u"/rest/api/2/issue/"_s;
    const QJsonArray read = site.read(api + key).object()[u"fields"_s][u"issuelinks"_s].toArray();
    ASSERT_EQ(read.size(), 1) << "the site holds the link on " << key.toStdString();
    EXPECT_EQ(read.at(0)[u"outwardIssue"_s][u"key"_s].toString(), other) << key.toStdString() << " blocks " << other.toStdString();
    EXPECT_EQ(site.read(api + other).object()[u"fields"_s][u"issuelinks"_s][0][u"inwardIssue"_s][u"key"_s].toString(),
              key) << other.toStdString() << " is blocked by " << key.toStdString();
    // The issue page, read again, lists the other issue among its links.
    d.click(u"issueCardTap_"_s + key);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    d.waitFor(u"refreshButton"_s, 20000);
    d.click(u"refreshButton"_s);
    QQuickItem *list = d.waitFor(u"sectionList"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] {
        if (d.find(u"linkedIssueRow_"_s + other))
            return true;
        if (!list->property("atYEnd").toBool())
            d.wheel(u"sectionList"_s, 3); // down the page, as far as it goes
        return false;
    }, 20000)) << "the reloaded page lists the link";
    // Under the type's outward text, as the site's entry reads.
    QQuickItem *row = d.find(u"linkedIssueRow_"_s + other);
    QQuickItem *group = row;
    while (group && !group->objectName().startsWith(u"linkGroup_"_s))
        group = group->parentItem();
    ASSERT_NE(group, nullptr);
    QQuickItem *title = orvane::test::descendant(group, u"linkGroupTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), u"blocks"_s);
    d.saveScreenshot(u"link_on_the_issue_page"_s);
}

// Another person's issue, found by its key with the advanced search's JQL, takes a vote from its page;
// the page read again shows the vote.
TEST_P(DemoJourneysTest, aVoteGivenOnTheIssuePageIsThereAfterAReload)
{
    E2eDriver &d = start();
    const QString key = project() + u"-5"_s; // reported by someone else
    d.waitFor(u"railSearch"_s, 20000);
    d.click(u"railSearch"_s);
    d.waitFor(u"advancedSearchForm"_s, 20000);
    d.click(u"advancedSearchTab1"_s);
    typeJql(d, QString(u"key = "_s + key));
    d.click(u"advancedSearchButton"_s);
    d.waitFor(u"issueCardTap_"_s + key, 20000);
    d.click(u"issueCardTap_"_s + key);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    const auto reveal = [&](const QString &name) {
        QQuickItem *list = d.waitFor(u"sectionList"_s, 20000);
        QQuickItem *item = nullptr;
        d.waitUntil([&] {
            item = d.find(name);
            if (!item && !list->property("atYEnd").toBool())
                d.wheel(u"sectionList"_s, 3);
            return item != nullptr;
        }, 10000);
        ASSERT_NE(item, nullptr) << name.toStdString();
        d.scrollIntoView(name);
    };
    reveal(u"sectionActionTap_votes"_s);
    d.click(u"sectionActionTap_votes"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path.endsWith(u"/issue/"_s + key + u"/votes"_s))
                return true;
        return false;
    }, 20000)) << writes();
    d.waitUntilStill();

    const auto votesRead = [&] {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"GET"_s && (r.path.endsWith(u"/issue/"_s + key + u"/votes"_s) || r.path.endsWith(u"/issue/"_s + key));
        return n;
    };
    const int before = votesRead();
    d.click(u"refreshButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return votesRead() > before; }, 20000));
    d.waitUntilStill();
    reveal(u"sectionAction_votes"_s);
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"sectionAction_votes"_s) && d.text(u"sectionAction_votes"_s) == u"Remove Vote"_s; }, 20000))
        << "the reloaded page shows the vote: " << (d.find(u"sectionAction_votes"_s) ? d.text(u"sectionAction_votes"_s).toStdString() : "");
    d.saveScreenshot(u"voted_after_reload"_s);
}

// The home list's card menu watches and deletes; the list read again from the site shows each. (The
// demo's issues are the signed-in user's own, which the menu offers no vote for.)
TEST_P(DemoJourneysTest, theCardMenuWatchesAndDeletesAndTheReloadedListShowsIt)
{
    E2eDriver &d = start();
    const QString key = project() + u"-2"_s;
    d.waitFor(u"issueCard_"_s + key, 20000);
    const auto count = [&](const QString &method, const QString &pathEnd) {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path.endsWith(pathEnd);
        return n;
    };
    const auto reloadList = [&] {
        const int before = count(u"POST"_s, cloud() ? u"/search/jql"_s : u"/search"_s) +
                           count(u"GET"_s, cloud() ? u"/search/jql"_s : u"/search"_s);
        d.click(u"issueListRefresh"_s);
        EXPECT_TRUE(d.waitUntil([&] {
            return count(u"POST"_s, cloud() ? u"/search/jql"_s : u"/search"_s) +
                       count(u"GET"_s, cloud() ? u"/search/jql"_s : u"/search"_s) > before;
        }, 20000)) << "the list was read again";
        d.waitUntilStill();
    };

    // Watch: the site is told who watches; the reloaded list's menu offers to stop.
    openCardMenu(d, key);
    const QString watch = menuEntry(d, u"Watch issue"_s);
    ASSERT_FALSE(watch.isEmpty()) << "the seed does not watch " << key.toStdString();
    d.click(watch);
    dismissMessage(d);
    QByteArray watcher;
    for (const auto &r : site.jira().requests())
        if (r.method == u"POST"_s && r.path.endsWith(u"/issue/"_s + key + u"/watchers"_s))
            watcher = r.body;
    const QString me = cloud() ? site.signedInAccount().accountId : site.signedInAccount().username;
    EXPECT_TRUE(watcher.contains(me.toUtf8())) << watcher.toStdString();
    reloadList();
    openCardMenu(d, key);
    EXPECT_FALSE(menuEntry(d, u"Stop watching"_s).isEmpty()) << "the site remembered the watch";

    // Delete, confirmed: the site forgets the issue and the reloaded list has no card for it.
    const QString remove = menuEntry(d, u"Delete"_s);
    ASSERT_FALSE(remove.isEmpty());
    d.scrollIntoView(remove);
    d.click(remove);
    d.waitForScreen(u"issueDeleteConfirmation"_s);
    d.click(u"issueDeleteConfirm"_s);
    ASSERT_TRUE(d.waitUntil([&] { return count(u"DELETE"_s, u"/issue/"_s + key) == 1; }, 20000)) << writes();
    d.waitFor(u"alertDialog"_s, 20000);
    d.click(u"dialogSubmit"_s);
    d.waitGone(u"alertDialog"_s);
    reloadList();
    EXPECT_EQ(d.find(u"issueCard_"_s + key), nullptr) << "the reloaded list has no card for the deleted issue";
    EXPECT_NE(d.find(u"issueCard_"_s + project() + u"-1"_s), nullptr);
    d.saveScreenshot(u"list_after_delete_and_reload"_s);
}

// The list's cards count the comments the site holds: one added by taps on the issue page is counted once
// the list is read again. The card menu's Log time opens its form on the issue's time tracking the search
// gave, not its error.
TEST_P(DemoJourneysTest, theCardCountsTheSitesCommentsAndLogTimeOpensItsForm)
{
    E2eDriver &d = start();
    const QString key = project() + u"-2"_s;
    const auto shownCount = [&](const QString &name) {
        QQuickItem *card = d.find(u"issueCard_"_s + key);
        QQuickItem *count = card ? orvane::test::descendant(card, name + u"Count"_s) : nullptr;
        return count ? count->property("text").toString() : u"(none)"_s;
    };
    d.waitFor(u"issueCard_"_s + key, 20000);
    const QString seeded = cloud() ? u"0"_s : u"2"_s; // the comments the demo's seed gives the issue
    ASSERT_TRUE(d.waitUntil([&] { return shownCount(u"issueComment"_s) == seeded; }, 10000)) << shownCount(u"issueComment"_s).toStdString();
    EXPECT_EQ(shownCount(u"issueAttachment"_s), u"0"_s);

    openCardMenu(d, key);
    const QString log = menuEntry(d, u"Log time"_s);
    ASSERT_FALSE(log.isEmpty());
    d.click(log);
    d.waitFor(u"logWorkScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"logWorkForm"_s) || d.find(u"logWorkError"_s); }, 20000));
    d.waitUntilStill(); // the sheet slides in
    d.saveScreenshot(u"log_time_form"_s);
    EXPECT_EQ(d.find(u"logWorkError"_s), nullptr) << "the time tracking was read";
    ASSERT_NE(d.find(u"logWorkForm"_s), nullptr);
    d.click(u"backButton"_s);
    ASSERT_TRUE(d.waitGone(u"logWorkScreen"_s, 10000));

    d.click(u"issueCardTap_"_s + key);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    d.click(u"tab1"_s);
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"softwareToolbarPage"_s) != nullptr; }, 20000));
    d.waitUntilStill();
    typeInto(d, composer, u"Counted"_s);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"toolbarSend"_s) != nullptr; }, 10000));
    press(orvane::test::descendant(composer, u"toolbarSend"_s));
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path.endsWith(u"/issue/"_s + key + u"/comment"_s))
                return true;
        return false;
    }, 20000)) << writes();
    ASSERT_TRUE(d.waitUntil([&] { return siteHasComment(key, u"Counted"_s); }, 20000)) << writes();
    ASSERT_TRUE(waitForShownComment(d, u"Counted"_s)) << "the thread shows the comment: " << shownThread(d);

    const QString searchPath = cloud() ? u"/search/jql"_s : u"/search"_s;
    const auto searches = [&] {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.path.endsWith(searchPath);
        return n;
    };
    if (!d.find(u"issueListRefresh"_s)) {
        d.click(u"backButton"_s);
        d.waitFor(u"issueListRefresh"_s, 20000);
    }
    const int before = searches();
    d.click(u"issueListRefresh"_s);
    ASSERT_TRUE(d.waitUntil([&] { return searches() > before; }, 20000)) << "the list was read again";
    const QString now = QString::number(seeded.toInt() + 1);
    EXPECT_TRUE(d.waitUntil([&] { return shownCount(u"issueComment"_s) == now; }, 20000))
        << "the card counts the comment the site now holds: " << shownCount(u"issueComment"_s).toStdString();
    d.saveScreenshot(u"card_counts_after_comment"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoJourneysTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);

} // namespace demo_journeys_test
