#!/usr/bin/env python3
"""Every pointer handler that acts has a way in by the keyboard.

Looks at each MouseArea and TapHandler under the QML folders given (app/ by
default) that acts (onClicked, onTapped, onPressed, ...). One passes when
  - it, the item it lies in or that item's parent is a tab stop pressed by
    keys: `TabStop.` (the shared attached type), or `activeFocusOnTab` (not
    false) with `Keys.` handling; and that tab stop does something on Enter
    or Space: `TabStop.onActivated`, or Keys handling Return, Enter or Space
    (Keys.onReturnPressed, Keys.onSpacePressed, Qt.Key_Space, ...). A tab
    stop that only takes the focus (`TabStop.enabled: ...` alone) is a key
    path that does nothing, and is named;
  - or a comment `// keyboard: <reason>` on its first line or the two lines
    above names why it needs none (a backdrop that Escape closes as well, a
    drag whose step a tab stop also offers).
Files still to be brought to this stand in STILL_TO_DO, by name; each is
reported, and one that passes now must leave the list.

Text fields (TextField, TextInput, TextArea, TextEdit) keep the page's keys:
  - one that handles Tab itself (Keys.onTabPressed, Keys.onBacktabPressed or
    Qt.Key_Tab / Qt.Key_Backtab in its Keys handlers) moves the focus on
    (nextItemInFocusChain or forceActiveFocus), so Tab never stays in it;
  - a text area that keeps Tab from the window's rule (`keepsTab: true`)
    handles Tab itself;
  - a search field (its objectName or placeholder names a search or JQL)
    runs on Enter: onAccepted, Keys.onReturnPressed / onEnterPressed, or
    Qt.Key_Return in its Keys handlers.
A `// keyboard: <reason>` comment on the field's first line or the two lines
above passes it.
Exit status 1 names every handler without a way in and every field that
keeps a key from the page.
"""

import pathlib
import re
import sys

ACTING = re.compile(
    r"\bon(Clicked|DoubleClicked|PressAndHold|Tapped|SingleTapped|DoubleTapped|LongPressed|Pressed|Released)\s*:")
HANDLER_TYPES = {"MouseArea", "TapHandler"}
MARKER = re.compile(r"//\s*keyboard:\s*\S")

# Files whose acting handlers are still to get a keyboard path (relative to
# the folder checked).
STILL_TO_DO: set[str] = set()


def blank_strings_and_comments(text):
    """The text with string literals' and comments' characters replaced by
    spaces (new lines kept), so that braces inside them do not count."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c in "\"'`":
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == "\\":
                    j += 1
                elif text[j] == "\n" and c != "`":
                    break
                j += 1
            j = min(j + 1, n)
            out.append(c + "".join(ch if ch == "\n" else " " for ch in text[i + 1:j - 1]) + (c if j - 1 > i else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Block:
    def __init__(self, type_name, start, parent):
        self.type_name = type_name
        self.start = start
        self.parent = parent
        self.own = []


def object_blocks(text):
    """The QML object blocks of the file, each with the text that is its own
    (its properties and handlers, not its child objects')."""
    clean = blank_strings_and_comments(text)
    blocks = []
    stack = []  # Block for an object, None for a script block
    type_before = re.compile(r"([A-Z][\w]*(?:\.[A-Z][\w]*)*)\s*$")
    current = None
    last = 0
    for i, c in enumerate(clean):
        if c not in "{}":
            continue
        if current is not None:
            current.own.append(clean[last:i])
        last = i + 1
        if c == "{":
            head = clean[max(0, i - 120):i]
            m = type_before.search(head)
            # "Foo {" and "prop: Foo {" open an object; "=> {", ") {" and
            # "onX: {" open script.
            if m and not re.search(r"\bnew\s+" + re.escape(m.group(1)) + r"\s*$", head):
                block = Block(m.group(1).split(".")[-1], i, current)
                blocks.append(block)
                stack.append(block)
                current = block
            else:
                stack.append(None)
        else:
            if stack:
                stack.pop()
            current = next((b for b in reversed(stack) if b is not None), None)
    for b in blocks:
        b.own = "".join(b.own)
    return blocks


ACTIVATES = re.compile(
    r"\bTabStop\.onActivated\s*:|\bKeys\.on(Return|Enter|Space)Pressed\b|\bQt\.Key_(Return|Enter|Space)\b")


def is_tab_stop(block):
    if block is None:
        return False
    own = block.own
    tab_stop = re.search(r"\bactiveFocusOnTab\s*:\s*(?!false\b)\S", own)
    return "TabStop." in own or bool(tab_stop and "Keys." in own)


def activates(block):
    """Whether the tab stop of `block` acts on Enter or Space."""
    return bool(ACTIVATES.search(block.own))


def marked(lines, line_no):
    window = lines[max(0, line_no - 2):line_no + 1]
    return any(MARKER.search(line) for line in window)


def uncovered(path):
    """The lines of the handlers of the file without a working key path."""
    return [line for line, _ in uncovered_kinds(path)]


def uncovered_kinds(path):
    """(line, "none" or "inert") for each handler without a working key path:
    none at all, or a tab stop that does nothing on Enter or Space."""
    text = path.read_text(encoding="utf-8")
    lines = text.split("\n")
    found = []
    for block in object_blocks(text):
        if block.type_name not in HANDLER_TYPES or not ACTING.search(block.own):
            continue
        line_no = text.count("\n", 0, block.start)
        parent = block.parent
        grandparent = parent.parent if parent else None
        if marked(lines, line_no):
            continue
        stops = [b for b in (block, parent, grandparent) if is_tab_stop(b)]
        if stops and any(activates(b) for b in stops):
            continue
        found.append((line_no + 1, "inert" if stops else "none"))
    return found


TEXT_TYPES = {"TextField", "TextInput", "TextArea", "TextEdit"}
HANDLES_TAB = re.compile(r"\bKeys\.on(Tab|Backtab)Pressed\b|\bQt\.Key_(Tab|Backtab)\b")
MOVES_FOCUS = re.compile(r"\bnextItemInFocusChain\b|\bforceActiveFocus\b")
KEEPS_TAB = re.compile(r"\bkeepsTab\s*:\s*true\b")
TAKES_ENTER = re.compile(r"\bonAccepted\s*:|\bKeys\.on(Return|Enter)Pressed\b|\bQt\.Key_(Return|Enter)\b")
SEARCH_NAME = re.compile(r"""\b(objectName|placeholderText)\s*:[^\n]*?(search|jql)""", re.IGNORECASE)


def text_field_faults(block):
    """What keys the text field of `block` keeps from the page, in words."""
    own = block.own
    faults = []
    if HANDLES_TAB.search(own) and not MOVES_FOCUS.search(own):
        faults.append("handles Tab without moving the focus on")
    if block.type_name in ("TextArea", "TextEdit") and KEEPS_TAB.search(own) and not HANDLES_TAB.search(own):
        faults.append("keeps Tab (keepsTab) without handling it")
    return faults


def search_field_fault(source_own, block):
    """A search field that does not run on Enter; `source_own` is the field's
    own text with its strings (the names) kept."""
    if SEARCH_NAME.search(source_own) and not TAKES_ENTER.search(block.own):
        return "is a search field that does not run on Enter"
    return None


def own_text_with_strings(text, clean, block):
    """The field's own text as written (strings kept, child objects left out)."""
    out, depth = [], 0
    for i in range(block.start + 1, len(clean)):
        c = clean[i]
        if c == "{":
            depth += 1
        elif c == "}":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0:
            out.append(text[i])
    return "".join(out)


def text_fields_keeping_keys(path):
    """(line, what) for every text field of the file that keeps a key from
    the page."""
    text = path.read_text(encoding="utf-8")
    clean = blank_strings_and_comments(text)
    lines = text.split("\n")
    found = []
    for block in object_blocks(text):
        if block.type_name not in TEXT_TYPES:
            continue
        line_no = text.count("\n", 0, block.start)
        if marked(lines, line_no):
            continue
        faults = text_field_faults(block)
        search = search_field_fault(own_text_with_strings(text, clean, block), block)
        if search:
            faults.append(search)
        found.extend((line_no + 1, fault) for fault in faults)
    return found


def main(argv):
    roots = [pathlib.Path(a) for a in argv[1:]] or [pathlib.Path(__file__).resolve().parent.parent / "app"]
    failures, remaining, done_but_listed, text_faults = [], {}, [], []
    for root in roots:
        for path in sorted(root.rglob("*.qml")):
            name = path.relative_to(root).as_posix()
            lines = uncovered_kinds(path)
            if name in STILL_TO_DO:
                if lines:
                    remaining[name] = len(lines)
                else:
                    done_but_listed.append(name)
            elif lines:
                failures.extend((f"{path}:{n}", kind) for n, kind in lines)
            text_faults.extend(f"{path}:{n}: a text field that {what}" for n, what in text_fields_keeping_keys(path))
    if remaining:
        print(f"still to do: {sum(remaining.values())} handlers in {len(remaining)} files")
        for name, count in sorted(remaining.items()):
            print(f"  {name}: {count}")
    for name in done_but_listed:
        print(f"{name} has a keyboard path for every handler now: take it off STILL_TO_DO")
    for failure, kind in failures:
        if kind == "inert":
            print(f"{failure}: a MouseArea or TapHandler whose tab stop does nothing on Enter or Space "
                  "(TabStop.onActivated, Keys handling Return/Enter/Space, or a `// keyboard: <reason>` comment)")
        else:
            print(f"{failure}: a MouseArea or TapHandler that acts without a keyboard path "
                  "(TabStop, activeFocusOnTab with Keys, or a `// keyboard: <reason>` comment)")
    for fault in text_faults:
        print(fault)
    return 1 if failures or done_but_listed or text_faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
