#!/usr/bin/env python3
"""The journey check names each step off the user's path in every C++ file
under tests/e2e (the support code too), and leaves the seam helper and the
driver alone, on small trees written for each case."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_journeys.py"

CASES = [
    # (name, {path under tests/e2e: text}, findings named (path:line: rule), or [] for a pass)
    ("a click and a wait for a condition", {"a_test.cpp": "d.click(u\"x\"_s);\nd.waitUntil([&] { return ok(); }, 100);\n"}, []),
    ("an app task run from a journey", {"a_test.cpp": "void f() {\n  runDetached(load());\n}\n"},
     ["tests/e2e/a_test.cpp:2: app task"]),
    ("a dialog shown past the screens, in the support code",
     {"support/home_steps.cpp": "CommonFunctions::showToast(u\"hi\"_s);\n"}, ["tests/e2e/support/home_steps.cpp:1: app task"]),
    ("a value computed by CommonFunctions",
     {"support/demo_site.cpp": "auto h = CommonFunctions::buildBasicWithEncodedString(c);\n"}, []),
    ("a fixed wait in a header of the support", {"support/waits.h": "inline void w() { QTest::qWait(500); }\n"},
     ["tests/e2e/support/waits.h:1: fixed wait"]),
    ("a wait that never holds", {"a_test.cpp": "d.waitUntil([] { return false; }, 1500);\n"},
     ["tests/e2e/a_test.cpp:1: fixed wait"]),
    ("a property written in the demo program", {"demo/demo_main.cpp": "\n item->setProperty(\"text\", t);\n"},
     ["tests/e2e/demo/demo_main.cpp:2: setProperty"]),
    ("the seam helper and the driver are not read",
     {"support/test_seams.cpp": "runDetached(x());\n", "support/app_harness.cpp": "QTest::qWait(5);\n"}, []),
    ("a comment does not count", {"a_test.cpp": "// runDetached(x()) is what the seam does\n"}, []),
    ("a bloc call", {"a_test.cpp": "\n\nIssuesBloc::refresh();\n"}, ["tests/e2e/a_test.cpp:3: bloc call"]),
]


class CheckJourneysTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for rel, text in files.items():
                    path = root / "tests" / "e2e" / rel
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_text(text, encoding="utf-8")
                run = subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True)
                self.assertEqual(run.returncode, 1 if expected else 0, run.stdout + run.stderr)
                for finding in expected:
                    self.assertIn(finding, run.stderr)


if __name__ == "__main__":
    unittest.main()
