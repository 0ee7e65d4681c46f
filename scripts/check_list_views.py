#!/usr/bin/env python3
"""Every list in the views follows its current row at once.

A ListView or GridView keeps an item for a highlight on its current row even
when it draws none, and eases that item after the row whenever the row moves
(a row above it grows, the view's estimate of the rows it has not laid out
shifts, the list is resized): the window then draws frames of an unchanged
picture until the item arrives. So a list (under the QML folders given, app/
by default) is an AppListView, which moves that item at once, and a GridView
or PathView sets `highlightMoveDuration: 0` itself. AppListView.qml, where the
rule is kept, declares the one ListView.
Exit status 1 names every list that breaks this, by file:line.
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_keyboard_paths import blank_strings_and_comments  # noqa: E402

# A type name right before an object's opening brace (a property's value, a
# child, or an inline component's base).
DECLARED = re.compile(r"(?:^|[\s:])((?:[A-Za-z_]\w*\.)?(ListView|GridView|PathView))\s*\{")
KEPT_RULE = re.compile(r"(?:^|[\s;])highlightMoveDuration\s*:\s*0\s*(?:$|[\n;])", re.M)


def own_text(clean, start):
    """The text of the object whose opening brace is at `start`, without the
    objects (and blocks) inside it."""
    out, depth = [], 0
    for i in range(start, len(clean)):
        c = clean[i]
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                break
        elif depth == 1:
            out.append(c)
    return "".join(out)


def faults(path):
    """(line, what is wrong) of each list in the file that eases its highlight."""
    if path.name == "AppListView.qml":
        return []
    clean = blank_strings_and_comments(path.read_text(encoding="utf-8"))
    out = []
    for m in DECLARED.finditer(clean):
        line = clean.count("\n", 0, m.start(1)) + 1
        kind = m.group(2)
        if kind == "ListView":
            out.append((line, "is a ListView, not an AppListView"))
        elif not KEPT_RULE.search(own_text(clean, m.end() - 1)):
            out.append((line, f"is a {kind} without highlightMoveDuration: 0"))
    return out


def main(argv):
    roots = [pathlib.Path(a) for a in argv[1:]] or [pathlib.Path(__file__).resolve().parent.parent / "app"]
    failures = []
    for root in roots:
        for path in sorted(root.rglob("*.qml")):
            failures.extend(f"{path}:{n}: a list that {what}" for n, what in faults(path))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
