"""The part of JQL a demo site filters by, for demo_state.py.

Understood: project, key (issuekey, id), status, statusCategory, issuetype
(type), priority, labels, assignee, reporter, creator, summary, description,
text and comment, with =, !=, ~, !~, in, not in, is (not) EMPTY/NULL, joined by
AND, OR, NOT and parentheses, and ORDER BY created, updated,
key, priority, status and summary. A clause on anything else holds for every
issue, as does a function other than currentUser() (the signed-in user, on
assignee, reporter and creator), and a query this does not read is answered unfiltered, so a query the
client builds for a screen of its own still gets the seed's answer. What a real
site refuses and this recognises is refused the same way: a key that is no key,
a key no issue has, a project the site does not hold.
"""

import re


class JqlError(Exception):
    """What a site says of a query it refuses: one message per fault, in its words."""

    def __init__(self, *messages):
        super().__init__(*messages)
        self.messages = list(messages)


class Unreadable(Exception):
    pass


TOKEN = re.compile(r'\s*(?:(?P<str>"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\')|(?P<op>!=|!~|>=|<=|=|~|>|<|\(|\)|,)|'
                   r'(?P<word>[^\s()=!~<>,"\']+))')
KEY = re.compile(r"^[A-Za-z][A-Za-z0-9_]*-\d+$")
FIELD_ALIASES = {"issuekey": "key", "type": "issuetype", "id": "key"}
KNOWN = {"project", "key", "status", "statuscategory", "issuetype", "priority", "labels", "assignee", "reporter",
         "creator", "summary", "description", "text", "comment", "created", "updated"}


def tokens(text):
    out = []
    at = 0
    while at < len(text):
        m = TOKEN.match(text, at)
        if not m or m.end() == at:
            if text[at:].strip() == "":
                break
            raise Unreadable(text[at:])
        at = m.end()
        if m.group("str") is not None:
            raw = m.group("str")[1:-1]
            out.append(("str", re.sub(r"\\(.)", r"\1", raw)))
        elif m.group("op") is not None:
            out.append(("op", m.group("op")))
        elif m.group("word") is not None:
            out.append(("word", m.group("word")))
    return out


class Parser:
    def __init__(self, toks):
        self.toks = toks
        self.at = 0

    def peek(self, offset=0):
        i = self.at + offset
        return self.toks[i] if i < len(self.toks) else (None, None)

    def word(self, *names):
        kind, value = self.peek()
        return kind == "word" and value.lower() in names

    def take(self):
        t = self.peek()
        self.at += 1
        return t

    def parse(self):
        expr = None
        if not (self.word("order") and self.peek(1)[1] and self.peek(1)[1].lower() == "by"):
            if self.peek()[0] is not None:
                expr = self.orexpr()
        order = []
        if self.word("order"):
            self.take()
            if not self.word("by"):
                raise Unreadable("order")
            self.take()
            while True:
                kind, field = self.take()
                if kind not in ("word", "str"):
                    raise Unreadable("order field")
                direction = "asc"
                if self.word("asc", "desc"):
                    direction = self.take()[1].lower()
                order.append((field.lower(), direction))
                if self.peek() == ("op", ","):
                    self.take()
                    continue
                break
        if self.peek()[0] is not None:
            raise Unreadable("trailing")
        return expr, order

    def orexpr(self):
        left = self.andexpr()
        while self.word("or") or self.peek() == ("op", "||"):
            self.take()
            right = self.andexpr()
            left = ("or", left, right)
        return left

    def andexpr(self):
        left = self.notexpr()
        while self.word("and"):
            self.take()
            right = self.notexpr()
            left = ("and", left, right)
        return left

    def notexpr(self):
        if self.word("not"):
            self.take()
            return ("not", self.notexpr())
        if self.peek() == ("op", "("):
            self.take()
            inner = self.orexpr()
            if self.take() != ("op", ")"):
                raise Unreadable(")")
            return inner
        return self.clause()

    def value(self):
        kind, value = self.take()
        if kind not in ("word", "str"):
            raise Unreadable("value")
        if kind == "word" and self.peek() == ("op", "("):
            self.take()
            args = []
            while self.peek() != ("op", ")"):
                if self.peek()[0] is None:
                    raise Unreadable("function")
                t = self.take()
                if t != ("op", ","):
                    args.append(t[1])
            self.take()
            return ("fn", value.lower(), args)
        if kind == "word" and value.upper() in ("EMPTY", "NULL"):
            return ("empty",)
        return ("v", value, kind == "str")

    def clause(self):
        kind, field = self.take()
        if kind not in ("word", "str"):
            raise Unreadable("field")
        if self.word("not") and self.peek(1)[1] and self.peek(1)[1].lower() == "in":
            self.take()
            self.take()
            op = "not in"
        elif self.word("in"):
            self.take()
            op = "in"
        elif self.word("is"):
            self.take()
            op = "is"
            if self.word("not"):
                self.take()
                op = "is not"
        elif self.word("was", "changed"):
            raise Unreadable("history")
        else:
            k, op = self.take()
            if k != "op":
                raise Unreadable("operator")
        if op in ("in", "not in"):
            if self.peek() == ("op", "("):
                self.take()
                values = []
                while self.peek() != ("op", ")"):
                    if self.peek()[0] is None:
                        raise Unreadable("list")
                    if self.peek() == ("op", ","):
                        self.take()
                        continue
                    values.append(self.value())
                self.take()
            else:
                values = [self.value()]
        else:
            values = [self.value()]
        name = field.lower()
        return ("clause", FIELD_ALIASES.get(name, name), op, values, field)


def user_names(user):
    if not isinstance(user, dict):
        return set()
    return {str(user.get(m)).lower() for m in ("name", "key", "accountId", "displayName", "emailAddress")
            if user.get(m)}


def names(value):
    if isinstance(value, dict):
        return {str(value.get(m)).lower() for m in ("name", "key", "id", "value") if value.get(m) is not None}
    if value is None:
        return set()
    return {str(value).lower()}


def plain(value):
    if isinstance(value, str):
        return value
    if isinstance(value, dict):
        if value.get("type") == "text":
            return value.get("text", "")
        return " ".join(plain(c) for c in value.get("content", []))
    if isinstance(value, list):
        return " ".join(plain(v) for v in value)
    return ""


class Matcher:
    def __init__(self, me, known, full, seeded, project_known=lambda ref: True):
        self.me = me
        self.known = known
        self.project_known = project_known
        self.full = full
        self.seeded = seeded

    def values_of(self, issue, field):
        f = issue.get("fields", {})
        if field == "key":
            return {str(issue.get("key", "")).lower(), str(issue.get("id", "")).lower()}
        if field == "project":
            return names(f.get("project"))
        if field == "status":
            return names(f.get("status"))
        if field == "statuscategory":
            return names((f.get("status") or {}).get("statusCategory"))
        if field in ("issuetype", "priority"):
            return names(f.get(field))
        if field == "labels":
            return {str(l).lower() for l in f.get("labels") or []}
        if field in ("assignee", "reporter", "creator"):
            return user_names(f.get(field))
        return set()

    def texts(self, issue, field):
        whole = self.full(issue) or issue
        f = dict(whole.get("fields", {}))
        f.update({k: v for k, v in issue.get("fields", {}).items() if v is not None})
        if field == "summary":
            return [plain(f.get("summary"))]
        if field == "description":
            return [plain(f.get("description"))]
        comments = [plain(c.get("body")) for c in (f.get("comment") or {}).get("comments", [])]
        if field == "comment":
            return comments
        return [plain(f.get("summary")), plain(f.get("description")), plain(f.get("environment"))] + comments

    def wanted(self, value, field):
        if value[0] == "fn":
            # currentUser() is the signed-in user; another function is not read here.
            if value[1] == "currentuser" and field in ("assignee", "reporter", "creator"):
                return {str(self.me.get(m)).lower() for m in ("name", "key", "accountId") if self.me.get(m)}
            return None
        if value[0] == "empty":
            return set()
        text = value[1]
        if field == "key" and not KEY.match(text) and not text.isdigit():
            raise JqlError("The issue key '%s' for field '%s' is invalid." % (text, "key"))
        if field == "key" and KEY.match(text) and not self.known(text.upper()):
            raise JqlError("An issue with key '%s' does not exist for field 'key'." % text)
        return {text.lower()}

    def check(self, expr, issue):
        if expr is None:
            return True
        kind = expr[0]
        if kind == "and":
            return self.check(expr[1], issue) and self.check(expr[2], issue)
        if kind == "or":
            return self.check(expr[1], issue) or self.check(expr[2], issue)
        if kind == "not":
            return not self.check(expr[1], issue)
        _, field, op, values, _ = expr
        if field not in KNOWN or field in ("created", "updated"):
            return self.seeded(issue)
        if op in ("~", "!~"):
            if field not in ("summary", "description", "text", "comment"):
                return True
            needle = plain(values[0][1] if values[0][0] == "v" else "").strip().strip("*").lower()
            hit = not needle or any(needle in t.lower() for t in self.texts(issue, field))
            if not hit and needle:
                words = [w for w in re.split(r"\W+", needle) if w]
                hit = bool(words) and all(any(w in t.lower() for t in self.texts(issue, field)) for w in words)
            return hit if op == "~" else not hit
        have = self.values_of(issue, field)
        if op in ("is", "is not"):
            empty = not have
            return empty if op == "is" else not empty
        wanted = set()
        for v in values:
            w = self.wanted(v, field)
            if w is None:
                return self.seeded(issue)
            wanted |= w
        if op in ("=", "in"):
            return bool(have & wanted) or (not wanted and not have)
        if op in ("!=", "not in"):
            return not (have & wanted)
        return True


def sort_key(issue, field):
    f = issue.get("fields", {})
    if field in ("key", "issuekey"):
        m = re.match(r"^(.*)-(\d+)$", issue.get("key", ""))
        return (m.group(1), int(m.group(2))) if m else (issue.get("key", ""), 0)
    if field in ("created", "updated"):
        return normalised_time(f.get(field) or "")
    if field in ("priority", "status"):
        value = f.get(field) or {}
        return str(value.get("id", value.get("name", "")))
    if field == "summary":
        return str(f.get("summary") or "").lower()
    return None


def normalised_time(text):
    m = re.match(r"^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(?:\.\d+)?([+-]\d\d):?(\d\d)$", text)
    if not m:
        return text
    from datetime import datetime, timedelta, timezone
    sign = 1 if m.group(2)[0] == "+" else -1
    offset = timedelta(hours=int(m.group(2)[1:]), minutes=int(m.group(3))) * sign
    moment = datetime.strptime(m.group(1), "%Y-%m-%dT%H:%M:%S").replace(tzinfo=timezone(offset))
    return moment.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")


def validate(expr, matcher):
    """Refuses what a site refuses whatever the issues: a key clause naming no key (or no issue), a project
    clause naming a project the site does not hold. Every fault is named, in the order of the query."""
    faults = []

    def walk(e):
        if e is None:
            return
        if e[0] in ("and", "or"):
            walk(e[1])
            walk(e[2])
        elif e[0] == "not":
            walk(e[1])
        elif e[2] in ("~", "!~", "is", "is not"):
            return
        elif e[1] == "key":
            for value in e[3]:
                try:
                    matcher.wanted(value, "key")
                except JqlError as error:
                    faults.extend(error.messages)
        elif e[1] == "project":
            for value in e[3]:
                if value[0] == "v" and not matcher.project_known(value[1]):
                    faults.append("The value '%s' does not exist for the field '%s'." % (value[1], e[4]))

    walk(expr)
    if faults:
        raise JqlError(*faults)


def filter_and_sort(jql, issues, me, known=lambda key: True, full=lambda issue: None, seeded=lambda issue: True,
                    project_known=lambda ref: True):
    """The issues the query selects, in its order; raises JqlError for what a site refuses. `seeded`
    tells the issues the query's own seed answered with: a clause not read here holds for those only;
    `project_known` whether the site holds a project (by key, id or name)."""
    try:
        expr, order = Parser(tokens(jql)).parse()
    except Unreadable:
        return [i for i in issues if seeded(i)]
    matcher = Matcher(me, known, full, seeded, project_known)
    validate(expr, matcher)
    selected = [i for i in issues if matcher.check(expr, i)]
    for field, direction in reversed(order):
        if sort_key({"fields": {}, "key": ""}, field) is None:
            continue
        selected.sort(key=lambda i, f=field: sort_key(i, f), reverse=direction == "desc")
    return selected


def selects_by_more_than_project(jql):
    """Whether a readable query has a clause read here on something other than the project."""
    try:
        expr, _ = Parser(tokens(jql)).parse()
    except Unreadable:
        return False

    def walk(e):
        if e is None:
            return False
        if e[0] in ("and", "or"):
            return walk(e[1]) or walk(e[2])
        if e[0] == "not":
            return walk(e[1])
        field = e[1]
        return field in KNOWN and field not in ("project", "created", "updated") and not any(
            v[0] == "fn" for v in e[3])
    return walk(expr)
