#!/usr/bin/env python3
"""The plain-text check tells a Text, Label or control that may draw a site's
text as markup from one that cannot, on small QML files written for each case."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_plain_text.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_plain_text as check  # noqa: E402

CASES = [
    # (name, QML, lines reported)
    ("a site's value without a format", """Item {
    Text { text: issue.summary }
}""", [2]),
    ("a site's value as plain text", """Item {
    Label { textFormat: Text.PlainText; text: issue.summary }
}""", []),
    ("fixed texts: strings, translations and their joins", """Column {
    Text { text: "Key" }
    Text { text: L.text("summary", "Summary") + ": " }
    Label { text: L.text("done") }
}""", []),
    ("a translation filled with a site's value", """Item {
    Text { text: L.text("assignedTo", "Assigned to %1").arg(user.name) }
}""", [2]),
    ("a text set from outside (an alias of the component)", """Item {
    property alias text: label.text
    Text {
        id: label
        color: "red"
    }
}""", [3]),
    ("a text bound by a script block", """Item {
    Text {
        text: {
            return "x"
        }
    }
}""", [2]),
    ("rich text with its reason", """Item {
    Text {
        // rich text: our own emphasis, the name is escaped
        textFormat: Text.StyledText
        text: "<b>" + esc(name) + "</b>"
    }
}""", []),
    ("rich text without a reason", """Item {
    Text {
        textFormat: Text.RichText
        text: html
    }
}""", [3]),
    ("a child's format does not cover its parent", """Item {
    Label {
        text: row.name
        Text { textFormat: Text.PlainText; text: row.key }
    }
}""", [2]),
    ("other types and text inside strings are no Text", """Item {
    TextField { text: issue.summary }
    property string doc: "Text { text: x }"
    AppBodyText { text: issue.summary }
}""", []),
    ("a row of a list, a button and a menu item drawing a site's text by their own label", """ListView {
    delegate: ItemDelegate {
        text: modelData.key + "  " + modelData.summary
    }
    Button { text: issue.summary }
    Menu { MenuItem { text: sprint.name } }
}""", [3, 5, 6]),
    ("the same with a plain content item", """ListView {
    delegate: ItemDelegate {
        text: modelData.summary
        contentItem: ControlText { alignment: Qt.AlignLeft }
    }
    Button { text: issue.summary; contentItem: Text { textFormat: Text.PlainText; text: parent.text } }
}""", []),
    ("a content item that is a Text without a format", """Button {
    text: issue.summary
    contentItem: Text { text: parent.text }
}""", [3]),
    ("fixed texts of controls: chosen by a condition, in capitals, with a question mark", """Row {
    Button { text: busy ? L.text("saving", "Saving…") : L.text("save", "Save") }
    ToolButton { text: rtl ? "→" : "←" }
    Button { text: L.text("search", "Search").toUpperCase() }
    Button { text: L.text("deleteIt", "Delete it?") }
}""", []),
    ("a condition choosing a site's text", """Button {
    text: custom ? board.name : L.text("board", "Board")
}""", [2]),
    ("a text given by a script", """Item {
    ItemDelegate { id: row }
    function fill(issue) { row.text = issue.summary }
    Text { id: other; textFormat: Text.PlainText }
    function more(issue) { other.text = issue.summary }
}""", [3]),
    ("a control of its own file that its users give texts to", """ToolButton {
    property string glyph
}""", [1]),
    ("a combo box drawing its model by the default delegate, and one with its own", """Column {
    ComboBox { model: boards }
    ComboBox {
        model: boards
        delegate: MenuItem { text: modelData; contentItem: ControlText {} }
    }
}""", [2]),
    ("an inline component of a tool tip, and one of the app's plain tip", """Item {
    component RailTip: ToolTip { delay: 500 }
    component PlainRailTip: PlainToolTip { delay: 500 }
    RailTip { text: page.name }
    PlainRailTip { text: page.name }
}""", [4]),
    ("editors: plain by default, rich only with a reason", """Column {
    TextEdit { text: issue.summary }
    TextArea { textFormat: TextEdit.RichText; text: html }
    TextEdit {
        // rich text: after the sanitizer
        textFormat: TextEdit.RichText
        text: html
    }
}""", [3]),
    ("a dialog's title", """Dialog {
    title: issue.summary
}""", [2]),
    ("tool tips: attached and shown by a script, the app's plain one, and its rich use", """Item {
    ToolTip.text: board.name
    ToolTip.visible: hovered
    ToolTip { text: board.name }
    function tip() { ToolTip.show(board.name) }
    PlainToolTip { text: board.name }
    PlainToolTip { textFormat: Text.RichText; text: html }
    PlainToolTip {
        // rich text: sanitized
        textFormat: Text.RichText
        text: html
    }
}""", [2, 4, 5, 7]),
]


class PlainTextTest(unittest.TestCase):
    def test_cases(self):
        for name, qml, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = pathlib.Path(folder) / "Case.qml"
                path.write_text(qml, encoding="utf-8")
                self.assertEqual([line for line, _ in check.faults(path)], expected)

    def test_theExitStatusNamesTheFileAndLine(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "Bad.qml").write_text("Item {\n    Text { text: issue.summary }\n}\n", encoding="utf-8")
            run = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("Bad.qml:2", run.stdout)
            (root / "Bad.qml").write_text("Item {\n    Text { textFormat: Text.PlainText; text: issue.summary }\n}\n",
                                          encoding="utf-8")
            self.assertEqual(subprocess.run([sys.executable, str(SCRIPT), str(root)]).returncode, 0)


if __name__ == "__main__":
    unittest.main()
