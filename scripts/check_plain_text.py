#!/usr/bin/env python3
"""Every Text and Label that may show a site's text draws it as plain text.

A Text or Label (under the QML folders given, app/ by default) whose text is
not fixed in the file (a string, or L.text(...) of strings only) may show
what a site sent: a summary, a name, a value. Qt reads such a text as rich
text when it looks like markup (AutoText, the default), so it must say
`textFormat: Text.PlainText`. One that draws rich or styled text on purpose
names why on the line of its textFormat or the two lines above, with a
comment `// rich text: <reason>` (the HTML is our own, or it went through the
sanitizer of the rendered views).
Exit status 1 names every Text or Label that breaks this, by file:line.
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_keyboard_paths import blank_strings_and_comments  # noqa: E402

TEXT_TYPES = {"Text", "Label"}
MARKER = re.compile(r"//\s*rich text:\s*\S")
TYPE_BEFORE = re.compile(r"(?<![\w.])((?:[A-Z]\w*\.)*[A-Z]\w*)\s*$")
# A fixed text: strings, translations of strings, joined by "+".
FIXED_PART = re.compile(r'\s*(?:"[^"\n]*"|\'[^\'\n]*\'|L\.text\(\s*"[^"\n]*"\s*(?:,\s*"[^"\n]*"\s*)?\))\s*')


class Obj:
    def __init__(self, type_name, start):
        self.type_name = type_name
        self.start = start
        self.own = []  # (offset, text) of the parts that are its own


def objects(clean):
    """QML objects of the (blanked) file with the parts of text that are their
    own, not their child objects'."""
    found, stack, last = [], [], 0
    for i, c in enumerate(clean):
        if c not in "{}":
            continue
        current = next((o for o in reversed(stack) if o is not None), None)
        if current is not None:
            current.own.append((last, clean[last:i]))
        last = i + 1
        if c == "{":
            head = clean[max(0, i - 120):i]
            m = TYPE_BEFORE.search(head)
            if m and not re.search(r"\bnew\s+" + re.escape(m.group(1)) + r"\s*$", head):
                obj = Obj(m.group(1).split(".")[-1], i)
                found.append(obj)
                stack.append(obj)
            else:
                stack.append(None)
        elif stack:
            stack.pop()
    return found


def binding(obj, name):
    """(offset, expression to the end of its line) of the object's own
    binding of the property, or None."""
    pattern = re.compile(r"(?:^|[\s;])" + re.escape(name) + r"\s*:(?!:)([^\n;]*)")
    for offset, part in obj.own:
        m = pattern.search(part)
        if m:
            return offset + m.start(1), m.group(1)
    return None


def is_fixed(original):
    """Whether the expression is a fixed text: strings and L.text of strings."""
    rest = original.strip()
    if not rest:
        return False
    pos = 0
    while pos < len(rest):
        m = FIXED_PART.match(rest, pos)
        if not m:
            return False
        pos = m.end()
        if pos < len(rest):
            if rest[pos] != "+":
                return False
            pos += 1
    return True


def faults(path):
    text = path.read_text(encoding="utf-8")
    clean = blank_strings_and_comments(text)
    lines = text.split("\n")
    found = []
    for obj in objects(clean):
        if obj.type_name not in TEXT_TYPES:
            continue
        line_no = text.count("\n", 0, obj.start) + 1
        fmt = binding(obj, "textFormat")
        if fmt is None:
            bound = binding(obj, "text")
            if bound is not None and is_fixed(text[bound[0]:bound[0] + len(bound[1])]):
                continue
            found.append((line_no, "shows a text that may come from a site without `textFormat: Text.PlainText`"))
            continue
        if re.fullmatch(r"\s*(?:Text|Label)\.PlainText\s*", fmt[1]):
            continue
        fmt_line = text.count("\n", 0, fmt[0])
        if any(MARKER.search(line) for line in lines[max(0, fmt_line - 2):fmt_line + 1]):
            continue
        found.append((fmt_line + 1, "draws rich or styled text without a `// rich text: <reason>` comment"))
    return found


def main(argv):
    roots = [pathlib.Path(a) for a in argv[1:]] or [pathlib.Path(__file__).resolve().parent.parent / "app"]
    failures = []
    for root in roots:
        for path in sorted(root.rglob("*.qml")):
            failures.extend(f"{path}:{n}: a Text or Label that {kind}" for n, kind in faults(path))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
