// The composer and the edit-comment screen's logic against the fake site,
// through the page controllers and the real comments bloc: what a software
// and a service-desk comment post, a failed add keeping text and visibility,
// a blank comment refused, and an edited comment saved and reloaded.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/bloc/app_bloc_values.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/screens/comments_screen/view/comment_composer_controller.h"
#include "app/screens/comments_screen/view/comment_tool_bar/comment_toolbar_page_controller.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QJsonDocument>
#include <QJsonObject>

namespace comment_composer_test {

using namespace orvane;
using namespace orvane::comments;
using namespace orvane::rich_text;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using orvane::rich_text::editor::RichTextController;

namespace {

const QByteArray kCommentComposerThread = R"({"startAt":0,"maxResults":50,"total":1,"comments":[
 {"id":"1","author":{"displayName":"Ann"},"renderedBody":"<p>old <b>text</b></p>\n<p>second</p>",
  "created":"2024-01-02T10:00:00.000+0000"}]})";
const QByteArray kCommentComposerOne = R"({"id":"3","body":"x"})";

class CommentComposerTest : public ExtensionsTest
{
protected:
    void SetUp() override
    {
        ExtensionsTest::SetUp();
        useSite(true);
        network::CommentsApiCalls::setSignatureProvider([] { return u"Mia"_s; });
        services.showToast = [this](QString t) { toasts.append(t); };
        answer("GET", "/rest/api/2/issue/EX-1/comment", 200, kCommentComposerThread);
    }
    void TearDown() override
    {
        network::CommentsApiCalls::setSignatureProvider(nullptr);
        ExtensionsTest::TearDown();
    }
    void waitForLoaded(CommentsBloc &b, int revisionAfter)
    {
        ASSERT_TRUE(waitUntil([&] {
            return b.stateMap().value(u"kind"_s).toString() == u"CommentsLoaded" &&
                   b.stateMap().value(u"revision"_s).toInt() > revisionAfter &&
                   !b.stateMap().value(u"sending"_s).toBool();
        }));
    }
    QJsonObject lastBody(const QString &method) const
    {
        QJsonObject out;
        for (const auto &r : requests())
            if (r.method == method)
                out = QJsonDocument::fromJson(r.body).object();
        return out;
    }
    // A page of `option` over the editor, wired to the composer as the view wires them.
    void wire(CommentToolbarPageController &page, CommentComposerController &composer)
    {
        QObject::connect(&page, &CommentToolbarPageController::sendData, &composer,
                         &CommentComposerController::sendData);
    }
    CommentsServices services;
    QStringList toasts;
};

} // namespace

TEST_F(CommentComposerTest, aSoftwareCommentPostsWikiMarkupWithTheSignatureAndResetsTheVisibility)
{
    CommentsBloc bloc(services);
    RichTextController editor;
    Delta d;
    d.insert(u"Hi "_s)
        .insert(Embed{u"assignee"_s, QVariantMap{{u"accountId"_s, u"5b10a2844c20165700ede21g"_s},
                                                 {u"displayName"_s, u"Mia Krystof"_s}}})
        .insert(u" "_s)
        .insert(u"red"_s, {{u"color"_s, u"#FF2196F3"_s}})
        .insert(u"\n"_s)
        .insert(u"one"_s)
        .insert(u"\n"_s, {{u"list"_s, u"bullet"_s}})
        .insert(u"two"_s)
        .insert(u"\n"_s, {{u"list"_s, u"bullet"_s}});
    editor.setDocument(d);

    CommentComposerController composer;
    composer.setController(&editor);
    composer.setBloc(&bloc);
    composer.setIssueKey(u"EX-1"_s);
    composer.setVisibilityValue(u"Developers"_s);
    CommentToolbarPageController page;
    page.setOption(int(ToolBarOption::Software));
    page.setController(&editor);
    page.setVisibilityValue(composer.visibilityValue());
    wire(page, composer);

    answer("POST", "/rest/api/2/issue/EX-1/comment", 201, kCommentComposerOne);
    page.send();
    waitForLoaded(bloc, 0);

    const QJsonObject body = lastBody(u"POST"_s);
    EXPECT_EQ(body.value(u"body"_s).toString(),
              u"Hi [~accountId:5b10a2844c20165700ede21g] {color:#0747a6}red{color}\n* one\n* two\n\n {color:#172b4d}Mia{color}"_s);
    EXPECT_EQ(body.value(u"visibility"_s).toObject().value(u"value"_s).toString(), u"Developers"_s);
    EXPECT_FALSE(body.value(u"properties"_s).toArray().first().toObject().value(u"value"_s).toObject()
                     .value(u"internal"_s).toBool());
    // Added: the editor is empty and the visibility is back to everybody.
    EXPECT_TRUE(editor.isBlank());
    EXPECT_EQ(composer.visibilityValue().toString(), u"All Users"_s);
}

TEST_F(CommentComposerTest, aDeskInternalNoteHasTheFlagAndNoRestriction)
{
    CommentsBloc bloc(services);
    RichTextController editor;
    Delta d;
    d.insert(u"note\n"_s);
    editor.setDocument(d);
    CommentComposerController composer;
    composer.setController(&editor);
    composer.setBloc(&bloc);
    composer.setIssueKey(u"EX-1"_s);
    composer.setVisibilityValue(u"Developers"_s);
    CommentToolbarPageController page;
    page.setOption(int(ToolBarOption::ServiceDesk));
    page.setController(&editor);
    page.setVisibilityValue(composer.visibilityValue());
    wire(page, composer);

    answer("POST", "/rest/api/2/issue/EX-1/comment", 201, kCommentComposerOne);
    page.send(false);
    waitForLoaded(bloc, 0);
    const QJsonObject body = lastBody(u"POST"_s);
    EXPECT_TRUE(body.value(u"properties"_s).toArray().first().toObject().value(u"value"_s).toObject()
                    .value(u"internal"_s).toBool());
    // No restriction: the visibility that names no group or role.
    EXPECT_EQ(body.value(u"visibility"_s).toObject(),
              (QJsonObject{{u"role"_s, u"default"_s}, {u"value"_s, u"All Users"_s}}));
    // A service-desk comment keeps the chosen visibility.
    EXPECT_EQ(composer.visibilityValue().toString(), u"Developers"_s);
    EXPECT_TRUE(editor.isBlank());
}

TEST_F(CommentComposerTest, aFailedAddKeepsTextAndVisibilityAndABlankOneIsRefused)
{
    CommentsBloc bloc(services);
    RichTextController editor;
    Delta d;
    d.insert(u"keep me\n"_s);
    editor.setDocument(d);
    CommentComposerController composer;
    composer.setController(&editor);
    composer.setBloc(&bloc);
    composer.setIssueKey(u"EX-1"_s);
    composer.setVisibilityValue(u"Developers"_s);

    answer("POST", "/rest/api/2/issue/EX-1/comment", 400, R"({"errorMessages":["Role is not valid"]})");
    ASSERT_TRUE(composer.sendData(u"keep me"_s, u"Developers"_s, false, false));
    waitForLoaded(bloc, 0);
    EXPECT_EQ(toasts, QStringList{u"The comment was not sent: Role is not valid"_s});
    EXPECT_EQ(editor.plainText(), u"keep me\n"_s);
    EXPECT_EQ(composer.visibilityValue().toString(), u"Developers"_s);

    // Blanks and line breaks only: nothing is posted.
    Delta blank;
    blank.insert(u"  \n \n"_s);
    editor.setDocument(blank);
    const auto before = requests().size();
    QSignalSpy refused(&composer, &CommentComposerController::refused);
    EXPECT_FALSE(composer.sendData(u"  "_s, u""_s, false, false));
    EXPECT_EQ(refused.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests().size(), before);
}

TEST_F(CommentComposerTest, anEditedCommentIsSavedAndTheThreadReloads)
{
    CommentsBloc bloc(services);
    bloc.requestComments(u"EX-1"_s);
    waitForLoaded(bloc, 0);

    RichTextController editor;
    EditCommentController edit;
    edit.setController(&editor);
    edit.setBloc(&bloc);
    edit.load(u"<p>old <b>text</b></p>\n<p>second</p>"_s);
    // The stored line feed is no line break; the paragraphs are (with the
    // empty line that set them apart), and the
    // last paragraph's break is the document's own final one.
    EXPECT_EQ(editor.plainText(), u"old text\n\nsecond\n"_s);
    EXPECT_EQ(editor.baseOffset(), 0);
    // Loaded once: what the user typed stays through a second load.
    editor.replaceTextAt(0, 0, u"new "_s);
    edit.load(u"<p>other</p>"_s);
    EXPECT_EQ(editor.plainText(), u"new old text\n\nsecond\n"_s);

    CommentToolbarPageController page;
    page.setOption(int(ToolBarOption::Software));
    page.setController(&editor);
    page.setIsEdit(true);
    page.setVisibilityValue(u""_s);
    QObject::connect(&page, &CommentToolbarPageController::sendData, &edit,
                     [&](const QString &text, const QString &visibility, bool desk, bool reply) {
                         edit.save(u"EX-1"_s, u"1"_s, text, visibility, desk, reply, true);
                     });
    answer("PUT", "/rest/api/2/issue/EX-1/comment/1", 200, kCommentComposerOne);
    const int rev = bloc.stateMap().value(u"revision"_s).toInt();
    page.send();
    waitForLoaded(bloc, rev + 1);
    const QJsonObject body = lastBody(u"PUT"_s);
    // The bold read from the comment is written back as such comments write it.
    EXPECT_EQ(body.value(u"body"_s).toString(), u"new old *text*\n\nsecond"_s);
    // A software comment keeps its own internal flag.
    EXPECT_TRUE(body.value(u"properties"_s).toArray().first().toObject().value(u"value"_s).toObject()
                    .value(u"internal"_s).toBool());
    EXPECT_EQ(bloc.stateMap().value(u"changedCommentId"_s), u"1"_s);
    int gets = 0;
    for (const auto &r : requests())
        gets += r.method == u"GET" && r.path == u"/rest/api/2/issue/EX-1/comment"_s;
    EXPECT_EQ(gets, 2);
}

// A comment written elsewhere (a mention, a list with a bold run, a code block
// and a table, no empty lines between them), edited by one word: the body sent
// is the stored one with that word alone changed.
TEST_F(CommentComposerTest, anEditOfOneWordChangesOnlyThatWordOfTheStoredComment)
{
    CommentsBloc bloc(services);
    bloc.requestComments(u"EX-1"_s);
    waitForLoaded(bloc, 0);

    const QString stored = u"Thanks [~accountId:5b10ac8d82e05b22cc7d4ef5], the checkout steps:\n* open the cart\n* pay with the *test card*\n"
                           u"{code:java}\norder.pay(total);\nassert order.isPaid();\n{code}\n"
                           u"||Step||Result||\n|Cart|OK|\n|Payment|Fails|"_s;
    const QString rendered =
        uR"(<p>Thanks <a href="https://s.example/secure/ViewProfile.jspa?accountId=5b10ac8d82e05b22cc7d4ef5" class="user-hover" rel="5b10ac8d82e05b22cc7d4ef5">Dana Mercer</a>, the checkout steps:</p>
<ul>
	<li>open the cart</li>
	<li>pay with the <b>test card</b></li>
</ul>
<div class="code panel" style="border-width: 1px;"><div class="codeContent panelContent">
<pre class="code-java">order.pay(total);
assert order.isPaid();</pre>
</div></div>
<div class='table-wrap'>
<table class='confluenceTable'><tbody>
<tr>
<th class='confluenceTh'>Step</th>
<th class='confluenceTh'>Result</th>
</tr>
<tr>
<td class='confluenceTd'>Cart</td>
<td class='confluenceTd'>OK</td>
</tr>
<tr>
<td class='confluenceTd'>Payment</td>
<td class='confluenceTd'>Fails</td>
</tr>
</tbody></table>
</div>)"_s;
    struct Edit {
        const char *name;
        QString word;
    };
    for (const Edit &e : {Edit{"a word of the first line", u"checkout"_s}, Edit{"a word of the bold item", u"pay"_s},
                          Edit{"a word of the code", u"total"_s}}) {
        RichTextController editor;
        EditCommentController edit;
        edit.setController(&editor);
        edit.setBloc(&bloc);
        edit.load(rendered, QString(), stored);
        const qsizetype at = editor.plainText().indexOf(e.word);
        ASSERT_GE(at, 0) << e.name;
        editor.replaceTextAt(int(at), int(e.word.size()), u"Zebra"_s);
        CommentToolbarPageController page;
        page.setOption(int(ToolBarOption::Software));
        page.setController(&editor);
        page.setIsEdit(true);
        page.setVisibilityValue(u""_s);
        QObject::connect(&page, &CommentToolbarPageController::sendData, &edit,
                         [&](const QString &text, const QString &visibility, bool desk, bool reply) {
                             edit.save(u"EX-1"_s, u"1"_s, text, visibility, desk, reply, false);
                         });
        answer("PUT", "/rest/api/2/issue/EX-1/comment/1", 200, kCommentComposerOne);
        const int rev = bloc.stateMap().value(u"revision"_s).toInt();
        page.send();
        waitForLoaded(bloc, rev + 1);
        QString expected = stored;
        expected.replace(expected.indexOf(e.word), e.word.size(), u"Zebra"_s);
        EXPECT_EQ(lastBody(u"PUT"_s).value(u"body"_s).toString().toStdString(), expected.toStdString()) << e.name;
    }
}

// A comment the site refused keeps its formatting, even with the whole text
// still selected (the typing styles are taken off only once it was added),
// and Send again posts exactly what the first send posted.
TEST_F(CommentComposerTest, aRefusedCommentKeepsItsFormattingAndIsResentTheSame)
{
    CommentsBloc bloc(services);
    RichTextController editor;
    Delta d;
    d.insert(u"ship "_s);
    d.insert(u"today"_s, {{u"bold"_s, true}});
    d.insert(u"\n"_s);
    editor.setDocument(d);
    editor.updateSelection(0, 10); // the user selected the text to make it bold
    CommentComposerController composer;
    composer.setController(&editor);
    composer.setBloc(&bloc);
    composer.setIssueKey(u"EX-1"_s);
    CommentToolbarPageController page;
    page.setOption(int(ToolBarOption::Software));
    page.setController(&editor);
    page.setVisibilityValue(u""_s);
    wire(page, composer);

    answer("POST", "/rest/api/2/issue/EX-1/comment", 500, R"({"errorMessages":["down"]})");
    page.send();
    waitForLoaded(bloc, 0);
    EXPECT_EQ(editor.document(), d) << "the refused comment keeps its bold";
    const QJsonObject first = lastBody(u"POST"_s);
    ASSERT_TRUE(first.value(u"body"_s).toString().contains(u"{*}"_s)) << first.value(u"body"_s).toString().toStdString();

    routes.prepend(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/EX-1/comment"_s, 201, kCommentComposerOne));
    jira->setRoutes(routes);
    const int rev = bloc.stateMap().value(u"revision"_s).toInt();
    page.send();
    waitForLoaded(bloc, rev + 1);
    int posts = 0;
    for (const auto &r : requests())
        posts += r.method == u"POST"_s;
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(lastBody(u"POST"_s).value(u"body"_s), first.value(u"body"_s)) << "sent again as first sent";
    EXPECT_TRUE(waitUntil([&] { return editor.plainText().trimmed().isEmpty(); })) << "cleared once added";
}

// An edit the site refused opens the comment's edit mode again, and the
// editor shows the edit as typed, formatting and all, not the old text;
// Cancel drops it.
TEST_F(CommentComposerTest, aRefusedEditOpensAgainWithTheTextAsTyped)
{
    CommentsBloc bloc(services);
    bloc.requestComments(u"EX-1"_s);
    waitForLoaded(bloc, 0);
    const QString rendered = u"<p>old <b>text</b></p>\n<p>second</p>"_s;
    bloc.setEditMode(true, {{u"commentId"_s, u"1"_s}, {u"issueKey"_s, u"EX-1"_s}, {u"renderedBody"_s, rendered}});
    ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"isEditing"_s).toBool(); }));

    Delta typed;
    QString typedText;
    {
        RichTextController editor;
        EditCommentController edit;
        edit.setController(&editor);
        edit.setBloc(&bloc);
        edit.load(rendered, u"1"_s);
        editor.replaceTextAt(0, 0, u"new "_s);
        typed = editor.document();
        typedText = editor.plainText();
        answer("PUT", "/rest/api/2/issue/EX-1/comment/1", 403, R"({"errorMessages":["no"]})");
        const int rev = bloc.stateMap().value(u"revision"_s).toInt();
        edit.save(u"EX-1"_s, u"1"_s, u"new old *text*"_s, QString(), false, false, false);
        waitForLoaded(bloc, rev + 1);
    } // the thread rebuilt its rows: the editor went away
    EXPECT_EQ(toasts, QStringList{u"You are not allowed to update the Comment"_s});
    EXPECT_TRUE(bloc.stateMap().value(u"isEditing"_s).toBool()) << "the edit mode opens again";
    ASSERT_TRUE(EditCommentController::keepsEdit(u"1"_s));

    RichTextController again;
    EditCommentController reopened;
    reopened.setController(&again);
    reopened.load(rendered, u"1"_s);
    EXPECT_EQ(again.document(), typed);
    EXPECT_EQ(again.plainText(), typedText);
    EXPECT_TRUE(typedText.startsWith(u"new old text\n\nsecond"_s)) << typedText.toStdString();

    reopened.drop(u"1"_s);
    EXPECT_FALSE(EditCommentController::keepsEdit(u"1"_s));
}

// The composer keeps an unsent comment per issue: another issue shows its
// own (none), and the first issue's composer, shown again or made anew,
// shows the draft with its formatting; another account's issue of the same
// key does not.
TEST_F(CommentComposerTest, anUnsentCommentIsKeptPerIssue)
{
    AppBlocValues::setCurrentUserId(1);
    RichTextController editor;
    CommentComposerController composer;
    composer.setController(&editor);
    composer.setIssueKey(u"EX-1"_s);
    Delta draft;
    draft.insert(u"half "_s);
    draft.insert(u"written"_s, {{u"italic"_s, true}});
    draft.insert(u"\n"_s);
    editor.setDocument(draft);
    EXPECT_TRUE(CommentComposerController::holdsDraft(u"EX-1"_s));

    composer.setIssueKey(u"EX-2"_s);
    EXPECT_TRUE(editor.plainText().trimmed().isEmpty()) << "another issue's composer is empty";
    composer.setIssueKey(u"EX-1"_s);
    EXPECT_EQ(editor.document(), draft);

    RichTextController fresh;
    CommentComposerController remade;
    remade.setIssueKey(u"EX-1"_s);
    remade.setController(&fresh);
    EXPECT_EQ(fresh.document(), draft);

    AppBlocValues::setCurrentUserId(2);
    RichTextController otherAccounts;
    CommentComposerController other;
    other.setIssueKey(u"EX-1"_s);
    other.setController(&otherAccounts);
    EXPECT_TRUE(otherAccounts.plainText().trimmed().isEmpty()) << "the draft is the first account's";
    AppBlocValues::setCurrentUserId(1);

    // Emptied, the draft goes.
    editor.clear();
    EXPECT_FALSE(CommentComposerController::holdsDraft(u"EX-1"_s));
    AppBlocValues::setCurrentUserId(std::nullopt);
}

// An edit in progress survives its editor going away (another issue picked
// in the two panes): the comment's editor opened again shows it; Cancel
// drops it.
TEST_F(CommentComposerTest, anEditInProgressSurvivesItsEditorGoingAway)
{
    const QString rendered = u"<p>old <b>text</b></p>"_s;
    Delta typed;
    {
        RichTextController editor;
        EditCommentController edit;
        edit.setController(&editor);
        edit.load(rendered, u"7"_s);
        EXPECT_FALSE(EditCommentController::keepsEdit(u"7"_s)) << "nothing typed yet";
        editor.replaceTextAt(0, 0, u"new "_s);
        typed = editor.document();
    }
    RichTextController again;
    EditCommentController reopened;
    reopened.setController(&again);
    reopened.load(rendered, u"7"_s);
    EXPECT_EQ(again.document(), typed);
    reopened.drop(u"7"_s);
    RichTextController third;
    EditCommentController fresh;
    fresh.setController(&third);
    fresh.load(rendered, u"7"_s);
    EXPECT_NE(third.document(), typed) << "cancelled: the comment's own text again";
}

} // namespace comment_composer_test
