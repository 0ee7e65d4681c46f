#!/usr/bin/env python3
"""The list check tells a list that eases its undrawn highlight from one that
follows its current row at once, on small QML files written for each case."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_list_views.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_list_views as check  # noqa: E402

CASES = [
    # (name, QML, lines reported)
    ("a ListView of Qt's own", """Item {
    ListView { model: 3 }
}""", [2]),
    ("the shared list", """Item {
    AppListView { model: 3 }
}""", []),
    ("a ListView as a control's content item, and a qualified one", """Menu {
    contentItem: ListView {
        model: 3
    }
    QQ.ListView {}
}""", [2, 5]),
    ("the list's attached properties and enums are no list", """AppListView {
    delegate: Item { width: ListView.view.width }
    Component.onCompleted: positionViewAtIndex(0, ListView.Contain)
}""", []),
    ("a grid that keeps the rule, one that does not, and one whose delegate only does", """Column {
    GridView {
        highlightMoveDuration: 0
        model: 3
    }
    GridView { model: 3 }
    PathView {
        delegate: Item { property int highlightMoveDuration: 0 }
    }
}""", [6, 7]),
    ("words in strings and comments", """Item {
    // a ListView { } here would ease
    property string note: "ListView { }"
}""", []),
]


class ListViewsTest(unittest.TestCase):
    def test_cases(self):
        for name, qml, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = pathlib.Path(folder) / "Case.qml"
                path.write_text(qml, encoding="utf-8")
                self.assertEqual([line for line, _ in check.faults(path)], expected)

    def test_theExitStatusNamesTheFileAndLine(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "Bad.qml").write_text("Item {\n    ListView { model: 3 }\n}\n", encoding="utf-8")
            run = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("Bad.qml:2", run.stdout)
            (root / "Bad.qml").write_text("Item {\n    AppListView { model: 3 }\n}\n", encoding="utf-8")
            self.assertEqual(subprocess.run([sys.executable, str(SCRIPT), str(root)]).returncode, 0)


if __name__ == "__main__":
    unittest.main()
