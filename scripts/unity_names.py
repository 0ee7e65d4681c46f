#!/usr/bin/env python3
"""Lists the file-local names (anonymous-namespace and static functions,
variables, types; namespace-scope constants) that more than one source of a
target declares in the same or an enclosing namespace. In a unity build such
sources may share one translation unit: a same-name pair is then a
redefinition, or, worse, two overloads where each file had one.

Names in enclosing or unrelated namespaces are not listed: lookup finds a
file's own name first (argument-dependent lookup aside).

usage: unity_names.py FILE...          the sources of one target
       unity_names.py --list LIST...   each LIST a file naming one target's
                                       sources, one a line
Prints the clashes; exits 1 when there are any.

       unity_names.py --batches [BUILD_DIR]
lists, for review, the uses of another source's file-local name within each
unity batch of a configured tree (scripts/unity_check checks the same with the
compiler's own name lookup, slowly).
"""
import re
import sys
from collections import defaultdict

KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype",
            "alignof", "noexcept", "static_assert", "requires", "operator"}


def strip(text):
    """Blanks comments, literals and preprocessor lines, keeping every offset."""
    out = list(text)

    def blank(a, b):
        for k in range(a, min(b, len(out))):
            if out[k] != "\n":
                out[k] = " "

    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == 'R' and i + 1 < n and text[i + 1] == '"' and not (i > 0 and text[i-1] not in "uUL8" and (text[i-1].isalnum() or text[i-1] == '_')):
            j = text.find("(", i + 2)
            delim = text[i + 2:j]
            k = text.find(")" + delim + '"', j)
            j = k + len(delim) + 2
            blank(i + 2, j - 1)
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i-1].isdigit())):
            q = c
            j = i + 1
            while j < n and text[j] != q:
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, j)
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                if text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            blank(i, k)
            i = k
        else:
            i += 1
    return "".join(out)


IDENT = re.compile(r"[A-Za-z_]\w*")


def declared_name(decl):
    """The name a namespace-scope declaration introduces, or None."""
    d = decl.strip()
    if not d:
        return None
    d = re.sub(r"^template\s*<.*?>\s*", "", d, flags=re.S)
    d = re.sub(r"\[\[.*?\]\]", " ", d)
    m = re.match(r"(?:static\s+|inline\s+|constexpr\s+|const\s+)*(struct|class|enum(?:\s+class)?|union)\s+(\w+)", d)
    if m and not re.match(r"(?:static\s+|inline\s+|constexpr\s+|const\s+)*(struct|class|enum(?:\s+class)?|union)\s+\w+\s+(?!final\b)\w+", d):
        return ("type", m.group(2))
    m = re.match(r"using\s+(\w+)\s*=", d)
    if m:
        return ("type", m.group(1))
    if d.startswith(("using ", "namespace ", "extern ", "friend ", "typedef ")):
        if d.startswith("typedef "):
            ids = IDENT.findall(d)
            return ("type", ids[-1]) if ids else None
        return None
    m = re.search(r"operator\s*([^\s(]+|\(\))\s*\(", d)
    if m:
        return ("function", "operator" + m.group(1))
    # first '(' or '=' or '{' at top level
    depth = 0
    for i, c in enumerate(d):
        if c in "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0 and c in "(={[;":
            head = d[:i].rstrip()
            ids = IDENT.findall(head)
            if not ids:
                return None
            name = ids[-1]
            if head.endswith("::" + name) or head.endswith(":: " + name):
                return None  # a qualified definition declares no new name
            if name in KEYWORDS:
                return None
            return ("function" if c == "(" else "variable", name)
    ids = IDENT.findall(d)
    return ("variable", ids[-1]) if ids else None


def scan(path):
    """Yields (namespace, kind, name) for the file-local names of one source."""
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    # stack entries: ("ns", name|None) or ("block", None)
    stack = []
    decl_start = 0
    i, n = 0, len(text)
    results = []

    def scope():
        return all(k in ("ns", "nsmark") for k, _ in stack)

    def local():
        return any(k == "ns" and v is None for k, v in stack)

    def nspath():
        return "::".join(v for k, v in stack if k == "ns" and v)

    while i < n:
        c = text[i]
        if c == "{":
            head = text[decl_start:i]
            m = re.search(r"(?:^|[;}\s])(inline\s+)?namespace\s*([\w:]*)\s*$", head)
            if m and scope():
                names = m.group(2)
                if names:
                    for part in names.split("::"):
                        stack.append(("ns", part))
                    stack.append(("nsmark", len(names.split("::"))))
                else:
                    stack.append(("ns", None))
                    stack.append(("nsmark", 1))
                decl_start = i + 1
                i += 1
                continue
            # a definition body or an initialiser: note the declaration
            if scope():
                record(results, head, local(), nspath(), decl_start)
                # `struct X { ... };` : skip the body
            stack.append(("block", None))
            # skip to the matching brace
            depth = 1
            j = i + 1
            while j < n and depth:
                if text[j] == "{":
                    depth += 1
                elif text[j] == "}":
                    depth -= 1
                j += 1
            stack.pop()
            i = j
            # a declaration continues after a class body or initialiser until ';'
            # (function bodies end the declaration)
            k = i
            while k < n and text[k] in " \t\n":
                k += 1
            if k < n and text[k] in ";," or re.match(r"\s*\w+\s*[;=,]", text[i:i + 80]):
                j2 = text.find(";", i)
                i = j2 + 1 if j2 >= 0 else n
            decl_start = i
            continue
        if c == "}":
            # close a namespace
            if stack and stack[-1][0] == "nsmark":
                count = stack.pop()[1]
                for _ in range(count):
                    stack.pop()
            i += 1
            decl_start = i
            continue
        if c == ";":
            if scope():
                record(results, text[decl_start:i], local(), nspath(), decl_start)
            i += 1
            decl_start = i
            continue
        i += 1
    return results


def record(results, head, in_anon, ns, base):
    d = head.strip()
    if not d:
        return
    is_static = re.match(r"(?:template\s*<.*?>\s*)?(?:\[\[.*?\]\]\s*)?(?:inline\s+|constexpr\s+)*static\b", d, re.S)
    is_const = re.match(r"(?:inline\s+)?(?:static\s+)?(?:constexpr|const)\b", d) and "(" not in d.split("=")[0]
    if not (in_anon or is_static or is_const):
        return
    got = declared_name(d)
    if got:
        m = re.search(r"(?<![\w.:>])" + re.escape(got[1]) + r"(?!\w)", head)
        results.append((ns, got[0], got[1], base + (m.start() if m else 0)))


def main(files):
    where = defaultdict(set)  # (namespace, name) -> {file}
    for f in files:
        for ns, kind, name, offset in scan(f):
            # macro invocations at namespace scope (TEST_F(...) { }) are no names
            if re.fullmatch(r"[A-Z_0-9]{3,}", name):
                continue
            where[(ns, name)].add(f)
    clashes = 0
    for (ns, name), fs in sorted(where.items()):
        if len(fs) < 2:
            continue
        clashes += 1
        print(f"{ns or '(global)'}::{name}")
        for f in sorted(fs):
            print(f"    {f}")
    return 1 if clashes else 0


def batches(build_dir):
    """Lists, for review, where a source of a unity batch names a file-local
    name of a source before it in the batch (mostly a local variable of the
    same name, which hides the other; a call needs a look)."""
    import glob
    for unit in sorted(glob.glob(f"{build_dir}/**/Unity/unity_*.cxx", recursive=True)):
        with open(unit, encoding="utf-8") as f:
            sources = re.findall(r'#include "([^"]+)"', f.read())
        local = {src: {r[2] for r in scan(src)} for src in sources}
        code = {src: strip(open(src, encoding="utf-8", errors="replace").read()) for src in sources}
        for i, earlier in enumerate(sources):
            for later in sources[i + 1:]:
                for name in sorted(local[earlier] - local[later]):
                    if re.fullmatch(r"[A-Z_0-9]{3,}", name):
                        continue
                    uses = len(re.findall(r"(?<![\w.:>])" + re.escape(name) + r"(?!\w)", code[later]))
                    if uses:
                        print(f"{name}: {uses} in {later} (declared in {earlier})")
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and args[0] == "--batches":
        sys.exit(batches(args[1] if len(args) > 1 else "build"))
    if args and args[0] == "--list":
        status = 0
        for listing in args[1:]:
            with open(listing, encoding="utf-8") as f:
                status |= main([line.strip() for line in f if line.strip()])
        sys.exit(status)
    sys.exit(main(args))
