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
    ("a tab stop does not cover a handler three levels down", """Item {
    TabStop.onActivated: go()
    Item {
        Item {
            MouseArea { onClicked: other() }
        }
    }
}""", [5]),
]


class KeyboardPathsTest(unittest.TestCase):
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
