// The editor's controller keeps its delta and the text document equal: a
// document written into the view reads back unchanged, and every change of
// the view (typing, undo, redo, input-method composition) comes back as
// delta operations.

#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"
#include "app/core_widgets/rich_text_editor/delta_edit.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace rich_text_controller_test {

using namespace orvane::rich_text;
using namespace orvane::rich_text::editor;
using namespace Qt::Literals::StringLiterals;

namespace {

Delta richTextParse(const char *json)
{
    auto parsed = Delta::parse(QByteArray(json));
    if (parsed.isLeft())
        throw std::runtime_error(std::string("bad delta: ") + json);
    return parsed.rightValue();
}

std::string show(const Delta &d)
{
    return d.toJsonBytes().toStdString();
}

// Lets queued restyles run, as the event loop does between key presses.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Every mark the toolbars set and every embed kind, each on its own.
const char *const kDocuments[] = {
    R"([{"insert":"plain\n"}])",
    R"([{"insert":"b","attributes":{"bold":true}},{"insert":" i","attributes":{"italic":true}},{"insert":" u","attributes":{"underline":true}},{"insert":" s","attributes":{"strike":true}},{"insert":"\n"}])",
    R"([{"insert":"code","attributes":{"code":true}},{"insert":" small","attributes":{"small":true}},{"insert":" sub","attributes":{"script":"sub"}},{"insert":" sup","attributes":{"script":"super"}},{"insert":"\n"}])",
    R"([{"insert":"coloured","attributes":{"color":"#DEDE350B"}},{"insert":" linked","attributes":{"link":"https://example.com/a?b=1"}},{"insert":" both","attributes":{"bold":true,"color":"#FF2196F3","link":"https://x.example"}},{"insert":"\n"}])",
    R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"Sub"},{"insert":"\n","attributes":{"header":6}},{"insert":"body\n"}])",
    R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"first"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"second"},{"insert":"\n","attributes":{"list":"ordered"}}])",
    R"([{"insert":"quoted"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"int x;"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"centred"},{"insert":"\n","attributes":{"align":"center"}}])",
    R"([{"insert":"hi "},{"insert":{"assignee":{"accountId":"5b10","name":"mia","displayName":"Mia","avatarUrls":{"32x32":"https://a.example/m.png"}}}},{"insert":" see "},{"insert":{"docx":"/tmp/plan.pdf"}},{"insert":{"voice":"/tmp/note.aac"},"attributes":{"style":"width: 100.0; height: 100.0; "}},{"insert":"\n"}])",
    R"([{"insert":{"image":"https://site.example/a.png"},"attributes":{"style":"width: 200.0; height: 200.0; "}},{"insert":{"image":"data:image/png;base64,iVBORw0KGgo="}},{"insert":{"video":"https://youtu.be/dQw4w9WgXcQ"},"attributes":{"style":"width: 200.0; height: 200.0; "}},{"insert":{"video":"/home/u/clip.mp4"}},{"insert":"\n"}])",
    R"([{"insert":"a\n\n\nb\n"}])",
};

TEST(RichTextController, deltaToDocumentToDeltaIsTheIdentity)
{
    RichTextController controller;
    for (const char *json : kDocuments) {
        SCOPED_TRACE(json);
        const Delta input = richTextParse(json);
        controller.setDocument(input);
        EXPECT_EQ(controller.document(), input) << show(controller.document());
        EXPECT_EQ(controller.documentLength(), controller.qtDocument()->characterCount());
        // The document's own text matches the delta's plain text position for position.
        QString docText = controller.qtDocument()->toRawText();
        docText.replace(QChar::ParagraphSeparator, u'\n');
        EXPECT_EQ(docText + u"\n"_s, controller.plainText());
    }
}

TEST(RichTextController, documentsLookAsTheirMarks)
{
    RichTextController controller;
    controller.setDocument(richTextParse(kDocuments[4]));
    const QTextDocument *doc = controller.qtDocument();
    EXPECT_EQ(doc->firstBlock().blockFormat().headingLevel(), 1);
    EXPECT_EQ(doc->firstBlock().charFormat().property(QTextFormat::FontPixelSize).toInt(), 32);
    controller.setDocument(richTextParse(kDocuments[5]));
    ASSERT_NE(doc->firstBlock().textList(), nullptr);
    EXPECT_EQ(doc->firstBlock().textList(), doc->firstBlock().next().textList()) << "adjacent items share a list";
    EXPECT_EQ(doc->findBlockByNumber(2).textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(doc->findBlockByNumber(2).textList()->itemNumber(doc->findBlockByNumber(3)), 1);
}

TEST(RichTextController, viewEditsComeBackAsDeltaOperations)
{
    RichTextController controller;
    controller.setDocument(richTextParse(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":{"docx":"/tmp/a.pdf"}},{"insert":"cd"},{"insert":"\n","attributes":{"header":2}}])"));
    QTextCursor cursor(controller.qtDocument());

    // Typing inside a bold run continues it.
    cursor.setPosition(1);
    cursor.insertText(u"X"_s);
    settle();
    EXPECT_EQ(controller.document(), richTextParse(R"([{"insert":"aXb","attributes":{"bold":true}},{"insert":{"docx":"/tmp/a.pdf"}},{"insert":"cd"},{"insert":"\n","attributes":{"header":2}}])"))
        << show(controller.document());

    // Enter splits the heading: both lines keep it.
    cursor.setPosition(5);
    cursor.insertBlock();
    settle();
    EXPECT_EQ(controller.plainText(), u"aXb\uFFFCc\nd\n"_s);
    EXPECT_EQ(attributesAt(controller.document(), 5).value(u"header"_s), 2);
    EXPECT_EQ(attributesAt(controller.document(), 7).value(u"header"_s), 2);

    // Text typed right after the embed does not take the embed's attributes.
    cursor.setPosition(4);
    cursor.insertText(u"Y"_s);
    settle();
    const DeltaOp *typed = opAt(controller.document(), 4);
    ASSERT_NE(typed, nullptr);
    ASSERT_TRUE(typed->isText());
    EXPECT_FALSE(typed->text().contains(QChar(0xFFFC)));

    // Deleting across the embed removes it from the delta too.
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    settle();
    EXPECT_EQ(controller.plainText(), u"aXc\nd\n"_s) << show(controller.document());
    EXPECT_TRUE(controller.embeds().isEmpty());

    // Undo and redo of all that keep both equal, step by step.
    const Delta edited = controller.document();
    auto fresh = [&] {
        RichTextController reread;
        reread.setDocument(controller.document());
        return reread.document();
    };
    int steps = 0;
    while (controller.qtDocument()->isUndoAvailable() && steps < 20) {
        controller.undo();
        settle();
        ++steps;
        QString docText = controller.qtDocument()->toRawText();
        docText.replace(QChar::ParagraphSeparator, u'\n');
        EXPECT_EQ(docText + u"\n"_s, controller.plainText()) << "undo " << steps;
    }
    EXPECT_GE(steps, 3);
    EXPECT_EQ(controller.document(), richTextParse(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":{"docx":"/tmp/a.pdf"}},{"insert":"cd"},{"insert":"\n","attributes":{"header":2}}])"))
        << show(controller.document());
    while (controller.qtDocument()->isRedoAvailable() && steps-- > 0) {
        controller.redo();
        settle();
    }
    EXPECT_EQ(controller.document(), edited) << show(controller.document());
    // Whatever happened, writing the delta anew and reading it back gives the same delta.
    EXPECT_EQ(fresh(), controller.document());
}

TEST(RichTextController, toggledAttributesApplyToTheNextInsert)
{
    RichTextController controller;
    controller.setDocument(richTextParse(R"([{"insert":"ab\n"}])"));
    controller.updateSelection(1, 1);
    controller.formatSelection(u"bold"_s, true);
    controller.formatSelection(u"color"_s, u"#FF4CAF50"_s);
    EXPECT_EQ(controller.selectionStyleMap().value(u"bold"_s), true);
    EXPECT_EQ(controller.document(), richTextParse(R"([{"insert":"ab\n"}])")) << "nothing changes until text is typed";
    QTextCursor cursor(controller.qtDocument());
    cursor.setPosition(1);
    cursor.insertText(u"XY"_s);
    settle();
    EXPECT_EQ(controller.document(), richTextParse(R"([{"insert":"a"},{"insert":"XY","attributes":{"bold":true,"color":"#FF4CAF50"}},{"insert":"b\n"}])"))
        << show(controller.document());
    EXPECT_TRUE(controller.toggledStyle().isEmpty());
    // A caret moved elsewhere drops toggles.
    controller.updateSelection(0, 0);
    controller.formatSelection(u"italic"_s, true);
    controller.updateSelection(3, 3);
    EXPECT_TRUE(controller.toggledStyle().isEmpty());
    // The header dropdown consumes a toggled "header" once.
    controller.formatSelection(u"underline"_s, true);
    EXPECT_EQ(controller.takeToggled(u"underline"_s), true);
    EXPECT_FALSE(controller.takeToggled(u"underline"_s).isValid());
}

// Typing as the view types: a mark switched on or off at the caret holds for
// what is typed next, also across Enter, and the toolbar's style follows the
// caret wherever it goes.
TEST(RichTextController, aMarkSwitchedOffStaysOffAcrossEnterAndTheStyleFollowsTheCaret)
{
    RichTextController controller;
    controller.setDocument(richTextParse(R"([{"insert":"\n"}])"));
    QTextCursor view(controller.qtDocument());
    auto type = [&](const QString &text) {
        for (const QChar c : text) {
            view.insertText(QString(c));
            controller.viewSelectionChanged(view.position(), view.position(), view.position());
            settle();
        }
    };
    auto enter = [&] {
        view.insertBlock();
        controller.viewSelectionChanged(view.position(), view.position(), view.position());
        settle();
    };
    controller.toggleInline(u"bold"_s);
    type(u"bold line"_s);
    controller.toggleInline(u"bold"_s);   // Ctrl+B: off before Return
    EXPECT_FALSE(controller.selectionStyleMap().value(u"bold"_s).toBool());
    enter();
    EXPECT_FALSE(controller.selectionStyleMap().value(u"bold"_s).toBool()) << "still off on the new line";
    controller.toggleInline(u"italic"_s);
    type(u"italic line"_s);
    EXPECT_EQ(controller.document(),
              richTextParse(R"([{"insert":"bold line","attributes":{"bold":true}},{"insert":"\n"},)"
                            R"({"insert":"italic line","attributes":{"italic":true}},{"insert":"\n"}])"))
        << show(controller.document());
    // Italic off before the next Enter: the next line is plain.
    controller.toggleInline(u"italic"_s);
    enter();
    type(u"plain"_s);
    EXPECT_EQ(controller.document().ops().last(), (DeltaOp{u"\nplain\n"_s, {}})) << show(controller.document());

    // The style the toolbar shows follows the caret.
    controller.updateSelection(3, 3);
    EXPECT_TRUE(controller.selectionStyleMap().value(u"bold"_s).toBool());
    EXPECT_FALSE(controller.selectionStyleMap().value(u"italic"_s).toBool());
    controller.updateSelection(14, 14);
    EXPECT_FALSE(controller.selectionStyleMap().value(u"bold"_s).toBool());
    EXPECT_TRUE(controller.selectionStyleMap().value(u"italic"_s).toBool());
}

// Marks end where the user ends them: text typed after a link is no part of
// it, and a new paragraph takes none of the marks of the line it follows;
// text typed inside a link stays linked, and what undo brings back keeps its
// marks. Keys come as fast as the view sends them (no restyle in between)
// or one by one.
TEST(RichTextController, marksEndWhereTheUserEndsThem)
{
    struct Case {
        const char *name;
        const char *start;
        int caret;
        QStringList keys; // "\n" is Enter
        const char *expected;
    };
    const Case cases[] = {
        {"text after a link and the next paragraph", R"([{"insert":"See "},{"insert":"the docs","attributes":{"link":"https://d.example"}},{"insert":"\n"}])",
         12, {u" for details."_s, u"\n"_s, u"Second paragraph"_s},
         R"([{"insert":"See "},{"insert":"the docs","attributes":{"link":"https://d.example"}},{"insert":" for details.\nSecond paragraph\n"}])"},
        {"inside a link", R"([{"insert":"the docs","attributes":{"link":"https://d.example"}},{"insert":" end\n"}])",
         3, {u"X"_s}, R"([{"insert":"theX docs","attributes":{"link":"https://d.example"}},{"insert":" end\n"}])"},
        {"inline code into the next paragraph", R"([{"insert":"Run "},{"insert":"make","attributes":{"code":true}},{"insert":"\n"}])",
         8, {u"\n"_s, u"See"_s}, R"([{"insert":"Run "},{"insert":"make","attributes":{"code":true}},{"insert":"\nSee\n"}])"},
        {"bold and italic into the next paragraph", R"([{"insert":"loud","attributes":{"bold":true,"italic":true}},{"insert":"\n"}])",
         4, {u"\n"_s, u"calm"_s}, R"([{"insert":"loud","attributes":{"bold":true,"italic":true}},{"insert":"\ncalm\n"}])"},
        {"a line split inside a mark keeps it on both halves", R"([{"insert":"bold","attributes":{"bold":true}},{"insert":"\n"}])",
         2, {u"\n"_s, u"X"_s}, R"([{"insert":"bo","attributes":{"bold":true}},{"insert":"\n"},{"insert":"Xld","attributes":{"bold":true}},{"insert":"\n"}])"},
    };
    for (const bool fast : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fast ? " (fast keys)" : ""));
            RichTextController controller;
            controller.setDocument(richTextParse(c.start));
            QTextCursor view(controller.qtDocument());
            view.setPosition(c.caret);
            controller.updateSelection(c.caret, c.caret);
            for (const QString &key : c.keys) {
                if (key == u"\n"_s) {
                    view.insertBlock();
                    controller.viewSelectionChanged(view.position(), view.position(), view.position());
                } else {
                    for (const QChar ch : key) {
                        view.insertText(QString(ch));
                        controller.viewSelectionChanged(view.position(), view.position(), view.position());
                        if (!fast)
                            settle();
                    }
                }
                if (!fast)
                    settle();
            }
            EXPECT_EQ(show(controller.document()), show(richTextParse(c.expected))) << "before the restyle";
            settle();
            EXPECT_EQ(show(controller.document()), show(richTextParse(c.expected)));
        }
    }

    // Undo gives deleted linked text back with its link.
    RichTextController controller;
    const Delta linked = richTextParse(R"([{"insert":"docs","attributes":{"link":"https://d.example"}},{"insert":"\n"}])");
    controller.setDocument(linked);
    QTextCursor view(controller.qtDocument());
    view.setPosition(4);
    view.deletePreviousChar();
    settle();
    controller.undo();
    settle();
    EXPECT_EQ(show(controller.document()), show(linked));
}

// Tab in a list item nests it one level and Shift+Tab lifts it; elsewhere
// the view moves the focus on.
TEST(RichTextController, tabNestsListItemsAndShiftTabLiftsThem)
{
    RichTextController c;
    c.setDocument(richTextParse(R"([{"insert":"Step one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Sub step"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"after\n"}])"));
    c.updateSelection(12, 12);
    EXPECT_TRUE(c.nestListAtCaret(1));
    EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"Step one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Sub step"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},{"insert":"after\n"}])")));
    EXPECT_EQ(c.qtDocument()->findBlockByNumber(1).textList()->format().indent(), 2);
    EXPECT_EQ(c.baseOffset(), 12) << "the caret stays";
    EXPECT_TRUE(c.nestListAtCaret(-1));
    EXPECT_TRUE(c.nestListAtCaret(-1)) << "at the first level Shift+Tab keeps the item";
    EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"Step one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Sub step"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"after\n"}])")));
    // Both items at once, then a selection reaching a plain line.
    c.updateSelection(0, 12);
    EXPECT_TRUE(c.nestListAtCaret(1));
    EXPECT_EQ(attributesAt(c.document(), 8).value(u"indent"_s), 1);
    EXPECT_EQ(attributesAt(c.document(), 17).value(u"indent"_s), 1);
    c.updateSelection(12, 20);
    EXPECT_FALSE(c.nestListAtCaret(1));
    c.updateSelection(20, 20);
    EXPECT_FALSE(c.nestListAtCaret(1));
    EXPECT_EQ(attributesAt(c.document(), 17).value(u"indent"_s), 1) << "nothing changed";
}

// Nested and "-" list items are drawn at their depth and with their marks,
// and keep both through an edit of their text.
TEST(RichTextController, nestedAndDashListsKeepTheirDepthAndMarks)
{
    RichTextController controller;
    const Delta lists = richTextParse(
        R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":"inner"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},)"
        R"({"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":"dash"},{"insert":"\n","attributes":{"list":"dash"}}])");
    controller.setDocument(lists);
    const QTextDocument *doc = controller.qtDocument();
    ASSERT_NE(doc->findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(doc->findBlockByNumber(0).textList(), doc->findBlockByNumber(2).textList()) << "one list around the nested item";
    EXPECT_EQ(doc->findBlockByNumber(1).textList()->format().indent(), 2);
    EXPECT_EQ(doc->findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListSquare);
    QTextCursor cursor(controller.qtDocument());
    cursor.setPosition(4);
    cursor.insertText(u"x"_s);
    settle();
    Delta expected = richTextParse(
        R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":"xinner"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},)"
        R"({"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":"dash"},{"insert":"\n","attributes":{"list":"dash"}}])");
    EXPECT_EQ(controller.document(), expected) << show(controller.document());
}

TEST(RichTextController, formatSelectionAcrossAnEmbedAndLines)
{
    RichTextController controller;
    controller.setDocument(richTextParse(R"([{"insert":"one "},{"insert":{"image":"a.png"},"attributes":{"style":"width: 200.0; height: 200.0; "}},{"insert":" two\nthree\nfour\n"}])"));
    // Bold over text, the embed and a line end: the embed keeps its own attributes.
    controller.updateSelection(2, 11);
    controller.formatSelection(u"bold"_s, true);
    EXPECT_EQ(controller.document(), richTextParse(R"([{"insert":"on"},{"insert":"e ","attributes":{"bold":true}},{"insert":{"image":"a.png"},"attributes":{"style":"width: 200.0; height: 200.0; "}},{"insert":" two","attributes":{"bold":true}},{"insert":"\n"},{"insert":"t","attributes":{"bold":true}},{"insert":"hree\nfour\n"}])"))
        << show(controller.document());
    EXPECT_EQ(controller.getImageStyleString(), u"width: 200.0; height: 200.0; "_s);
    // A heading set from a range lands on every line it touches, and only those.
    controller.updateSelection(12, 3);
    controller.formatSelection(u"header"_s, 3);
    const QString plain = controller.plainText();
    int headers = 0;
    for (const DeltaOp &op : controller.document().ops())
        headers += op.isText() && op.text() == u"\n"_s && op.attributes.value(u"header"_s) == 3;
    EXPECT_EQ(headers, 2) << show(controller.document());
    EXPECT_FALSE(attributesAt(controller.document(), plain.size() - 1).contains(u"header"_s));
    // Normal text removes it again.
    controller.formatSelection(u"header"_s, QVariant());
    EXPECT_FALSE(controller.deltaJson().contains(u"header"_s));
}

TEST(RichTextController, embedInsertsKeepTheirCaretRules)
{
    RichTextController controller;
    controller.setDocument(richTextParse(R"([{"insert":"abcdef\n"}])"));
    struct Case {
        const char *name;
        int base, extent;
        QString expectedPlain;
        int caret;
    };
    const QList<Case> cases{
        {"collapsed", 2, 2, u"ab\uFFFCcdef\n"_s, 3},
        {"forward selection", 1, 3, u"a\uFFFCdef\n"_s, 2},
        {"backward selection", 3, 1, u"a\uFFFCdef\n"_s, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        controller.setDocument(richTextParse(R"([{"insert":"abcdef\n"}])"));
        controller.updateSelection(c.base, c.extent);
        EXPECT_EQ(controller.index(), c.base);
        EXPECT_EQ(controller.length(), c.extent - c.base);
        controller.insertImageBlock(u"https://site.example/p.png"_s);
        EXPECT_EQ(controller.plainText(), c.expectedPlain);
        EXPECT_EQ(controller.baseOffset(), c.caret);
        EXPECT_EQ(controller.extentOffset(), c.caret);
        EXPECT_TRUE(controller.skipRequestKeyboard());
        controller.insertVideoBlock(u"https://youtu.be/dQw4w9WgXcQ"_s);
        EXPECT_EQ(controller.baseOffset(), c.caret + 1);
        EXPECT_EQ(opAt(controller.document(), c.caret)->embed().type, u"video"_s);
    }
    EXPECT_EQ(controller.getImageStyleString(), QString()) << "no style in the selection";
}

TEST(RichTextController, mentionsReplaceOnlyTheQueryBeforeTheCaret)
{
    RichTextController controller;
    controller.setIsCloud(true);
    controller.setDocument(richTextParse(R"([{"insert":"ask @jo about @later\n"}])"));
    controller.updateSelection(7, 7);
    EXPECT_EQ(controller.mentionTriggerAtCaret(), (QVariantMap{{u"atPosition"_s, 4}, {u"query"_s, u"jo"_s}}));
    const QVariantMap user{{u"accountId"_s, u"5b10"_s}, {u"displayName"_s, u"Jo"_s}};
    ASSERT_TRUE(controller.insertMention(user));
    EXPECT_EQ(controller.plainText(), u"ask \uFFFC about @later\n"_s);
    EXPECT_EQ(controller.baseOffset(), 5);
    EXPECT_EQ(opAt(controller.document(), 4)->embed().data.toMap(), user);
    // Typing continues right after the mention.
    controller.replaceTextAt(controller.index(), 0, u"!"_s);
    EXPECT_EQ(controller.plainText(), u"ask \uFFFC! about @later\n"_s);
    controller.updateSelection(2, 2);
    EXPECT_FALSE(controller.insertMention(user)) << "no @ before the caret";
    EXPECT_EQ(WikiMarkupConverter({true, {}}).convert(controller.document()).contains(u"[~accountId:5b10]"_s), true);
}

TEST(RichTextController, linkSubmitReplacesTheWholeLinkedRun)
{
    RichTextController controller;
    controller.setDocument(richTextParse(R"([{"insert":"see "},{"insert":"the docs","attributes":{"link":"https://old.example","bold":true}},{"insert":" now\n"}])"));
    controller.updateSelection(6, 7); // part of the link
    EXPECT_EQ(controller.linkAtSelection(), u"https://old.example"_s);
    EXPECT_EQ(controller.linkDialogInitialValues(),
              (QVariantMap{{u"text"_s, u"the docs"_s}, {u"link"_s, u"https://old.example"_s}}));
    controller.submitLink(u"manual"_s, u"https://new.example"_s);
    EXPECT_EQ(controller.document(), richTextParse(R"([{"insert":"see "},{"insert":"manual","attributes":{"link":"https://new.example","bold":true}},{"insert":" now\n"}])"))
        << show(controller.document());
    // A collapsed caret outside a link: empty text, inserted and linked.
    controller.updateSelection(0, 0);
    EXPECT_EQ(controller.linkDialogInitialValues().value(u"text"_s), QString());
    controller.submitLink(u"x"_s, u"https://x.example"_s);
    EXPECT_EQ(controller.plainText(), u"xsee manual now\n"_s);
    EXPECT_EQ(attributesAt(controller.document(), 0).value(u"link"_s), u"https://x.example"_s);
    EXPECT_EQ(controller.baseOffset(), 1) << "the caret stands after the new link";
    EXPECT_EQ(controller.extentOffset(), 1);
}

TEST(RichTextController, roundTripsThroughTheConverters)
{
    const ConvertContext context{false, u"https://jira.example"_s};
    RichTextController controller;
    for (const char *json : kDocuments) {
        SCOPED_TRACE(json);
        const Delta input = richTextParse(json);
        controller.setDocument(input);
        EXPECT_EQ(WikiMarkupConverter(context).convert(controller.document()), WikiMarkupConverter(context).convert(input));
    }
    const Delta fromHtml = HtmlToDelta(context).convert(
        u"<p>Hello <b>bold</b> <a href=\"https://x.example\">link</a></p><ul><li>one</li><li>two</li></ul><h2>T</h2>"_s);
    controller.setDocument(fromHtml);
    EXPECT_EQ(controller.document(), withFinalNewline(fromHtml)) << show(controller.document());
}

// The list keys, the formatting keys and the heading menu's "Normal Text",
// each where it acts and where it leaves the key to the view.
TEST(RichTextController, listKeysFormattingKeysAndNormalText)
{
    RichTextController c;
    const char *list = R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n","attributes":{"list":"bullet"}}])";
    c.setDocument(richTextParse(list));
    c.updateSelection(3, 3);
    EXPECT_FALSE(c.endListAtCaret()) << "Enter on an item with text breaks the line in the view";
    c.updateSelection(0, 4);
    EXPECT_FALSE(c.endListAtCaret()) << "nor over a selection";
    c.updateSelection(4, 4);
    EXPECT_TRUE(c.endListAtCaret());
    EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n"}])")));
    EXPECT_EQ(c.baseOffset(), 4);
    EXPECT_FALSE(c.endListAtCaret()) << "a plain empty line is the view's";

    c.setDocument(richTextParse(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"p\n"}])"));
    c.updateSelection(1, 1);
    EXPECT_FALSE(c.liftLineAtCaret()) << "Backspace inside an item deletes in the view";
    c.updateSelection(4, 4);
    EXPECT_FALSE(c.liftLineAtCaret()) << "nor at the start of a plain line";
    c.updateSelection(0, 0);
    EXPECT_TRUE(c.liftLineAtCaret());
    c.updateSelection(2, 2);
    EXPECT_TRUE(c.liftLineAtCaret());
    EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"a\nq\np\n"}])")));

    // Control+B and the like toggle as the toolbar's buttons.
    c.setDocument(richTextParse(R"([{"insert":"word\n"}])"));
    c.updateSelection(0, 4);
    c.toggleInline(u"bold"_s);
    EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"word","attributes":{"bold":true}},{"insert":"\n"}])")));
    c.toggleInline(u"bold"_s);
    EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"word\n"}])")));
    c.updateSelection(4, 4);
    c.toggleInline(u"italic"_s);
    QTextCursor typing(c.qtDocument());
    typing.setPosition(4);
    typing.insertText(u"s"_s);
    settle();
    EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"word"},{"insert":"s","attributes":{"italic":true}},{"insert":"\n"}])")));

    // "Normal Text" takes the heading away and leaves every other line attribute.
    const char *headed = R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":2,"list":"bullet"}},{"insert":"plain\n"}])";
    for (const QVariant &normal : {QVariant(), QVariant::fromValue(nullptr)}) {
        c.setDocument(richTextParse(headed));
        c.updateSelection(1, 1);
        c.formatSelection(u"header"_s, normal);
        EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"Title"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"plain\n"}])")));
        c.updateSelection(8, 8);
        c.formatSelection(u"header"_s, normal);
        EXPECT_EQ(show(c.document()), show(richTextParse(R"([{"insert":"Title"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"plain\n"}])")))
            << "a plain line stays plain";
    }
}

TEST(RichTextController, pastes)
{
    RichTextController controller;
    controller.setDocument(richTextParse(R"([{"insert":"ab\n"}])"));
    controller.updateSelection(1, 1);
    controller.pastePlainText(u"x\r\ny\uFFFC"_s);
    EXPECT_EQ(controller.plainText(), u"ax\nyb\n"_s) << "a pasted U+FFFC is no embed";
    EXPECT_EQ(controller.baseOffset(), 4);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(controller.pasteImage(image));
    ASSERT_EQ(controller.temporaryFiles().size(), 1);
    const QString file = controller.temporaryFiles().first();
    EXPECT_TRUE(file.endsWith(u".png"_s));
    EXPECT_EQ(QFile(QFileInfo(file).absolutePath()).permissions() & 0x0077, 0) << "private folder";
    EXPECT_EQ(QImage(file).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(opAt(controller.document(), 4)->embed(), (Embed{u"image"_s, file}));
    ASSERT_TRUE(controller.pasteImage(image));
    EXPECT_NE(controller.temporaryFiles().at(1), file) << "names differ from paste to paste";
    {
        auto *owned = new RichTextController;
        owned->pasteImage(image);
        const QString gone = owned->temporaryFiles().first();
        EXPECT_TRUE(QFile::exists(gone));
        delete owned;
        EXPECT_FALSE(QFile::exists(gone)) << "removed with the editor";
    }
}

TEST(RichTextController, embedRectanglesFollowTheLayout)
{
    RichTextController controller;
    controller.setIsCloud(false);
    controller.qtDocument()->setTextWidth(400);
    controller.setEmbedAreaWidth(400);
    controller.setDocument(richTextParse(R"([{"insert":"hi "},{"insert":{"assignee":{"name":"mia","displayName":"Mia"}}},{"insert":"\n"},{"insert":{"docx":"/a.pdf"}},{"insert":"\n"}])"));
    const QVariantList embeds = controller.embeds();
    ASSERT_EQ(embeds.size(), 2);
    const QVariantMap chip = embeds[0].toMap();
    const QVariantMap tile = embeds[1].toMap();
    EXPECT_EQ(chip.value(u"position"_s), 3);
    EXPECT_GT(chip.value(u"x"_s).toDouble(), 10);
    EXPECT_EQ(tile.value(u"width"_s).toDouble(), 160);
    EXPECT_GE(tile.value(u"y"_s).toDouble(), chip.value(u"y"_s).toDouble() + chip.value(u"height"_s).toDouble() - 1)
        << QVariant(embeds).toJsonValue().toVariant().toString().toStdString() << " caret " << controller.caretRect(5).y() << " "
        << controller.caretRect(5).height() << " chip caret " << controller.caretRect(3).y() << " " << controller.caretRect(3).height();
    EXPECT_EQ(tile.value(u"x"_s).toDouble(), 0);
}

} // namespace

} // namespace rich_text_controller_test
