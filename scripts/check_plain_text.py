#!/usr/bin/env python3
"""Every Text and Label that may show a site's text draws it as plain text, and
so does every control that draws its text through a label of its own.

A Text or Label (under the QML folders given, app/ by default) whose text is
not fixed in the file (a string, or L.text(...) of strings only) may show
what a site sent: a summary, a name, a value. Qt reads such a text as rich
text when it looks like markup (AutoText, the default), so it must say
`textFormat: Text.PlainText`. One that draws rich or styled text on purpose
names why on the line of its textFormat or the two lines above, with a
comment `// rich text: <reason>` (the HTML is our own, or it went through the
sanitizer of the rendered views).
Controls draw their `text` (a dialog or page its `title`, a tool tip, also
the attached `ToolTip.text`) through a content item that reads markup, and
offer no format to set: a Button, ItemDelegate, MenuItem, CheckBox, ToolTip
... whose text is not fixed gives its own `contentItem` (which this check
then reads as any Text), or is one of the app's controls that draw plain text
(PlainToolTip). A text given to them from a script (`row.text = ...`,
`ToolTip.show(...)`) counts as not fixed. A ComboBox draws its model's texts
through a default delegate of that kind, so it gives its own `delegate`. An
inline component of such a control (`component Tip: ToolTip {}`) counts as
that control. TextEdit and TextArea draw plain text by default; one set to
rich text names why, as a Text does.
Exit status 1 names every Text, Label or control that breaks this, by file:line.
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_keyboard_paths import blank_strings_and_comments  # noqa: E402

TEXT_TYPES = {"Text", "Label"}
# Controls whose default content item draws `text` (or `title`) as styled text.
CONTROL_TYPES = {
    "AbstractButton", "Button", "ToolButton", "RoundButton", "DelayButton", "TabButton", "MenuBarItem",
    "CheckBox", "RadioButton", "Switch", "ItemDelegate", "CheckDelegate", "RadioDelegate",
    "SwitchDelegate", "SwipeDelegate", "MenuItem", "ToolTip",
}
# Editors draw plain text unless told otherwise; one told to draw rich text
# names why, as a Text does.
EDIT_TYPES = {"TextEdit", "TextArea"}
# The app's own controls that draw plain text unless told otherwise.
PLAIN_BY_DEFAULT = {"PlainToolTip"}
TITLED_TYPES = {"Dialog", "Page", "GroupBox"}
ATTACHED_TIP = re.compile(r"(?:^|[\s;])ToolTip\.text\s*:(?!:)([^\n;]*)")
TIP_SHOW = re.compile(r"\bToolTip\.show\s*\(")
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
    """Whether the expression is a fixed text: strings and L.text of strings,
    joined by "+", changed in case, or chosen between by a condition."""
    rest = original.strip()
    if not rest:
        return False
    rest = re.sub(r"\.to(?:Upper|Lower)Case\(\s*\)$", "", rest)
    # `condition ? a : b` with fixed texts on both sides.
    masked = re.sub(r'"[^"\n]*"|\'[^\'\n]*\'', lambda m: "_" * len(m.group(0)), rest)
    if "?" in masked:
        q = masked.index("?")
        if q == 0 or "?" in masked[q + 1:]:
            return False
        return any(c == ":" and is_fixed(rest[q + 1:i]) and is_fixed(rest[i + 1:])
                   for i, c in enumerate(masked) if i > q)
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


def text_fault(text, obj, name, kind):
    """A fault when the object's own binding of `name` is not a fixed text."""
    bound = binding(obj, name)
    if bound is None or is_fixed(text[bound[0]:bound[0] + len(bound[1])]):
        return None
    return (text.count("\n", 0, bound[0]) + 1, kind)


def assigned_ids(clean, ids):
    """Lines where a script gives a text to one of the objects named by `ids`."""
    lines = []
    for m in re.finditer(r"\b(\w+)\.(text|title)\s*=(?!=)", clean):
        if m.group(1) in ids:
            lines.append((clean.count("\n", 0, m.start()) + 1, m.group(1)))
    return lines


def object_id(obj):
    bound = binding(obj, "id")
    return bound[1].strip() if bound else None


def faults(path):
    text = path.read_text(encoding="utf-8")
    clean = blank_strings_and_comments(text)
    lines = text.split("\n")
    found = []
    scripted = set()
    found_objects = objects(clean)
    # An inline component of a control type that draws markup is that type
    # where the file uses it (`component RailTip: ToolTip { ... }`).
    declared = {}
    for m in re.finditer(r"\bcomponent\s+(\w+)\s*:\s*((?:[A-Z]\w*\.)*[A-Z]\w*)\s*\{", clean):
        base = m.group(2).split(".")[-1]
        body = next((o for o in found_objects if o.start == m.end() - 1), None)
        if base in CONTROL_TYPES and body is not None and binding(body, "contentItem") is None:
            declared[m.group(1)] = base
    for obj in found_objects:
        obj.type_name = declared.get(obj.type_name, obj.type_name)
    root = found_objects[0] if found_objects else None
    if root is not None and root.type_name in CONTROL_TYPES and binding(root, "contentItem") is None \
            and binding(root, "text") is None:
        # A control of its own file: its users give it their texts.
        found.append((text.count("\n", 0, root.start) + 1,
                      "is a control its users give a text to, drawn through its default label, which reads "
                      "markup: give it a plain `contentItem`"))
    for obj in found_objects:
        line_no = text.count("\n", 0, obj.start) + 1
        # The attached tool tip of any object draws its text as styled text.
        for offset, part in obj.own:
            m = ATTACHED_TIP.search(part)
            if m and not is_fixed(text[offset + m.start(1):offset + m.end(1)]):
                found.append((text.count("\n", 0, offset + m.start(1)) + 1,
                              "shows a ToolTip.text that may come from a site (the shared tool tip draws markup: "
                              "use PlainToolTip)"))
        if obj.type_name in CONTROL_TYPES or obj.type_name in TITLED_TYPES:
            if obj.type_name in CONTROL_TYPES and binding(obj, "contentItem") is None:
                fault = text_fault(text, obj, "text", "draws a text that may come from a site through its default "
                                   "label, which reads markup: " +
                                   ("use PlainToolTip" if obj.type_name == "ToolTip" else "give it a plain `contentItem`"))
                if fault:
                    found.append(fault)
                if object_id(obj):
                    scripted.add(object_id(obj))
            if obj.type_name in TITLED_TYPES and binding(obj, "header") is None:
                fault = text_fault(text, obj, "title", "draws a title that may come from a site through its default "
                                   "header, which reads markup: give it a plain `header`")
                if fault:
                    found.append(fault)
            continue
        if obj.type_name == "ComboBox" and binding(obj, "delegate") is None and binding(obj, "model") is not None:
            found.append((line_no, "draws its model's texts through the default delegate, which reads markup: "
                          "give it a `delegate` that draws plain text"))
            continue
        if obj.type_name not in TEXT_TYPES and obj.type_name not in PLAIN_BY_DEFAULT \
                and obj.type_name not in EDIT_TYPES:
            continue
        fmt = binding(obj, "textFormat")
        if fmt is None and (obj.type_name in PLAIN_BY_DEFAULT or obj.type_name in EDIT_TYPES):
            continue
        if fmt is None:
            bound = binding(obj, "text")
            if bound is not None and is_fixed(text[bound[0]:bound[0] + len(bound[1])]):
                continue
            found.append((line_no, "shows a text that may come from a site without `textFormat: Text.PlainText`"))
            continue
        if re.fullmatch(r"\s*(?:Text|Label|TextEdit|TextArea)\.PlainText\s*", fmt[1]):
            continue
        fmt_line = text.count("\n", 0, fmt[0])
        if any(MARKER.search(line) for line in lines[max(0, fmt_line - 2):fmt_line + 1]):
            continue
        found.append((fmt_line + 1, "draws rich or styled text without a `// rich text: <reason>` comment"))
    for line_no, name in assigned_ids(clean, scripted):
        found.append((line_no, f"is given a text by a script (`{name}.text = ...`) and draws it through a default "
                      "label, which reads markup: give it a plain `contentItem`"))
    for m in TIP_SHOW.finditer(clean):
        found.append((clean.count("\n", 0, m.start()) + 1,
                      "shows a text by ToolTip.show(), whose shared tool tip draws markup: use PlainToolTip"))
    return sorted(found)


def main(argv):
    roots = [pathlib.Path(a) for a in argv[1:]] or [pathlib.Path(__file__).resolve().parent.parent / "app"]
    failures = []
    for root in roots:
        for path in sorted(root.rglob("*.qml")):
            failures.extend(f"{path}:{n}: a Text, Label or control that {kind}" for n, kind in faults(path))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
