#!/usr/bin/env python3
"""Lists the texts the views show that bypass the language tables.

QML: a literal string in what a text property of an item is bound to
(text, placeholderText, title, ToolTip.text, ...) that is not the English
fallback of an L.text("key", "English") lookup. C++: a literal English phrase
handed to a toast or dialog, or given as a view's text, without the table.
Ligature names of the icon font ("format_bold") and texts without letters are
not words a user reads. Also lists every key a view looks up that a language
table lacks (the table then shows English). Prints one line per finding as
file:line: text, and exits 1 when there is any.

usage: check_texts.py SOURCE_ROOT
"""
import json
import os
import re
import sys

TEXT_PROPERTIES = (r"text|placeholderText|title|subtitle|label|labelText|message|headerText|buttonText|"
                   r"hintText|emptyText|description|caption|ToolTip\.text|Accessible\.name|tooltip|toolTip")
QML_BINDING = re.compile(r"(?:^|[{;]\s*)(?:" + TEXT_PROPERTIES + r")\s*:\s*(.+)$")
# A look-up: L.text("key", "English"), or a page's own helper over a table
# (page.tr("key", "English")); the fallback may follow on the next line.
LOOKUP = re.compile(r"""(?:\bL\.text|\.tr)\(\s*(["'])(?P<key>[^"']+)\1(?=\s*[,)])\s*(?:,\s*(["'])(?:\\.|(?!\3).)*\3\s*)?\)?""")
LITERAL = re.compile(r"""(["'])((?:\\.|(?!\1).)*)\1""")
CPP_LOOKUP = re.compile(r"""\btext\(\s*u"(?P<key>[A-Za-z][\w!?.-]*)"_s\s*,""")
CPP_SHOWN = re.compile(r"""\b(?:showToast|showErrorToast|showSuccessToast|showDialog|showAlert)\(\s*u"([^"]*)"_s""")
# An icon's ligature ("format_bold") or a table key ("googleMapNotFoundError").
LIGATURE = re.compile(r"^[a-z][A-Za-z0-9_]*$")
WORD = re.compile(r"[A-Za-z]{2,}")


def words(text):
    """Whether a literal reads as words a user sees."""
    text = re.sub(r"\\u[0-9A-Fa-f]{4}|\\.", " ", text)
    text = re.sub(r"<[^>]*(?:>|$)", " ", text)
    if not WORD.search(text) or LIGATURE.match(text):
        return False
    if text.startswith(("qrc:", "http", "image:", "file:", "#", "Qt.", "Theme.")) or "/" in text and " " not in text:
        return False
    return True


def qml_findings(path, keys):
    found = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            code = line.split("//", 1)[0] if "http" not in line else line
            for m in LOOKUP.finditer(code):
                if m.group(0).startswith("L."):
                    keys.add(m.group("key"))
            m = QML_BINDING.search(code.strip())
            if not m or "objectName" in code.split(":", 1)[0]:
                continue
            value = LOOKUP.sub("L_TEXT", m.group(1))
            # Only this binding: the next one on the line starts after ";".
            value = re.split(r";\s*[\w.]+\s*:", value)[0]
            # Comparisons and look-ups by name are not shown.
            value = re.sub(r"""(===?|!==?)\s*(["'])(?:\\.|(?!\2).)*\2""", "", value)
            value = re.sub(r"""(["'])(?:\\.|(?!\1).)*\1\s*(===?|!==?)""", "", value)
            value = re.sub(r"""\[\s*(["'])(?:\\.|(?!\1).)*\1\s*\]""", "", value)
            value = re.sub(r"""\.(?:value|property|arg|replace|split|indexOf|startsWith|endsWith|includes)\([^)]*\)""", "", value)
            for lit in LITERAL.finditer(value):
                if words(lit.group(2)):
                    found.append((number, lit.group(2)))
    return found


def cpp_findings(path, keys):
    found = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            code = line.split("//", 1)[0]
            for m in CPP_LOOKUP.finditer(code):
                keys.add(m.group("key"))
            for m in CPP_SHOWN.finditer(code):
                if words(m.group(1)):
                    found.append((number, m.group(1)))
    return found


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    app = os.path.join(root, "app")
    findings, keys = [], set()
    for folder, _, files in os.walk(app):
        for name in sorted(files):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if name.endswith(".qml"):
                findings += [(rel, n, t) for n, t in qml_findings(path, keys)]
            elif name.endswith((".cpp", ".h")):
                findings += [(rel, n, t) for n, t in cpp_findings(path, keys)]
    status = 0
    for rel, number, text in sorted(findings):
        print(f"{rel}:{number}: shown without the language tables: {text}")
        status = 1
    lang = os.path.join(root, "assets", "lang")
    english = load(os.path.join(lang, "en.json"))
    for name in sorted(os.listdir(lang)):
        if not name.endswith(".json"):
            continue
        table = load(os.path.join(lang, name))
        for key in sorted(keys):
            if key in english and key not in table:
                print(f"assets/lang/{name}: lacks the key {key} ({english[key]})")
                status = 1
    for key in sorted(keys - set(english)):
        print(f"assets/lang/en.json: lacks the key {key}, which a view looks up")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
