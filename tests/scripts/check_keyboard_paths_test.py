#!/usr/bin/env python3
"""The keyboard-path check tells a pointer handler with a way in by keys from
one without, on small QML files written for each case."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_keyboard_paths.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_keyboard_paths as check  # noqa: E402

CASES = [
    # (name, QML, lines reported)
    ("a handler on its own", """Item {
    MouseArea { anchors.fill: parent; onClicked: go() }
}""", [2]),
    ("a tab stop of the shared attached type", """Item {
    TabStop.onActivated: go()
    MouseArea { anchors.fill: parent; onClicked: go() }
}""", []),
    ("focus on tab with key handling, two levels up", """Rectangle {
    activeFocusOnTab: visible
    Keys.onReturnPressed: go()
    Item {
        TapHandler { onTapped: go() }
    }
}""", []),
    ("focus on tab without key handling", """Item {
    activeFocusOnTab: true
    MouseArea { anchors.fill: parent; onClicked: go() }
}""", [3]),
    ("a handler that does nothing", """Item {
    MouseArea { anchors.fill: parent; hoverEnabled: true }
}""", []),
    ("a named reason", """Item {
    // keyboard: a backdrop; Escape closes the dialog as well
    MouseArea { anchors.fill: parent; onClicked: close() }
}""", []),
    ("a bare marker names no reason", """Item {
    // keyboard:
    MouseArea { anchors.fill: parent; onClicked: close() }
}""", [3]),
    ("braces inside strings and a script block", """Item {
    property string svg: '<svg>{</svg>'
    function f() { if (x) { return "}" } }
    Item {
        MouseArea { onPressed: (mouse) => { f() } }
    }
}""", [5]),
    ("a tab stop that only takes the focus does nothing on Enter or Space", """Item {
    TabStop.enabled: visible
    MouseArea { anchors.fill: parent; onClicked: go() }
}""", [3]),
    ("focus on tab with keys that only move", """Item {
    activeFocusOnTab: true
    Keys.onUpPressed: up()
    MouseArea { anchors.fill: parent; onClicked: go() }
}""", [4]),
    ("focus on tab pressed by Space", """Item {
    activeFocusOnTab: true
    Keys.onPressed: event => { if (event.key === Qt.Key_Space) go() }
    MouseArea { anchors.fill: parent; onClicked: go() }
}""", []),
    ("an inert tab stop with a named reason", """Item {
    TabStop.enabled: visible
    // keyboard: the row's own menu button, a tab stop of its own, opens the same menu
    MouseArea { anchors.fill: parent; onClicked: go() }
}""", []),
    ("a tab stop does not cover a handler three levels down", """Item {
    TabStop.onActivated: go()
    Item {
        Item {
            MouseArea { onClicked: other() }
        }
    }
}""", [5]),
]

TEXT_FIELD_CASES = [
    # (name, QML, (line, fault) reported)
    ("a search field without Enter", """Item {
    TextField {
        objectName: "issueSearch"
        onTextEdited: find(text)
    }
}""", [(2, "is a search field that does not run on Enter")]),
    ("a search field by its placeholder, run on Enter", """Item {
    TextField {
        placeholderText: L.text("searchIssues", "Search issues")
        onAccepted: find(text)
    }
}""", []),
    ("a multi-line JQL field taking Return", """TextArea {
    objectName: "jqlInput"
    Keys.onReturnPressed: event => run(event)
}""", []),
    ("a field that is no search needs no Enter", """TextField { objectName: "summaryInput" }""", []),
    ("a field that swallows Tab", """TextArea {
    Keys.onTabPressed: event => { event.accepted = true }
}""", [(1, "handles Tab without moving the focus on")]),
    ("a field that moves on from Tab", """TextEdit {
    readonly property bool keepsTab: true
    Keys.onPressed: event => { if (event.key === Qt.Key_Tab) nextItemInFocusChain(true).forceActiveFocus() }
}""", []),
    ("an area that keeps Tab and never handles it", """TextEdit {
    readonly property bool keepsTab: true
}""", [(1, "keeps Tab (keepsTab) without handling it")]),
    ("a named reason", """Item {
    // keyboard: filters the rows below as typed; Enter has nothing more to run
    TextField { objectName: "rowSearch" }
}""", []),
    ("a child's search name is not the field's", """TextField {
    objectName: "title"
    Text { objectName: "searchHint" }
}""", []),
]


class KeyboardPathsTest(unittest.TestCase):
    def test_textFieldsKeepThePagesKeys(self):
        for name, qml, expected in TEXT_FIELD_CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = pathlib.Path(folder) / "Case.qml"
                path.write_text(qml, encoding="utf-8")
                self.assertEqual(check.text_fields_keeping_keys(path), expected)

    def test_cases(self):
        for name, qml, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = pathlib.Path(folder) / "Case.qml"
                path.write_text(qml, encoding="utf-8")
                self.assertEqual(check.uncovered(path), expected)

    def test_theExitStatusNamesTheFaultAndAListedFileThatPassesMustLeaveTheList(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "Bad.qml").write_text("Item {\n    MouseArea { onClicked: go() }\n}\n", encoding="utf-8")
            run = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("Bad.qml:2", run.stdout)
            (root / "Bad.qml").write_text("Item {\n    TabStop.onActivated: go()\n    MouseArea { onClicked: go() }\n}\n",
                                          encoding="utf-8")
            self.assertEqual(subprocess.run([sys.executable, str(SCRIPT), str(root)]).returncode, 0)
            (root / "Search.qml").write_text('TextField { objectName: "search" }\n', encoding="utf-8")
            run = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("Search.qml:1: a text field that is a search field", run.stdout)
            (root / "Search.qml").unlink()
            saved = set(check.STILL_TO_DO)
            try:
                check.STILL_TO_DO.clear()
                check.STILL_TO_DO.add("Bad.qml")
                self.assertEqual(check.main(["check", str(root)]), 1, "a listed file that passes is named")
            finally:
                check.STILL_TO_DO.clear()
                check.STILL_TO_DO.update(saved)


if __name__ == "__main__":
    unittest.main()
