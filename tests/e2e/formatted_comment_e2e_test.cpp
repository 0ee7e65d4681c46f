// A formatted comment, typed by keys and toolbar buttons on each demo shape,
// is stored as typed (bold by Ctrl+B, a bullet list by its button, inline code
// by the code button within a sentence, the signature block after a blank
// line), and editing one word of it changes that word of the stored text and
// nothing else: the marks, the list, the inline code and the signature's blank
// line stay.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/fake_jira/fake_jira.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace formatted_comment_test {

class FormattedCommentTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    bool cloud() const { return GetParam() == DemoShape::Cloud; }
    QString issue() const { return cloud() ? u"EX-1"_s : u"DEMO-1"_s; }

    // A left click on the item, at a point given in its own coordinates.
    // The page is laid out first: the click goes once the item has kept its
    // place in the window for a few frames.
    void clickAt(QQuickItem *item, QPointF at)
    {
        ASSERT_NE(item, nullptr);
        const QPointer<QQuickItem> held(item);
        QPointF last(-1e9, -1e9);
        int still = 0;
        ASSERT_TRUE(app.driver().waitUntil([&] {
            if (!held)
                return false;
            const QPointF now = held->mapToScene(QPointF(0, 0));
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 5;
        }, 5000)) << "the item went or kept moving";
        const QPoint point = held->mapToScene(at).toPoint();
        QTest::mouseMove(app.view(), point);
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, point);
    }
    void clickItem(QQuickItem *item) { clickAt(item, QPointF(item->width() / 2, item->height() / 2)); }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(app.view(), char(c.unicode()));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(app.view(), k, modifiers); }

    // The stored bodies of the issue's comments, as the site gives them (version 2: wiki markup).
    QStringList storedBodies()
    {
        QStringList out;
        const QJsonDocument doc = site.read(u"/rest/api/2/issue/"_s + issue() + u"/comment"_s);
        for (const auto &c : doc.object().value(u"comments"_s).toArray())
            out.append(c.toObject().value(u"body"_s).toString());
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(FormattedCommentTest, aCommentTypedWithMarksIsStoredAsTypedAndAnEditChangesOneWordAlone)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, issue());
    showIssueTab(d, 1);
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"softwareToolbarPage"_s) != nullptr; }, 20000));
    const QStringList before = storedBodies();

    // A click at the editor's top edge, above its first line, puts the caret there.
    QQuickItem *editor = orvane::test::descendant(composer, u"myQuillEditor"_s);
    QQuickItem *edit = orvane::test::descendant(composer, u"quillTextEdit"_s);
    clickAt(editor, QPointF(editor->width() / 2, 3));
    ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 3000)) << "the click gave the editor the focus";

    type(u"Fix "_s);
    key(Qt::Key_B, Qt::ControlModifier);
    type(u"this"_s);
    key(Qt::Key_B, Qt::ControlModifier);
    type(u" now"_s);
    key(Qt::Key_Return);
    clickItem(orvane::test::descendant(composer, u"toggle_list_bullet"_s));
    type(u"first item"_s);
    key(Qt::Key_Return);
    type(u"second item"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return); // an empty item ends the list
    type(u"Run "_s);
    clickItem(orvane::test::descendant(composer, u"toggle_code"_s));
    type(u"make"_s);
    clickItem(orvane::test::descendant(composer, u"toggle_code"_s));
    type(u" today"_s);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"toolbarSend"_s) != nullptr; }, 10000));
    d.saveScreenshot(u"formatted_comment_typed"_s);
    clickItem(orvane::test::descendant(composer, u"toolbarSend"_s));

    const QString typed = u"Fix {*}{color:#172b4d}this{color}{*} now\n* first item\n* second item\n\nRun {{make}} today"_s;
    QString stored;
    QString storedId;
    ASSERT_TRUE(d.waitUntil([&] {
        const QStringList now = storedBodies();
        if (now.size() <= before.size())
            return false;
        stored = now.last();
        const QJsonArray held =
            site.read(u"/rest/api/2/issue/"_s + issue() + u"/comment"_s).object().value(u"comments"_s).toArray();
        storedId = held.isEmpty() ? QString() : held.last().toObject().value(u"id"_s).toString();
        return true;
    }, 20000)) << "the comment reached the site";
    EXPECT_TRUE(stored.startsWith(typed + u"\n\n {color:#172b4d}"_s)) << stored.toStdString();
    EXPECT_TRUE(stored.endsWith(u"{color}"_s)) << "the signature block: " << stored.toStdString();

    // Edit one word: "now" becomes "soon". The thread is read again after the send: the new comment's own
    // card is the one edited (an older card, shown before the read ends, is not).
    ASSERT_FALSE(storedId.isEmpty());
    QQuickItem *comment = d.waitFor(u"comment_"_s + storedId, 20000);
    d.waitUntilStill();
    comment = d.waitFor(u"comment_"_s + storedId, 5000);
    clickItem(orvane::test::descendant(comment, u"commentMenuButton"_s));
    d.click(u"commentMenuEdit"_s);
    QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
    QQuickItem *editEdit = nullptr;
    ASSERT_TRUE(d.waitUntil([&] { return (editEdit = orvane::test::descendant(editScreen, u"quillTextEdit"_s)) != nullptr; }, 10000));
    ASSERT_TRUE(d.waitUntil([&] { return editEdit->property("length").toInt() > 20; }, 10000));
    clickItem(editEdit);
    ASSERT_TRUE(d.waitUntil([&] { return editEdit->hasActiveFocus(); }, 3000));
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 9; ++i) // "Fix this "
        key(Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    type(u"soon"_s);
    d.saveScreenshot(u"formatted_comment_edited"_s);
    clickItem(orvane::test::descendant(editScreen, u"toolbarSave"_s));
    EXPECT_TRUE(d.waitGone(u"editCommentScreen"_s, 15000));

    QString expected = stored;
    expected.replace(u"} now\n"_s, u"} soon\n"_s);
    QString again;
    ASSERT_TRUE(d.waitUntil([&] {
        const QStringList now = storedBodies();
        again = now.isEmpty() ? QString() : now.last();
        return again != stored;
    }, 20000)) << "the edit reached the site";
    EXPECT_EQ(again.toStdString(), expected.toStdString()) << "only the word typed over changed";
    d.saveScreenshot(u"formatted_comment_after_edit"_s);
}

// Every keystroke lands where the user typed it: after a toolbar button,
// the link dialog or a list's Tab the typing goes on in the editor at the
// caret; Tab in a list item nests it (and never reaches the visibility
// button); a link and inline code end where the user ended them. The stored
// body holds exactly what was typed, and the comment is visible to all.
TEST_P(FormattedCommentTest, keystrokesAfterToolbarActionsAndTabInAListStayInTheEditor)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, issue());
    showIssueTab(d, 1);
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::descendant(composer, u"softwareToolbarPage"_s) != nullptr; }, 20000));
    const QStringList before = storedBodies();
    QQuickItem *edit = orvane::test::descendant(composer, u"quillTextEdit"_s);
    clickItem(edit);
    ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 3000));
    auto focusBack = [&](const char *after) {
        EXPECT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 3000)) << "the editor has the focus again after " << after;
    };

    type(u"Please review and run "_s);
    clickItem(orvane::test::descendant(composer, u"toggle_code"_s));
    focusBack("the code button");
    type(u"make test first."_s);
    key(Qt::Key_Return);
    clickItem(orvane::test::descendant(composer, u"toggle_list_bullet"_s));
    focusBack("the list button");
    type(u"Step one"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    type(u"Sub step"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return); // an empty item ends the list
    type(u"See "_s);
    clickItem(orvane::test::descendant(composer, u"linkStyleButton"_s));
    QQuickItem *linkText = d.waitFor(u"linkTextField"_s, 5000);
    ASSERT_TRUE(d.waitUntil([&] { return linkText->hasActiveFocus(); }, 3000));
    d.saveScreenshot(u"link_dialog"_s);
    type(u"the docs"_s);
    clickItem(d.find(u"linkUrlField"_s));
    type(u"docs.example.com"_s);
    key(Qt::Key_Return);
    EXPECT_TRUE(d.waitGone(u"linkDialog"_s, 5000));
    focusBack("the link dialog");
    type(u" for details."_s);
    key(Qt::Key_Return);
    type(u"Second paragraph"_s);
    EXPECT_TRUE(orvane::test::visibleNamed(composer, u"restrictedToNotice"_s).isEmpty()) << "no visibility was chosen";
    d.saveScreenshot(u"keystrokes_typed"_s);
    clickItem(orvane::test::descendant(composer, u"toolbarSend"_s));

    const QString typed = u"Please review and run {{make test first.}}\n* Step one\n** Sub step\n\n"
                          u"See [the docs|https://docs.example.com] for details.\nSecond paragraph"_s;
    QJsonObject stored;
    ASSERT_TRUE(d.waitUntil([&] {
        const QJsonArray comments = site.read(u"/rest/api/2/issue/"_s + issue() + u"/comment"_s).object().value(u"comments"_s).toArray();
        if (comments.size() <= before.size())
            return false;
        stored = comments.last().toObject();
        return true;
    }, 20000)) << "the comment reached the site";
    const QString body = stored.value(u"body"_s).toString();
    EXPECT_TRUE(body == typed || body.startsWith(typed + u"\n\n"_s)) << body.toStdString();
    EXPECT_FALSE(stored.contains(u"visibility"_s)) << "visible to all users";
}

// What the editor cannot show passes through an edit of the words around it:
// a stored comment with a rule and a panel, edited by one word, keeps both as
// they were written.
TEST_P(FormattedCommentTest, aRuleAndAPanelPassThroughAnEditOfAnotherWord)
{
    const QString stored = u"Intro line\n----\n{panel:title=Note|borderStyle=dashed}\ninside it\n{panel}\nlast word"_s;
    // The issue's first comment holds that text.
    QString commentId;
    QList<fake::Route> routes = site.routes();
    for (fake::Route &r : routes) {
        if (r.method != u"GET"_s || !r.path.endsWith(u"/issue/"_s + issue() + u"/comment"_s))
            continue;
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        QJsonArray comments = body.value(u"comments"_s).toArray();
        ASSERT_FALSE(comments.isEmpty());
        QJsonObject first = comments.first().toObject();
        first.insert(u"body"_s, stored);
        first.remove(u"renderedBody"_s);
        commentId = first.value(u"id"_s).toString();
        comments.replace(0, first);
        body.insert(u"comments"_s, comments);
        r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        r.bodyFile.clear();
    }
    ASSERT_FALSE(commentId.isEmpty());
    site.jira().setRoutes(routes);

    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, issue());
    showIssueTab(d, 1);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"softwareToolbarPage"_s) != nullptr; }, 20000));
    QQuickItem *comment = d.waitFor(u"comment_"_s + commentId, 15000);
    clickItem(orvane::test::descendant(comment, u"commentMenuButton"_s));
    d.click(u"commentMenuEdit"_s);
    QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return orvane::test::visibleNamed(editScreen, u"markupEmbed"_s).size() == 2; }, 10000))
        << "the rule and the panel show as their markup";
    QQuickItem *editEdit = orvane::test::descendant(editScreen, u"quillTextEdit"_s);
    clickItem(editEdit);
    ASSERT_TRUE(d.waitUntil([&] { return editEdit->hasActiveFocus(); }, 3000));
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Home);
    for (int i = 0; i < 4; ++i) // "last"
        key(Qt::Key_Right, Qt::ShiftModifier);
    type(u"final"_s);
    d.saveScreenshot(u"opaque_blocks_edited"_s);
    clickItem(orvane::test::descendant(editScreen, u"toolbarSave"_s));
    EXPECT_TRUE(d.waitGone(u"editCommentScreen"_s, 15000));

    QString again;
    ASSERT_TRUE(d.waitUntil([&] {
        const QStringList now = storedBodies();
        again = now.isEmpty() ? QString() : now.first();
        return again != stored;
    }, 20000)) << "the edit reached the site";
    EXPECT_EQ(again.toStdString(), QString(stored).replace(u"last word"_s, u"final word"_s).toStdString());
}

// A comment written elsewhere, with a bold run, a table, a code block and
// empty lines between the blocks, edited by its last word in either layout:
// the site then holds the stored text with that word alone changed, and the
// comment shows the new word with its table drawn (no raw table markup).
class WrittenElsewhereTest : public FormattedCommentTest
{
protected:
    void editTheLastWord(QSize window)
    {
        const QString stored = u"Please check the *test card* first.\n\n||Step||Result||\n|Cart|OK|\n\n"
                               u"{code:java}\norder.pay(total);\n{code}\n\nlast word"_s;
        QString commentId;
        QList<fake::Route> routes = site.routes();
        for (fake::Route &r : routes) {
            if (r.method != u"GET"_s || !r.path.endsWith(u"/issue/"_s + issue() + u"/comment"_s))
                continue;
            QJsonObject body = QJsonDocument::fromJson(r.body).object();
            QJsonArray comments = body.value(u"comments"_s).toArray();
            ASSERT_FALSE(comments.isEmpty());
            QJsonObject first = comments.first().toObject();
            first.insert(u"body"_s, stored);
            first.remove(u"renderedBody"_s);
            commentId = first.value(u"id"_s).toString();
            comments.replace(0, first);
            body.insert(u"comments"_s, comments);
            r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            r.bodyFile.clear();
        }
        ASSERT_FALSE(commentId.isEmpty());
        site.jira().setRoutes(routes);

        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(window);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        openIssueByTaps(d, issue());
        showIssueTab(d, 1);
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"softwareToolbarPage"_s) != nullptr; }, 20000));
        QQuickItem *comment = d.waitFor(u"comment_"_s + commentId, 15000);
        clickItem(orvane::test::descendant(comment, u"commentMenuButton"_s));
        d.click(u"commentMenuEdit"_s);
        QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
        ASSERT_TRUE(d.waitUntil([&] { return orvane::test::visibleNamed(editScreen, u"markupEmbed"_s).size() == 1; }, 10000))
            << "the table is one block";
        QQuickItem *editEdit = orvane::test::descendant(editScreen, u"quillTextEdit"_s);
        clickItem(editEdit);
        ASSERT_TRUE(d.waitUntil([&] { return editEdit->hasActiveFocus(); }, 3000));
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Home);
        for (int i = 0; i < 4; ++i) // "last"
            key(Qt::Key_Right, Qt::ShiftModifier);
        type(u"final"_s);
        d.saveScreenshot(u"written_elsewhere_edited"_s);
        clickItem(orvane::test::descendant(editScreen, u"toolbarSave"_s));
        EXPECT_TRUE(d.waitGone(u"editCommentScreen"_s, 15000));

        QString again;
        ASSERT_TRUE(d.waitUntil([&] {
            const QStringList now = storedBodies();
            again = now.isEmpty() ? QString() : now.first();
            return again != stored;
        }, 20000)) << "the edit reached the site";
        EXPECT_EQ(again.toStdString(), QString(stored).replace(u"last word"_s, u"final word"_s).toStdString());

        // The comment as it shows now: the new word, the table drawn.
        QString shown;
        ASSERT_TRUE(d.waitUntil([&] {
            QQuickItem *now = d.find(u"comment_"_s + commentId);
            shown.clear();
            if (now)
                for (QQuickItem *part : orvane::test::visibleNamed(now, u"commentHtml"_s)) {
                    // The characters the user reads (the text property is the view's own HTML).
                    const auto *document = part->property("textDocument").value<QQuickTextDocument *>();
                    if (document && document->textDocument())
                        shown += document->textDocument()->toPlainText() + u'\n';
                }
            return shown.contains(u"final word"_s);
        }, 20000)) << "the comment shows the edit: " << shown.toStdString();
        EXPECT_TRUE(shown.contains(u"Result"_s)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u"||Step"_s)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u"test card"_s)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u"\\"_s) || shown.contains(u"*test"_s)) << shown.toStdString();
        d.saveScreenshot(u"written_elsewhere_after_edit"_s);
    }
};

TEST_P(WrittenElsewhereTest, anEditOfTheLastWordInTwoPanesChangesOnlyThatWord) { editTheLastWord(QSize(1280, 820)); }
TEST_P(WrittenElsewhereTest, anEditOfTheLastWordInTheNarrowLayoutChangesOnlyThatWord) { editTheLastWord(QSize(560, 900)); }

INSTANTIATE_TEST_SUITE_P(Shapes, WrittenElsewhereTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);

INSTANTIATE_TEST_SUITE_P(Shapes, FormattedCommentTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);

} // namespace formatted_comment_test
