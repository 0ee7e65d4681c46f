// The controller attached to a real Qt Quick TextEdit: keys, input-method
// composition, undo and a selection over an embed, each leaving the delta
// equal to what the view shows.

#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace rich_text_view_sync_test {

using namespace orvane::rich_text;
using namespace orvane::rich_text::editor;
using namespace Qt::Literals::StringLiterals;

namespace {

// Selection travels both ways. The edit reports its start, end and caret through
// viewSelectionChanged, from three handlers because any of these values can change without the
// others. The controller asks for a range through selectionRequested, and the resulting select()
// fires the same handlers, so the request comes back as a report. The aliases on the root let C++
// reach both objects through property(), which ids alone do not allow.
const char *const kView = R"(
import QtQuick
import Orvane
Item {
    width: 400; height: 300
    property alias controller: c
    property alias edit: e
    RichTextController { id: c }
    TextEdit {
        id: e
        objectName: "edit"
        anchors.fill: parent
        textFormat: TextEdit.RichText
        font.pixelSize: 16
        Component.onCompleted: c.textDocument = e.textDocument
        onCursorPositionChanged: c.viewSelectionChanged(selectionStart, selectionEnd, cursorPosition)
        onSelectionStartChanged: c.viewSelectionChanged(selectionStart, selectionEnd, cursorPosition)
        onSelectionEndChanged: c.viewSelectionChanged(selectionStart, selectionEnd, cursorPosition)
        Connections {
            target: c
            function onSelectionRequested(base, extent) { e.select(base, extent) }
        }
    }
}
)";

// Each test gets a new window, edit and controller, as GoogleTest builds a fixture object per
// test. A failed ASSERT in SetUp skips the test body, so tests can use the pointers without
// checking them.
class RichTextViewSync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = orvane::test::testRoot() + u"/sync_view.qml"_s;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kView);
        // Closing flushes the text to disk before the view reads the file back.
        f.close();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        view->setSource(QUrl::fromLocalFile(file));
        // A local file loads synchronously, so the status is already final here, with no wait for
        // Loading to end.
        ASSERT_EQ(view->status(), QQuickView::Ready) << (view->errors().isEmpty() ? "" : view->errors().first().toString().toStdString());
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        controller = view->rootObject()->property("controller").value<RichTextController *>();
        edit = view->rootObject()->property("edit").value<QQuickItem *>();
        ASSERT_TRUE(controller && edit);
        // Key events sent to the window go to the item with active focus; without this the edit
        // would get none of them.
        edit->forceActiveFocus();
        orvane::test::spin(20);
    }

    // Works for Latin-1 characters only, since toLatin1() turns others into 0. Text such as 你 has
    // to come through an input-method event instead.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        orvane::test::spin(5);
    }

    // Brings the document into the form of plainText(): QTextDocument puts a paragraph separator
    // between blocks and nothing after the last, while the controller's text ends in a line feed.
    // Two blocks "ab" and "c" give "ab\nc\n".
    QString viewText() const
    {
        QString text = controller->qtDocument()->toRawText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        return text + u"\n"_s;
    }

    // Owns the window and the QML tree; the two pointers below point into that tree and are valid
    // only as long as it lives.
    std::unique_ptr<QQuickView> view;
    RichTextController *controller = nullptr;
    QQuickItem *edit = nullptr;
};

TEST_F(RichTextViewSync, typingCompositionAndUndoKeepDeltaAndViewEqual)
{
    // viewText() reads the controller's document, so it speaks for the view only if both hold the
    // very same object.
    ASSERT_EQ(controller->qtDocument(), controller->textDocument()->textDocument());
    type(u"ab"_s);
    EXPECT_EQ(controller->plainText(), u"ab\n"_s);
    EXPECT_EQ(controller->baseOffset(), 2);

    // A composition shows in the view but is no text until committed.
    QInputMethodEvent preedit(u"ni"_s, {});
    QCoreApplication::sendEvent(edit, &preedit);
    orvane::test::spin(5);
    EXPECT_EQ(controller->plainText(), u"ab\n"_s);
    // Its preedit text is empty, so sending it ends the composition "ni" while the commit string
    // is inserted at the caret.
    QInputMethodEvent commit;
    commit.setCommitString(u"你"_s);
    QCoreApplication::sendEvent(edit, &commit);
    orvane::test::spin(5);
    EXPECT_EQ(controller->plainText(), u"ab你\n"_s);
    EXPECT_EQ(controller->plainText(), viewText());

    // Bold toggled at the caret applies to what is typed next.
    controller->formatSelection(u"bold"_s, true);
    type(u"cd"_s);
    // Only the two letters typed after the toggle are bold; the text before them and the closing
    // line feed keep no attributes.
    EXPECT_EQ(controller->deltaJson(), uR"([{"insert":"ab你"},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])"_s);

    // Enter, more text, then undo everything back.
    QTest::keyClick(view.get(), Qt::Key_Return);
    type(u"e"_s);
    EXPECT_EQ(controller->plainText(), u"ab你cd\ne\n"_s);
    EXPECT_EQ(controller->plainText(), viewText());
    // How many edits one undo takes back is left open: the loop stops once the text is empty, or
    // after ten steps, when the check below it fails. Comparing after each step also catches a
    // mismatch that a later undo would hide.
    for (int i = 0; i < 10 && controller->plainText() != u"\n"_s; ++i) {
        QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
        orvane::test::spin(5);
        EXPECT_EQ(controller->plainText(), viewText()) << "after undo " << i;
    }
    EXPECT_EQ(controller->plainText(), u"\n"_s);
    // Redo is checked only for agreement between the two sides, not for how much text it brings
    // back.
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    orvane::test::spin(5);
    EXPECT_EQ(controller->plainText(), viewText());
}

TEST_F(RichTextViewSync, aSelectionAcrossAnEmbedIsOneRange)
{
    ASSERT_TRUE(controller->setDeltaJson(uR"([{"insert":"ab"},{"insert":{"image":"x.png"}},{"insert":"cd\n"}])"_s));
    // An embed takes one position: a is 0, b is 1, the image 2, c is 3 and d is 4. The range 1 to
    // 4 therefore covers b, the image and c.
    controller->updateSelection(1, 4);
    orvane::test::spin(5);
    EXPECT_EQ(edit->property("selectionStart").toInt(), 1);
    EXPECT_EQ(edit->property("selectionEnd").toInt(), 4);
    // Shift+Left from the view shrinks it over the embed.
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    // The first key moves the end from 4 to 3 and drops c, the second from 3 to 2 and drops the
    // image, leaving only b.
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    orvane::test::spin(5);
    EXPECT_EQ(controller->selectionStart(), 1);
    EXPECT_EQ(controller->selectionEnd(), 2);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    orvane::test::spin(5);
    // This is the length of the selection, 4 - 1 = 3; the whole text would count 6 with its line
    // feed.
    EXPECT_EQ(controller->length(), 3);
    // Typing over it replaces text and embed alike.
    type(u"Z"_s);
    EXPECT_EQ(controller->deltaJson(), uR"([{"insert":"aZd\n"}])"_s);
    EXPECT_EQ(controller->plainText(), viewText());
}

} // namespace

// The controller is declared outside the inner block, so it survives the edit, component and
// engine, which are destroyed in that order at the closing brace.
TEST(RichTextControllerLifetime, aControllerOutlivesItsViewAndKeepsItsText)
{
    // The rich-text field's controller lives with its model; the panel's
    // TextEdit comes and goes.
    RichTextController controller;
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextEdit { textFormat: TextEdit.RichText }", QUrl());
        std::unique_ptr<QObject> edit(component.create());
        ASSERT_TRUE(edit);
        auto *document = edit->property("textDocument").value<QQuickTextDocument *>();
        ASSERT_TRUE(document);
        controller.setTextDocument(document);
        controller.replaceTextAt(0, 0, u"kept"_s);
        ASSERT_EQ(controller.qtDocument(), document->textDocument());
    }
    // The view's document wrapper is gone, yet the controller must still have a QTextDocument to
    // edit.
    EXPECT_EQ(controller.textDocument(), nullptr);
    EXPECT_NE(controller.qtDocument(), nullptr);
    // Offset 4 is the end of "kept", just before the closing line feed, which stays last.
    controller.replaceTextAt(4, 0, u" still"_s);
    EXPECT_EQ(controller.plainText(), u"kept still\n"_s);
    // toPlainText() has no closing line feed, hence the difference from plainText() above.
    EXPECT_EQ(controller.qtDocument()->toPlainText(), u"kept still"_s);
}

} // namespace rich_text_view_sync_test
