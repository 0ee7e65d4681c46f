#!/usr/bin/env python3
"""The check of texts that bypass the language tables tells a shown literal
from a looked-up text, an icon's ligature and a comparison, and finds keys a
table lacks, on a small source tree written for the cases."""

import json
import pathlib
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_texts.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_texts as check  # noqa: E402

QML_CASES = [
    # (name, one line of QML, texts reported)
    ("a literal label", 'text: "Cancel"', ["Cancel"]),
    ("a looked-up text", 'text: L.text("cancel", "Cancel")', []),
    ("a literal joined to a looked-up text", 'text: L.text("url", "URL") + " of " + n', [" of "]),
    ("a lookup whose fallback is on the next line", 'text: L.text("deleteIssueContent",', []),
    ("an icon's ligature with its font", 'text: "format_bold"; font.family: "Material Icons"', []),
    ("a comparison inside the binding", 'text: kind === "Done" ? L.text("done", "Done") : ""', []),
    ("a symbol", 'text: "\\u25BE"', []),
    ("a placeholder", 'placeholderText: "Search here..."', ["Search here..."]),
    ("markup around words", 'text: "<b>" + n + " </b><font color=\'" + c + "\'>"', []),
]


class CheckTextsTest(unittest.TestCase):
    def tree(self, files):
        root = pathlib.Path(tempfile.mkdtemp())
        for rel, body in files.items():
            path = root / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(body, encoding="utf-8")
        return root

    def test_qml_bindings(self):
        for name, line, reported in QML_CASES:
            with self.subTest(name):
                root = self.tree({"app/View.qml": "Item {\n    " + line + "\n}\n"})
                self.assertEqual([t for _, t in check.qml_findings(root / "app/View.qml", set())], reported)

    def test_toasts_and_missing_keys(self):
        root = self.tree({
            "app/a.cpp": 'void f() {\n  showToast(u"Session Expired!"_s);\n  showToast(u"tokenExpired"_s, u"Gone"_s);\n'
                         '  say(text(u"known"_s, u"Known"_s), text(u"fresh"_s, u"Fresh"_s));\n}\n',
            "app/B.qml": 'Text { text: L.text("halfDone", "Half") }\n',
            "assets/lang/en.json": json.dumps({"known": "Known", "halfDone": "Half"}),
            "assets/lang/de.json": json.dumps({"known": "Bekannt"}),
        })
        keys = set()
        self.assertEqual(check.cpp_findings(root / "app/a.cpp", keys), [(2, "Session Expired!")])
        check.qml_findings(root / "app/B.qml", keys)
        self.assertEqual(keys, {"known", "fresh", "halfDone"})
        sys.argv = ["check_texts.py", str(root)]
        self.assertEqual(check.main(), 1)


if __name__ == "__main__":
    unittest.main()
