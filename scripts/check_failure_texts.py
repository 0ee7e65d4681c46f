#!/usr/bin/env python3
"""Every write a user starts tells its failure in words.

A write is a request that changes what the site holds: a POST, PUT, PATCH or
DELETE sent by the network layer (app/network), or an upload. A function of
the network layer that sends one, or calls one that does, is a write of its
own; so is any function elsewhere in the app that calls a write without
telling its failure: it hands the failure on to its own callers. A function
tells a failure when it calls one of the words functions of
app/network/app_service/failure_words.h (failureWords, actionFailed, the
"... was not ..." texts and the like; the predicates there, such as
failureStatus, tell nothing).

A write that reaches a function called by nothing in the C++ (a QML-invoked
method, a slot, a route's entry) without any function on the way telling its
failure is silent: a user's action that the site may refuse with nobody
saying so. Each one is named, with the chain of calls down to the request.

Some network functions send a POST to read (a search with its query in the
body); they are named in READS with what they read, and are not writes.

Calls are followed by name: `Class::name(` to that class's function (also
through `using Alias = Class;`), a bare or member call to a function of the
same file, or else to the one function of that name whose header the file
includes. A function stored in a service table (`services.add = &repoAdd;`)
is taken as told by whoever calls the table. Where the words are told beyond
what the calls show (a dialog's result read by the page that opened it, a
tile that shows the reason the upload call gives), the function says so in a
comment `// failure words: <where>`.

What the check sees is that the words are made on the way; that they reach
the screen is for the tests of each action.

Each action's words (a words function given the reason) must also be among
the actions of the test that proves a lost answer (a write that may have been
made) is told as not known, never as "... was not ...".

Exit status 1 names every silent write by file:line.
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_keyboard_paths import blank_strings_and_comments  # noqa: E402

# Network functions that send a POST (or reach a sender that also writes)
# but only read: their answers are shown, nothing on the site changes.
READS = {
    "searchInBottomSheetMethodPost": "a picker's candidates",
    "postAndPick": "a picker's candidates (Insight objects, vLinks)",
    "getOptions": "an Elements Connect field's options",
    "getAttributeEntries": "an Assets attribute's values",
    "getObjectsByAql": "the Assets objects of a query",
    "getNotificationCount": "the count of unread notifications",
    "getNotificationList": "a page of notifications",
    "getTasksList": "the issues of a search",
    "getCloudInitialIssues": "the issues a picker starts with",
    "getJPDIssue": "an idea",
    "getJPDIssueDetails": "an idea's fields",
    "getJPDIssueHistory": "an idea's history",
    "getJPDTicket": "an idea's issue",
    "getIssueInsights": "an idea's insights",
    "getJiraCloudInstanceTenantInfo": "the site's cloud id",
    "getJiraPolarisProjectConfiguration": "a discovery project's views and fields",
    "getPolarisDeliveryData": "the delivery progress of ideas",
    "getPolarisInsightData": "the insights of a view",
    "getPolarisPlays": "a discovery project's plays",
    "getProjectFields": "a discovery project's fields",
    "getJiraProductDiscoveryIssues": "the ideas of a view",
    "getIssues": "a page of a JQL search",
    "getTimeTrackingData": "the time tracking of an issue",
    "checkCustomer": "whether the account signing in is a customer",
}

# The request primitives of ApiService that write whatever they are called with.
WRITE_PRIMITIVES = {"post", "put", "del", "upload", "postRequest", "putRequest", "deleteRequest"}
# Primitives whose method is given: a write when the function names a write method.
METHOD_PRIMITIVES = {"send", "sendTwoSided"}
WRITE_METHOD = re.compile(r'"(?:POST|PUT|PATCH|DELETE)"')
# Words functions of the header that only test or read a failure.
NOT_WORDS = {"isGatewayStatus", "noteRetryAfter", "siteBusyUntil", "responseIn", "failureStatus",
             "isPermissionRefusal", "tellsLostAnswer"}

SCOPE_HEAD = re.compile(r"^\s*(?:template\s*<[^{};]*>\s*)?(?:namespace\b|class\b|struct\b|union\b|enum\b|extern\s+\")")
NAME_BEFORE_PAREN = re.compile(r"((?:~?[A-Za-z_]\w*(?:<[^()]*?>)?::)*~?[A-Za-z_]\w*|operator\s*\S+)\s*$")
# A function stored by its address in a service table (`services.add = &repoAdd;`);
# one handed to a bloc's `on` or a signal's `connect` is where an action starts.
ADDRESS = re.compile(r"=\s*&\s*(?:([A-Za-z_]\w*)\s*::\s*)?([A-Za-z_]\w*)\s*;")
# A function whose failure is told where this check cannot follow names where:
# "// failure words: <where the words are told>".
MARKER = re.compile(r"//\s*failure words:\s*\S")
CALL = re.compile(r"(?:([A-Za-z_]\w*)\s*::\s*)?([A-Za-z_]\w*)\s*(?:<[^();{}]*>)?\s*\(")
KEYWORDS = {"if", "for", "while", "switch", "return", "catch", "sizeof", "co_await", "co_return", "decltype",
            "static_cast", "reinterpret_cast", "const_cast", "dynamic_cast", "alignof", "noexcept", "throw",
            "Q_ASSERT", "qWarning", "qDebug", "qCWarning", "qCDebug", "qCInfo", "qInfo"}


class Function:
    def __init__(self, path, name, line, body, raw, source):
        self.path = path
        self.name = name  # as written: Class::method or method
        self.simple = name.split("::")[-1]
        self.owner = name.split("::")[-2] if "::" in name else None
        self.line = line
        self.body = body  # strings and comments blanked
        self.raw = raw  # comments blanked, strings kept
        self.marked = bool(MARKER.search(source))
        self.calls = []  # (owner or None, simple name, line)
        self.handed = []  # (owner or None, simple name) of functions handed on by their address

    def where(self):
        return f"{self.path}:{self.line}"


def blank_comments(text):
    """The text with comments blanked and string literals kept."""
    blank = blank_strings_and_comments(text)
    out = []
    in_string = False
    quote = None
    for i, c in enumerate(blank):
        if not in_string and c in "\"'" :
            in_string, quote = True, c
            out.append(text[i])
        elif in_string:
            out.append(text[i])
            if c == quote:
                in_string = False
        else:
            out.append(c)
    return "".join(out)


def functions_of(path, text):
    """The function bodies of a C++ source: those at namespace or class level
    (lambdas and local classes belong to the function they are in)."""
    blank = blank_strings_and_comments(text)
    raw = blank_comments(text)
    # `using Service = SomeApiCalls;`: calls through the alias reach the class
    aliases = {m.group(1): m.group(2).split("::")[-1]
               for m in re.finditer(r"\busing\s+([A-Za-z_]\w*)\s*=\s*([\w:]+)\s*;", blank)}
    found = []
    stack = []  # kinds of the open blocks: "scope", "function", "data"
    head_start = 0
    i, n = 0, len(blank)
    while i < n:
        c = blank[i]
        if c == "{":
            if stack and stack[-1] != "scope":
                depth = 1
                j = i + 1
                while j < n and depth:
                    if blank[j] == "{":
                        depth += 1
                    elif blank[j] == "}":
                        depth -= 1
                    j += 1
                i = j
                head_start = i
                continue
            head = blank[head_start:i]
            if SCOPE_HEAD.search(head) or re.search(r"\bnamespace\b", head):
                stack.append("scope")
                i += 1
                head_start = i
                continue
            if "(" not in head or re.search(r"=\s*$", head):
                kind = "data"
            else:
                kind = "function"
            # the block's end
            depth = 1
            j = i + 1
            while j < n and depth:
                if blank[j] == "{":
                    depth += 1
                elif blank[j] == "}":
                    depth -= 1
                j += 1
            if kind == "function":
                paren = head.find("(")
                # a member initializer list: the name is before the first parenthesis anyway
                m = NAME_BEFORE_PAREN.search(head[:paren])
                if m:
                    name = re.sub(r"<[^()]*?>", "", m.group(1))
                    name = re.sub(r"\s+", "", name)
                    line = text.count("\n", 0, head_start + m.start(1)) + 1
                    fn = Function(path, name, line, blank[i:j], raw[i:j], text[i:j])
                    for cm in CALL.finditer(fn.body):
                        owner, simple = cm.group(1), cm.group(2)
                        if simple in KEYWORDS:
                            continue
                        owner = aliases.get(owner, owner)
                        fn.calls.append((owner, simple, text.count("\n", 0, i + cm.start()) + 1))
                    for rm in ADDRESS.finditer(fn.body):
                        fn.handed.append((aliases.get(rm.group(1), rm.group(1)), rm.group(2)))
                    found.append(fn)
            i = j
            head_start = i
            continue
        if c == "}":
            if stack:
                stack.pop()
            i += 1
            head_start = i
            continue
        if c == ";":
            head_start = i + 1
        i += 1
    return found


def words_functions(header_text):
    names = set()
    for m in re.finditer(r"^\s*[\w:<>, ]+?\b([a-z]\w*)\s*\(", blank_strings_and_comments(header_text), re.M):
        names.add(m.group(1))
    return names - NOT_WORDS


def check(root):
    root = pathlib.Path(root)
    app = root / "app"
    header = app / "network" / "app_service" / "failure_words.h"
    words = words_functions(header.read_text(encoding="utf-8"))
    functions = []
    includes = {}
    for path in sorted(app.rglob("*.cpp")) + sorted(app.rglob("*.h")):
        rel = path.relative_to(root).as_posix()
        if rel.startswith("app/network/app_service/"):
            continue  # the request machinery itself
        text = path.read_text(encoding="utf-8", errors="replace")
        includes[rel] = set(re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M))
        # a source sees what its own header includes
        own = rel[:-4] + ".h" if rel.endswith(".cpp") else None
        if own and (root / own).exists():
            includes[rel] |= {own} | set(re.findall(r'^\s*#\s*include\s*"([^"]+)"',
                                                     (root / own).read_text(encoding="utf-8", errors="replace"), re.M))
        functions.extend(functions_of(rel, text))

    def in_network(fn):
        return fn.path.startswith("app/network/")

    by_simple = {}
    for fn in functions:
        by_simple.setdefault(fn.simple, []).append(fn)

    def targets(fn, owner, simple):
        """The functions a call may reach: by class and name when qualified, a
        function of the same file, else the one function of that name."""
        cands = by_simple.get(simple, [])
        if owner:
            exact = [c for c in cands if c.owner == owner]
            if exact:
                return exact
        same_file = [c for c in cands if c.path == fn.path]
        if same_file:
            return same_file
        # another file's function only when this file includes its header
        seen = includes.get(fn.path, set())
        cands = [c for c in cands if re.sub(r"\.cpp$", ".h", c.path) in seen]
        if len(cands) == 1:
            return cands
        return []

    # Helpers that build a failure's words (a file's own "not done" text)
    # tell as the words functions do.
    speakers = set()
    grew = True
    while grew:
        grew = False
        for fn in functions:
            if fn in speakers or in_network(fn):
                continue
            if any(simple in words or any(t in speakers for t in targets(fn, owner, simple))
                   for owner, simple, _ in fn.calls):
                speakers.add(fn)
                grew = True

    def tells(fn):
        return fn in speakers or fn.marked

    # writes: function -> (the call that makes it one, the function called)
    writes = {}
    for fn in functions:
        if fn.simple in READS:
            continue
        for owner, simple, line in fn.calls:
            if owner == "ApiService" and (simple in WRITE_PRIMITIVES or
                                          (simple in METHOD_PRIMITIVES and WRITE_METHOD.search(fn.raw))):
                writes[fn] = (line, f"ApiService::{simple}")
                break

    untold = {fn for fn in writes if not tells(fn)}
    changed = True
    while changed:
        changed = False
        for fn in functions:
            if fn in untold or fn.simple in READS:
                continue
            for owner, simple, line in fn.calls:
                hit = [t for t in targets(fn, owner, simple) if t in untold and t is not fn]
                if hit:
                    writes[fn] = (line, hit[0].name)
                    if not tells(fn):
                        untold.add(fn)
                        changed = True
                    break

    # A function stored in a service table is called through the table;
    # whoever calls it there is taken to tell its failure.
    called = set()
    for fn in functions:
        for owner, simple, _ in fn.calls:
            for t in targets(fn, owner, simple):
                if t is not fn:
                    called.add(t)
        for owner, simple in fn.handed:
            for t in targets(fn, owner, simple):
                if t is not fn:
                    called.add(t)

    problems = []
    for fn in sorted(untold, key=lambda f: (f.path, f.line)):
        if fn in called or in_network(fn):
            continue
        chain = []
        step = fn
        seen = set()
        while step in writes and step not in seen:
            seen.add(step)
            line, callee = writes[step]
            chain.append(f"{step.name} ({step.path}:{line})")
            nxt = [f for f in functions if f.name == callee and f in writes]
            if not nxt:
                chain.append(callee)
                break
            step = nxt[0]
        problems.append(f"{fn.where()}: {fn.name} writes to the site and no failure words tell its refusal: "
                        + " -> ".join(chain))
    return problems


# The test that proves each action's words tell a lost answer as not known.
LOST_ANSWER_TEST = "tests/app/network/app_service/failure_words_test.cpp"
LOST_ANSWER_CASE = "aLostAnswerIsToldAsNotKnownNeverAsNotDone"


def lost_answer_untested(root):
    """The action words of the header (those given a reason) that the lost
    answer's test does not run: a new one could say "... was not ..." for a
    write the site may have made."""
    root = pathlib.Path(root)
    header = blank_strings_and_comments(
        (root / "app" / "network" / "app_service" / "failure_words.h").read_text(encoding="utf-8"))
    actions = re.findall(r"\bQString\s+([a-z]\w*)\s*\(\s*const\s+QString\s*&\s*reason\s*\)", header)
    test = (root / LOST_ANSWER_TEST).read_text(encoding="utf-8")
    start = test.find(LOST_ANSWER_CASE)
    body = test[start:test.find("\nTEST(", start + 1)] if start >= 0 else ""
    return [f"app/network/app_service/failure_words.h: {name} is not among the actions of {LOST_ANSWER_TEST} "
            f"({LOST_ANSWER_CASE}): a lost answer could be told as not done"
            for name in actions if f"&{name}," not in body]


def main(argv):
    root = argv[1] if len(argv) > 1 else str(pathlib.Path(__file__).resolve().parents[1])
    problems = check(root) + lost_answer_untested(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} write(s) or action words that may not tell their failure as it is (see {pathlib.Path(__file__).name})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
