#!/usr/bin/env python3
"""Fails when an end-to-end journey leaves the user's path or waits a fixed time.

A journey (tests/e2e/*_test.cpp, and everything it stands on under
tests/e2e: the support code, the demo program) reaches and operates its
screens with the driver's clicks, drags, wheel turns, keys and typed text, and
waits for a condition, never for a set time. This check reads every C++ file
under tests/e2e and names, by file:line, each place that does otherwise:

  invokeMethod     QMetaObject::invokeMethod: a button pressed, a menu entry
                   fired or a list scrolled without the pointer or the keys
  setProperty      a property written: a text set, a list moved, a pane sized
  bloc call        a bloc reached past the screens: invokeBloc(...), the bloc
                   registry (BlocRegistry), a function of a bloc class called
                   (SomeBloc::name(...)), or an event added to a bloc
                   (bloc->add(...), someBloc().add(...))
  navigator        a page pushed or popped on the navigator (AppNavigator, a
                   navigator pointer) instead of the page's own controls
  app task         an app task run from the test instead of the control that
                   starts it: runDetached(...), a CommonFunctions function
                   (CommonFunctions::showToast(...), ...)
  fixed wait       QTest::qWait / qSleep, sleep_for, QThread's sleeps, usleep,
                   and waitUntil with a condition that never holds
                   (waitUntil([] { return false; }, N))

Comments do not count. The steps no person can take on a screen live in the
one helper tests/e2e/support/test_seams.{h,cpp} (namespace testSeam), each
with its reason; it and the driver itself (support/app_harness.{h,cpp}, where
the events are made) are not journeys and are not read.

PENDING names the journeys still being converted: their findings are listed
as pending and do not fail the check. A pending file that holds none fails
it, so the list only ever shrinks.

    scripts/check_journeys.py [--root DIR]
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Journeys still being converted to the user's path (file name under tests/e2e).
PENDING = {
}

# CommonFunctions that compute a value or set up what the desktop provides (the
# URL launcher a journey watches): they run no app task.
PURE_COMMON_FUNCTIONS = {
    "buildBasicWithEncodedString", "encodeStringBase64", "isCloud", "isSameOrigin", "isTablet",
    "cloudDomainSuffix", "calculateTimeSpent", "dateCopyText", "checkApiError", "isConnectionError",
    "withIntegers", "getStatusColorBackground", "getStatusColorForeground", "toastWidth",
    "showsCentredDialog", "tempoLocaleForLanguage", "customerAppScheme", "getAppName",
    "supportMailAddress", "setUrlLauncher", "urlLauncher", "createAuthHeaderFor", "createAuthHeader",
}

# A finding a file may hold, by its text, with the reason it is not a step of
# a journey.
ALLOWED = {
    ("support/app_profile.cpp", "AppBloc::addUserToDatabase("):
        "the signed-in start: the account is stored by a process of its own before the app starts",
}

RULES = [
    ("invokeMethod", re.compile(r"\binvokeMethod\s*\(")),
    ("setProperty", re.compile(r"\bsetProperty\s*\(")),
    ("bloc call", re.compile(r"\binvokeBloc\s*\(")),
    ("bloc call", re.compile(r"\bBlocRegistry\b")),
    ("bloc call", re.compile(r"\b\w*Bloc::\w+\s*\(")),
    ("bloc call", re.compile(r"\b\w*[bB]loc\w*\s*(?:\(\s*\))?\s*(?:->|\.)\s*add\s*\(")),
    ("navigator", re.compile(r"\bAppNavigator\b[^;]*\b(?:pop|push)\w*\s*\(")),
    ("navigator", re.compile(r"\b\w*[nN]avigator\w*\s*(?:\(\s*\))?\s*->\s*(?:pop|push)\w*\s*\(")),
    ("app task", re.compile(r"\brunDetached\s*\(")),
    ("app task", re.compile(r"\bCommonFunctions\s*::\s*(?!(?:%s)\b)\w+" % "|".join(sorted(PURE_COMMON_FUNCTIONS)))),
    ("fixed wait", re.compile(r"\bqWait\s*\(")),
    ("fixed wait", re.compile(r"\bqSleep\s*\(")),
    ("fixed wait", re.compile(r"\bsleep_for\s*\(")),
    ("fixed wait", re.compile(r"\bQThread\s*::\s*u?m?sleep\s*\(")),
    ("fixed wait", re.compile(r"\busleep\s*\(")),
    ("fixed wait", re.compile(
        r"\bwaitUntil\s*\(\s*\[[^\]]*\]\s*(?:\(\s*\))?\s*(?:->\s*bool\s*)?\{\s*return\s+false\s*;\s*\}")),
]


def without_comments(text):
    """The text with // and /* */ comments blanked (newlines kept), strings kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(text[i:j])
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def findings(path):
    text = without_comments(path.read_text(encoding="utf-8"))
    found = []
    for name, rule in RULES:
        for m in rule.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            found.append((line, name, m.group(0).split("\n")[0].strip()))
    return sorted(set(found))


# Not journeys: the one helper of the steps no person can take, and the driver
# that makes the events.
NOT_READ = {
    "support/test_seams.h",
    "support/test_seams.cpp",
    "support/app_harness.h",
    "support/app_harness.cpp",
}
SOURCES = (".cpp", ".h", ".hpp", ".cxx", ".cc")


def journeys(root):
    e2e = root / "tests" / "e2e"
    return [f for f in sorted(e2e.rglob("*"))
            if f.is_file() and f.suffix in SOURCES and f.relative_to(e2e).as_posix() not in NOT_READ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", type=pathlib.Path, default=ROOT)
    args = parser.parse_args()
    root = args.root.resolve()
    failed = []
    pending = []
    names = set()
    for path in journeys(root):
        rel = path.relative_to(root)
        names.add(path.name)
        inside = path.relative_to(root / "tests" / "e2e").as_posix()
        found = [f for f in findings(path) if (inside, f[2]) not in ALLOWED]
        listed = path.parent.name == "e2e" and path.name in PENDING
        if listed and not found:
            failed.append(f"{rel}: listed as pending but holds no finding; take it off PENDING")
        for line, name, what in found:
            (pending if listed else failed).append(f"{rel}:{line}: {name}: {what}")
    for name in sorted(set(PENDING) - names):
        failed.append(f"tests/e2e/{name}: listed as pending but there is no such file; take it off PENDING")
    if pending:
        print(f"{len(pending)} findings in {len(PENDING)} journeys still pending conversion (not failing):")
        for entry in pending:
            print("  pending " + entry)
    if failed:
        print("Journeys off the user's path or waiting a fixed time:", file=sys.stderr)
        for entry in failed:
            print("  " + entry, file=sys.stderr)
        print("Drive the screen with the driver (click, doubleClick, drag, wheel, chooseMenuEntry, typeText, "
              "pressKey), wait for a condition, or name the step in support/test_seams.h with its reason.",
              file=sys.stderr)
        return 1
    print("every journey stays on the user's path")
    return 0


if __name__ == "__main__":
    sys.exit(main())
