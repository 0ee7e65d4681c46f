"""The remembered state of a demo site, for fake_jira.py's --state mode.

A demo site's routes carry "seed": true. Such a route is not only a fixed
answer: its body is where the state of the resource it names begins. The state
answers the calls on issues (read, create, edit, delete, transition, assign),
their comments, worklogs, watchers and votes, issue links and the searches, in
REST version 2 (texts in wiki markup) and version 3 (texts as documents) from
one data set, for as long as the process runs; a search answers each issue with
the fields it asks for, as the issue is. A route without "seed" (one a test
puts in front) answers before the state, as before.

The state is kept as changes over the seeds: an issue read back is its seed
body (the route that matched the read, so a read with a query of its own keeps
its own body) with the fields written since, its comments, worklogs, watchers,
votes and links put in, or, for an issue created in this run, a body built
from what the create sent.
"""

import demo_clock
import copy
import html
import json
import re
import sys
import threading
import time
import traceback
from base64 import b64decode
from html.parser import HTMLParser
from urllib.parse import parse_qs, urlsplit

from demo_apps import DemoApps
from demo_favourites import DemoFavourites
from demo_jql import JqlError, filter_and_sort, selects_by_more_than_project
from demo_tempo import DemoTempo
from demo_thumbnails import thumbnail

ISSUE_PATH = re.compile(r"^/rest/api/(2|3|latest)/issue/([^/]+)(?:/(comment|worklog|watchers|votes|transitions|assignee|editmeta)"
                        r"(?:/([^/]+))?)?$")
CREATE_PATH = re.compile(r"^/rest/api/(2|3|latest)/issue$")
REMOTE_LINK_PATH = re.compile(r"^/rest/api/(2|3|latest)/issue/([^/]+)/remotelink/?$")
SEARCH_PATH = re.compile(r"^/rest/api/(2|3|latest)/search(/jql)?$")
USER_SEARCH_PATH = re.compile(r"^/rest/(?:api/(?:2|3|latest)/user/(?:search|assignable/search|viewissue/search|picker)|"
                              r"api/3/users/search|internal/2/user/mention/search|api/1\.0/users/picker)$")
# Pictures of users, projects, issue types and request types the seeds name without serving them.
AVATAR_PATH = re.compile(r"^(?:/secure/(?:useravatar|viewavatar|projectavatar)|/servicedesk/customershim/secure/viewavatar|"
                         r"/rest/api/(?:2|3)/universal_avatar/view/.+|/secure/thumbnail/\d+/[^/]+)$")
USER_PATH = re.compile(r"^/rest/api/(2|3|latest)/user$")
ROLES_PATH = re.compile(r"^/rest/projectconfig/latest/roles/([^/]+)$")
JSU_PATH = re.compile(r"^/rest/jsu/1/workflow/fieldsrequired/transition/([^/]+)/([^/]+)$")
ATTACH_PATH = re.compile(r"^/rest/api/(2|3|latest)/issue/([^/]+)/attachments$")
ATTACHMENT_PATH = re.compile(r"^/rest/api/(2|3|latest)/attachment/(?:(content|thumbnail)/)?([^/]*)$")
ATTACHMENT_FILE_PATH = re.compile(r"^/secure/(?:attachment|thumbnail)/(\d+)/")
BACKLOG_PATH = "/rest/greenhopper/1.0/xboard/plan/backlog/data.json"
SPRINT_PATH = re.compile(r"^/rest/greenhopper/1\.0/sprint/(?:(rank)|([^/]+)(/start)?)$")
EPIC_PATH = re.compile(r"^/rest/greenhopper/1\.0/epics/(?:([^/]+)/add|remove)$")
INSIGHT_FIELDS_PATH = "/rest/graphql/1"
LINK_TYPE_PATH = re.compile(r"^/rest/api/(2|3|latest)/issueLinkType$")
LABELS_SUGGEST_PATH = "/rest/api/1.0/labels/suggest"
RANK_PATH = "/rest/greenhopper/1.0/rank"
LINK_PATH = re.compile(r"^/rest/api/(2|3|latest)/issueLink(?:/([^/]+))?$")
KEY = re.compile(r"^([A-Z][A-Z0-9_]*)-(\d+)$")
QUEUE_COUNTS_PATH = re.compile(r"^/rest/servicedesk/1/(?:([^/]+)/webfragments/sections/.*queues.*|"
                               r"servicedesk/([^/]+)/queues/issue-counts/refresh)$")
CANNED_PATH = re.compile(r"^/rest/servicedesk/canned-responses/1/search/([^/]+)$")
PICKER_PATH = re.compile(r"^/rest/api/(?:2|3|latest)/issue/picker$")
CHANGELOG_PATH = re.compile(r"^/rest/api/(?:2|3|latest)/issue/([^/]+)/changelog(/list)?$")
SPRINT_ISSUES_PATH = re.compile(r"^/rest/agile/1\.0/(?:board/[^/]+/)?sprint/([^/]+)/issue$")
AGILE_SPRINTS_PATH = re.compile(r"^/rest/agile/1\.0/board/([^/]+)/sprint$")
AGILE_SPRINT_PATH = re.compile(r"^/rest/agile/1\.0/sprint/([^/]+)$")

NO_ISSUE = "Issue does not exist or you do not have permission to see it."
DOC_FIELDS = ("description", "environment")

# The fields every issue of a site has, and how a search gives one the issue has no value for.
NO_VALUE = {"attachment": [], "labels": [], "components": [], "fixVersions": [], "versions": [], "issuelinks": [],
            "subtasks": [], "timetracking": {}, "progress": {"progress": 0, "total": 0},
            "aggregateprogress": {"progress": 0, "total": 0}, "workratio": -1}
SYSTEM_FIELDS = ("summary", "status", "issuetype", "project", "priority", "resolution", "resolutiondate",
                 "assignee", "reporter", "creator", "created", "updated", "lastViewed", "duedate", "description",
                 "environment", "labels", "components", "fixVersions", "versions", "attachment", "comment",
                 "worklog", "timetracking", "timeestimate", "timeoriginalestimate", "timespent",
                 "aggregatetimeestimate", "aggregatetimeoriginalestimate", "aggregatetimespent", "progress",
                 "aggregateprogress", "workratio", "watches", "votes", "issuelinks", "subtasks", "security",
                 "statuscategorychangedate")
# Not in a search's answer unless named (a search's default is the navigable fields).
NOT_NAVIGABLE = ("comment", "worklog")
ALL, NAVIGABLE = "*all", "*navigable"


def asked_fields(asked, enhanced):
    """What a search asked for: (the field names in order, or ALL or NAVIGABLE; the fields excluded by
    "-name"; whether the entries carry their keys). Without fields the old searches give the navigable
    fields and Cloud's JQL search the issues' ids only."""
    if isinstance(asked, str):
        asked = asked.split(",")
    items = [str(a).strip() for a in asked or [] if str(a).strip()]
    left_out = {a[1:] for a in items if a.startswith("-")}
    named = [a for a in items if not a.startswith("-")]
    if "*all" in named:
        names = ALL
    elif "*navigable" in named or (not named and (left_out or not enhanced)):
        names = NAVIGABLE
    else:
        names = tuple(a for a in named if a not in ("id", "key", "self", "expand"))
    return names, left_out, not enhanced or names != () or "key" in named


def json_answer(status, value):
    payload = b"" if value is None else json.dumps(value).encode("utf-8")
    return status, {"Content-Type": "application/json;charset=UTF-8"}, payload


def jira_error(status, *messages, errors=None):
    return json_answer(status, {"errorMessages": list(messages), "errors": errors or {}})


def now_text():
    return time.strftime("%Y-%m-%dT%H:%M:%S.000+0000", demo_clock.gmtime())


# Text in wiki markup / plain text <-> an Atlassian document.

WIKI_IMAGE = re.compile(r"!([^\s!|]+)(?:\|([^!\n]*))?!")


def image_attrs(spec):
    """The name=value options of a wiki image (`!url|alt=Team, width=300!`)."""
    out = {}
    for part in (spec or "").split(","):
        name, sep, value = part.partition("=")
        if sep and name.strip():
            out[name.strip()] = value.strip()
    return out


def to_text(node, links=False):
    """A document's text, a line per block; with `links`, a text carrying a link mark as a wiki link
    ("[text|href]"), the form a site renders a document's links from (a callable `links` gives the
    address to write for the mark's)."""
    if isinstance(node, str):
        return node
    if not isinstance(node, dict):
        return ""
    kind = node.get("type")
    if kind == "text":
        text = node.get("text", "")
        href = next((m.get("attrs", {}).get("href") for m in node.get("marks", []) or []
                     if isinstance(m, dict) and m.get("type") == "link"), None)
        if links and isinstance(href, str) and href and not re.search(r"[|\]\[]", text):
            return "[%s|%s]" % (text, links(href) if callable(links) else href)
        return text
    if kind == "hardBreak":
        return "\n"
    if kind == "media":
        attrs = node.get("attrs", {})
        target = attrs.get("url") if attrs.get("type") == "external" else attrs.get("alt") or attrs.get("id")
        return "!%s%s!" % (target, "|alt=" + attrs["alt"] if attrs.get("alt") and target != attrs["alt"] else "") \
            if target else ""
    if kind in ("mention", "emoji", "status", "date", "inlineCard"):
        attrs = node.get("attrs", {})
        return attrs.get("text") or attrs.get("shortName") or attrs.get("url") or ""
    parts = [to_text(child, links) for child in node.get("content", [])]
    if kind in ("doc", "bulletList", "orderedList", "table", "tableRow", "blockquote", "panel",
                "expand", "layoutSection", "layoutColumn"):
        return "\n\n".join(p for p in parts if p is not None) if kind == "doc" else "\n".join(parts)
    if kind == "listItem":
        return "* " + "".join(parts)
    return "".join(parts)


def rendered_doc(doc, user_name=None):
    """A document as the site renders it, its links with it: each link mark's address is kept as the
    document holds it, whatever its kind (javascript:, file:), so the app meets the worst a site sends."""
    kept = []

    def hold(href):
        kept.append(href)
        return "https://link.invalid/%d" % (len(kept) - 1)

    out = rendered(to_text(doc, links=hold), user_name)
    return re.sub(r"https://link\.invalid/(\d+)", lambda m: html.escape(kept[int(m.group(1))]), out)


def comment_restriction(visibility):
    """The restriction a comment's "visibility" sets, as Jira reads it: a group or a role
    (type and value), or None for none: no object, or one whose type is neither (such
    as {"role": "default", "value": "All Users"}) makes the comment visible to all."""
    if isinstance(visibility, dict) and visibility.get("type") in ("group", "role"):
        out = {"type": visibility["type"], "value": visibility.get("value")}
        if "identifier" in visibility:
            out["identifier"] = visibility["identifier"]
        return out
    return None


def is_doc(value):
    return isinstance(value, dict) and value.get("type") == "doc"


# Wiki markup -> the HTML a site renders it to (what a version 2 "renderedBody" or "renderedFields" holds):
# the marks and blocks an editor writes, in the forms a site gives them; anything else is text, escaped.

WIKI_PHRASES = [  # (mark, tag): {*}x{*} anywhere, *x* between words
    ("*", "b"), ("_", "em"), ("+", "ins"), ("-", "del"), ("^", "sup"), ("~", "sub"), ("??", "cite")]
WIKI_LINK = re.compile(r"\[(?:([^|\]]*)\|)?([^|\]]+)\]")
SAFE_URL = re.compile(r"^(?:https?://|mailto:|/)", re.I)
COLOUR = re.compile(r"^(?:#[0-9a-fA-F]{3,8}|[a-zA-Z]+)$")
WIKI_ENTITY = re.compile(r"&(?:#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);")
# The macros a site knows; a line holding only another one is shown as unknown.
WIKI_MACROS = ("code", "noformat", "quote", "panel", "color", "anchor")
WIKI_BLOCK_MID_LINE = re.compile(r"(?<![\\{])\{(?:code(?::[^}\n]*)?|noformat)\}")


def wiki_inline(text, user_name=None):
    """One line (or paragraph) of wiki markup as HTML."""
    stash = []

    def keep(fragment):
        stash.append(fragment)
        return "\x00%d\x00" % (len(stash) - 1)

    def inline(text):
        text = text.replace("\\\\", keep("<br/>"))
        # A backslash makes the character after it text; a character reference stands as written.
        # ("_" is a word character to the pattern, and a mark too.)
        text = re.sub(r"\\([^\w\s]|_)", lambda m: keep(html.escape(m.group(1))), text)
        text = WIKI_ENTITY.sub(lambda m: keep(m.group(0)), text)
        text = re.sub(r"\{\{(.+?)\}\}", lambda m: keep("<tt>%s</tt>" % inline(m.group(1))), text)

        def link(m):
            label, target = m.group(1), m.group(2).strip()
            if target.startswith("~"):
                name = target[1:]
                account = name[len("accountId:"):] if name.startswith("accountId:") else None
                ref = account if account is not None else name
                shown = (user_name(ref) if user_name else None) or ref
                query = "accountId=" + html.escape(account) if account is not None else "name=" + html.escape(name)
                return keep('<a href="/secure/ViewProfile.jspa?%s" class="user-hover" rel="%s">%s</a>' % (
                    query, html.escape(ref), html.escape(shown)))
            if not SAFE_URL.match(target):
                return m.group(0)
            return keep('<a href="%s" class="external-link" rel="nofollow">%s</a>' % (
                html.escape(target), inline(label) if label else html.escape(target)))

        def image(m):
            if not SAFE_URL.match(m.group(1)):
                return m.group(0)
            alt = image_attrs(m.group(2)).get("alt")
            return keep('<span class="image-wrap" style=""><img src="%s"%s style="border: 0px solid black" /></span>' % (
                html.escape(m.group(1)), ' alt="%s"' % html.escape(alt) if alt else ""))

        text = WIKI_IMAGE.sub(image, text)
        text = WIKI_LINK.sub(link, text)
        text = html.escape(text, quote=False)

        def colour(m):
            c = m.group(1).strip()
            inner = m.group(2)
            return '<font color="%s">%s</font>' % (c, inner) if COLOUR.match(c) else inner

        previous = None
        while previous != text:  # colours nest in marks and marks in colours
            previous = text
            text = re.sub(r"\{color:([^}]*)\}(.*?)\{color\}", colour, text, flags=re.S)
            for mark, tag in WIKI_PHRASES:
                m = re.escape(mark)
                text = re.sub(r"\{%s\}(.+?)\{%s\}" % (m, m), r"<%s>\1</%s>" % (tag, tag), text, flags=re.S)
                text = re.sub(r"(?<![\w%s])%s(?=[^\s%s])(.+?)(?<=[^\s%s])%s(?![\w%s])" % (m, m, m, m, m, m),
                              r"<%s>\1</%s>" % (tag, tag), text)
        return text

    text = inline(text)
    for _ in range(len(stash) + 1):  # fragments hold fragments
        if "\x00" not in text:
            break
        text = re.sub(r"\x00(\d+)\x00", lambda m: stash[int(m.group(1))], text)
    return text


def wiki_table_row(line, user_name):
    """One row of a wiki table (`||head||head||` or `|cell|cell|`) as HTML."""
    cells, i, n = [], 0, len(line)
    while i < n:
        header = line.startswith("||", i)
        i += 2 if header else 1
        if i >= n:
            break
        start, brackets = i, 0
        while i < n:
            c = line[i]
            if c == "\\" and i + 1 < n:
                i += 2
                continue
            if c == "[":
                brackets += 1
            elif c == "]" and brackets:
                brackets -= 1
            elif c == "|" and not brackets:
                break
            i += 1
        cell = wiki_inline(line[start:i], user_name)
        cells.append("<th class='confluenceTh'>%s</th>" % cell if header else "<td class='confluenceTd'>%s</td>" % cell)
        if line[i:] in ("|", "||"):
            break
    return "<tr>\n" + "\n".join(cells) + "\n</tr>"


def wiki_panel(params, body):
    """A {panel} with its options (title, borderStyle, borderColor, bgColor, titleBGColor) as HTML."""
    options = {}
    for part in (params or "").split("|"):
        name, sep, value = part.partition("=")
        if sep:
            options[name.strip()] = html.escape(value.strip())
    style = "border-width: %spx;" % (options.get("borderWidth") or "1")
    if options.get("borderStyle"):
        style = "border-style: %s;" % options["borderStyle"] + style
    if options.get("borderColor"):
        style = "border-color: %s;" % options["borderColor"] + style
    out = '<div class="panel" style="%s">' % style
    if options.get("title"):
        header = "border-bottom-width: 1px;"
        if options.get("titleBGColor"):
            header += "background-color: %s;" % options["titleBGColor"]
        out += '<div class="panelHeader" style="%s"><b>%s</b></div>' % (header, options["title"])
    content = ' style="background-color: %s;"' % options["bgColor"] if options.get("bgColor") else ""
    return out + '<div class="panelContent"%s>\n%s\n</div></div>' % (content, body)


def rendered(text, user_name=None):
    """Wiki markup as a site renders it: paragraphs, headings, lists (nested, "-"), quotes, code and
    preformatted blocks, panels, tables, rules, and the inline marks. Reads any text without failing."""
    lines = []
    for line in str(text or "").replace("\r\n", "\n").split("\n"):
        # A code block opened within a line of text starts a block of its own there.
        while True:
            m = WIKI_BLOCK_MID_LINE.search(line, 1)
            if not m or not line[:m.start()].strip() or "{{" in line[:m.start()]:
                break
            lines.append(line[:m.start()])
            line = line[m.start():]
        lines.append(line)
    out = []
    paragraph = []
    lists = []  # the open list tags, outermost first

    def close_paragraph():
        if paragraph:
            out.append("<p>" + "<br/>\n".join(wiki_inline(l, user_name) for l in paragraph) + "</p>")
            paragraph.clear()

    def close_lists(depth=0):
        while len(lists) > depth:
            out.append("</li></%s>" % lists.pop().split(" ")[0])

    i = 0
    while i < len(lines):
        line = lines[i]
        block = re.match(r"^\s*\{(code|noformat|quote|panel)(?::([^}]*))?\}(.*)$", line)
        if block:
            close_paragraph()
            close_lists()
            kind, params, rest = block.group(1), block.group(2), block.group(3)
            body = []
            tail = ""
            end = re.compile(r"\{%s\}" % kind)
            while True:
                m = end.search(rest)
                if m:
                    body.append(rest[:m.start()])
                    tail = rest[m.end():]
                    break
                body.append(rest)
                i += 1
                if i >= len(lines):
                    break
                rest = lines[i]
            content = "\n".join(body).strip("\n")
            if kind == "quote":
                out.append("<blockquote>" + rendered(content, user_name) + "</blockquote>")
            elif kind == "panel":
                out.append(wiki_panel(params, rendered(content, user_name)))
            elif kind == "code":
                language = (params or "java").strip().split("|")[0] or "java"
                out.append('<div class="code panel" style="border-width: 1px;"><div class="codeContent panelContent">'
                           '<pre class="code-%s">%s</pre></div></div>' % (html.escape(language), html.escape(content)))
            else:
                out.append('<div class="preformatted panel" style="border-width: 1px;">'
                           '<div class="preformattedContent panelContent"><pre>%s</pre></div></div>'
                           % html.escape(content))
            if i < len(lines) and tail.strip():
                lines[i] = tail
            else:
                i += 1
            continue
        heading = re.match(r"^\s*h([1-6])\.\s*(.*)$", line)
        quote_line = re.match(r"^\s*bq\.\s+(.*)$", line)
        item = re.match(r"^\s*([*#-]+)\s+(.*)$", line)
        unknown = re.match(r"^\s*\{(\w+)(?::[^}]*)?\}\s*$", line)
        if heading:
            close_paragraph()
            close_lists()
            out.append("<h%s>%s</h%s>" % (heading.group(1), wiki_inline(heading.group(2), user_name), heading.group(1)))
        elif quote_line:
            close_paragraph()
            close_lists()
            out.append("<blockquote><p>%s</p></blockquote>" % wiki_inline(quote_line.group(1), user_name))
        elif item and not (item.group(1).startswith("-") and len(item.group(1)) > 1):
            close_paragraph()
            marks = item.group(1)
            tags = ["ol" if c == "#" else 'ul class="alternate" type="square"' if c == "-" else "ul" for c in marks]
            same = 0
            while same < min(len(lists), len(tags)) and lists[same] == tags[same]:
                same += 1
            if same == len(tags) == len(lists):
                out.append("</li>")
            else:
                close_lists(same)
                if len(lists) == len(tags):
                    out.append("</li>")
                while len(lists) < len(tags):
                    tag = tags[len(lists)]
                    out.append("<%s>" % tag)
                    lists.append(tag)
            out.append("<li>" + wiki_inline(item.group(2), user_name))
        elif not line.strip():
            close_paragraph()
            close_lists()
        elif re.match(r"^\s*----\s*$", line):
            close_paragraph()
            close_lists()
            out.append("<hr />")
        elif line.lstrip().startswith("|"):
            close_paragraph()
            close_lists()
            rows = []
            while i < len(lines) and lines[i].lstrip().startswith("|"):
                rows.append(wiki_table_row(lines[i].strip(), user_name))
                i += 1
            out.append("<div class='table-wrap'>\n<table class='confluenceTable'><tbody>\n%s\n</tbody></table>\n</div>"
                       % "\n".join(rows))
            continue
        elif unknown and unknown.group(1) not in WIKI_MACROS:
            close_paragraph()
            close_lists()
            out.append('<div class="error"><span class="error">Unknown macro: {%s}</span> </div>'
                       % html.escape(unknown.group(1)))
        else:
            close_lists()
            paragraph.append(line)
        i += 1
    close_paragraph()
    close_lists()
    return "\n".join(out)


def to_doc(text):
    """Wiki markup as an Atlassian document: the site's rendering of it, read into the document's nodes
    (paragraphs with hard breaks, headings, lists, quotes, code blocks, panels, rules, tables, mentions,
    and the marks strong, em, underline, strike, code, textColor, link, subsup). A picture alone in its
    block stands as a block of its own."""
    content = DocBuilder.read(rendered(text))
    return {"type": "doc", "version": 1, "content": content or [{"type": "paragraph"}]}


class DocBuilder(HTMLParser):
    """The HTML of rendered() as document nodes."""
    MARKS = {"b": "strong", "strong": "strong", "em": "em", "i": "em", "cite": "em", "ins": "underline",
             "u": "underline", "del": "strike", "s": "strike", "tt": "code", "code": "code"}
    BLOCKS = {"ul": "bulletList", "ol": "orderedList", "li": "listItem", "blockquote": "blockquote",
              "table": "table", "tr": "tableRow", "th": "tableHeader", "td": "tableCell"}

    @classmethod
    def read(cls, markup):
        builder = cls()
        builder.feed(markup)
        builder.close()
        return builder.root["content"]

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = {"type": "doc", "content": []}
        self.stack = [self.root]     # open block nodes
        self.tags = []               # (tag, what it opened: "block", "mark", "skip" or None)
        self.marks = []
        self.pre = False

    def inline_parent(self):
        top = self.stack[-1]
        if top["type"] in ("paragraph", "heading", "codeBlock"):
            return top
        para = {"type": "paragraph", "content": []}
        top.setdefault("content", []).append(para)
        self.stack.append(para)
        self.tags.append((None, "implicit"))
        return para

    def end_inline(self):
        while self.tags and self.tags[-1][1] == "implicit":
            self.tags.pop()
            self.stack.pop()

    def open_block(self, tag, node):
        self.end_inline()
        self.stack[-1].setdefault("content", []).append(node)
        self.stack.append(node)
        self.tags.append((tag, "block"))

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "br":
            self.inline_parent()["content"].append({"type": "hardBreak"})
            return
        if tag == "hr":
            self.end_inline()
            self.stack[-1].setdefault("content", []).append({"type": "rule"})
            return
        if tag == "img":
            if a.get("src"):
                attrs = {"type": "external", "url": a["src"]}
                if a.get("alt"):
                    attrs["alt"] = a["alt"]
                self.inline_parent()["content"].append({"type": "media", "attrs": attrs})
            return
        if tag == "p":
            self.open_block(tag, {"type": "paragraph", "content": []})
        elif re.fullmatch(r"h[1-6]", tag):
            self.open_block(tag, {"type": "heading", "attrs": {"level": int(tag[1])}, "content": []})
        elif tag == "pre":
            language = next((c[5:] for c in classes if c.startswith("code-")), None)
            self.open_block(tag, {"type": "codeBlock", "attrs": {"language": language} if language else {},
                                  "content": []})
            self.pre = True
        elif tag == "div" and "panel" in classes and not {"code", "preformatted"} & set(classes):
            self.open_block(tag, {"type": "panel", "attrs": {"panelType": "info"}, "content": []})
        elif tag == "div" and "panelHeader" in classes:
            self.tags.append((tag, "skip"))
            return
        elif tag in self.BLOCKS:
            self.open_block(tag, {"type": self.BLOCKS[tag], "content": []})
        elif tag in self.MARKS:
            self.marks.append({"type": self.MARKS[tag]})
            self.tags.append((tag, "mark"))
        elif tag == "font" and a.get("color"):
            self.marks.append({"type": "textColor", "attrs": {"color": a["color"]}})
            self.tags.append((tag, "mark"))
        elif tag in ("sup", "sub"):
            self.marks.append({"type": "subsup", "attrs": {"type": tag}})
            self.tags.append((tag, "mark"))
        elif tag == "a" and "user-hover" in classes:
            self.inline_parent()["content"].append({"type": "mention", "attrs": {"id": a.get("rel") or "",
                                                                                 "text": ""}})
            self.tags.append((tag, "mention"))
        elif tag == "a" and a.get("href"):
            self.marks.append({"type": "link", "attrs": {"href": a["href"]}})
            self.tags.append((tag, "mark"))
        else:
            self.tags.append((tag, None))

    def handle_endtag(self, tag):
        if tag in ("br", "hr", "img"):
            return
        # Close up to the matching open tag; tags rendered() does not close are closed with their parent.
        if not any(t == tag for t, _ in self.tags):
            return
        while self.tags:
            t, what = self.tags.pop()
            if what in ("block", "implicit"):
                node = self.stack.pop()
                pictures = [n for n in node.get("content", []) if n.get("type") == "media"]
                if pictures and node["type"] == "paragraph" and len(node["content"]) == 1:
                    # A picture alone in its paragraph: a block of its own.
                    node.clear()
                    node.update({"type": "mediaSingle", "attrs": {"layout": "center"}, "content": pictures})
                elif pictures:
                    node["content"] = [{"type": "text", "text": "!%s%s!" % (
                        n["attrs"]["url"], "|alt=" + n["attrs"]["alt"] if n["attrs"].get("alt") else "")}
                        if n.get("type") == "media" else n for n in node["content"]]
                if node["type"] == "codeBlock":
                    self.pre = False
                if node["type"] in ("listItem", "tableHeader", "tableCell", "blockquote", "panel") \
                        and not node["content"]:
                    node["content"].append({"type": "paragraph", "content": []})
            elif what == "mark":
                self.marks.pop()
            if t == tag:
                break

    def handle_data(self, data):
        if self.tags and self.tags[-1][1] == "skip":
            return
        if not self.pre:
            data = data.replace("\n", "")
        if not data:
            return
        if self.tags and self.tags[-1][1] == "mention":
            mention = self.stack[-1]["content"][-1] if self.stack[-1]["type"] in ("paragraph", "heading") else None
            if mention and mention.get("type") == "mention":
                mention["attrs"]["text"] = "@" + data
            return
        if not self.pre and not data.strip() and self.stack[-1]["type"] not in ("paragraph", "heading"):
            return  # blanks between blocks
        node = {"type": "text", "text": data}
        if self.marks and not self.pre:
            node["marks"] = [dict(m) for m in self.marks]
        self.inline_parent()["content"].append(node)


def in_version(value, version, field=None, seed_value=None):
    """A field's stored value as version `version` of the API gives it."""
    if version == "3":
        if isinstance(value, str) and (field in DOC_FIELDS or is_doc(seed_value)):
            return to_doc(value)
        return value
    if is_doc(value):
        return to_text(value)
    return value


class DemoState:
    def __init__(self, config):
        self.lock = threading.RLock()
        self.shape = config.get("shape", "datacenter")
        self.credentials = config.get("credentials", {})
        self.picture = config.get("placeholderPicture")  # a PNG for the avatars no seed serves
        self.created = {}      # key -> issue body (version 2 form) made by a create
        self.rank_moves = []   # (key, before key, after key) of each board rank, in order
        self.ids = {}          # id -> key, of created issues
        self.deleted = set()
        self.fields = {}       # key -> {field: value as written}
        self.comments = {}     # key -> [comment] once touched
        self.worklogs = {}     # key -> [worklog] once touched
        self.watchers = {}     # key -> [user] once touched
        self.votes = {}        # key -> [user] once touched
        self.links = {}        # key -> [issuelinks entry] added in this run
        self.removed_links = set()
        self.link_index = {}   # link id -> (outward key, inward key, type)
        self.counter = 30000
        self.routes = []
        self.marks = {}        # id(store) -> {key: the seed texts the store's entry was read from}
        self.attachments = {}  # key -> [attachment body] put on the issue in this run
        self.files = {}        # attachment id -> (content type, bytes) of those
        self.thumbnails = {}   # attachment id -> (content type, bytes) of a picture's thumbnail
        self.removed_attachments = set()
        self.profile = {}      # the signed-in user's name and e-mail address as changed in this run
        self.sprints = None    # the backlog's sprints once a sprint was written
        self.tempo = DemoTempo(self)  # the Tempo add-on's worklogs and plans
        self.apps = DemoApps(self)  # the Assets objects and the Product Discovery ideas and views
        self.favourites = DemoFavourites(self)  # the favourite filters and dashboards
        self.histories = {}    # key -> [changelog entry] the run's writes made

    # ----- credentials

    def authorized(self, path, headers):
        """False when a call to Jira's REST API signs in with something that is not a demo credential.

        Only Jira's own API is checked: an add-on with a service of its own (Tempo's, with a token of its
        own) and the pictures are not."""
        if not self.credentials or not path.startswith("/rest/") or path.startswith("/rest/tempo"):
            return True
        value = headers.get("Authorization")
        if value is None:
            return True
        scheme, _, token = value.partition(" ")
        c = self.credentials
        if scheme.lower() == "bearer":
            return token == c.get("personalAccessToken") and self.shape == "datacenter"
        if scheme.lower() == "basic":
            try:
                user, _, secret = b64decode(token).decode("utf-8").partition(":")
            except (ValueError, UnicodeDecodeError):
                return False
            if self.shape == "cloud":
                return user == c.get("email") and secret == c.get("apiToken")
            return user == c.get("user") and secret in (c.get("password"), c.get("personalAccessToken"))
        return False

    # ----- seeds

    def seed_body(self, method, path, query=None, route_matches=None):
        text = self.seed_raw(method, path, query, route_matches)
        return None if text is None else json.loads(text)

    def seed_raw(self, method, path, query=None, route_matches=None):
        """The text of the first seed answering `method` on `path` (without a query of its own unless asked)."""
        for r in self.routes:
            if not r.get("seed") or r.get("method", "GET") not in ("*", method) or r.get("path") != path:
                continue
            if query is None and (r.get("queryMatch") or "query" in r or r.get("bodyMatch")):
                continue
            if query is not None and route_matches and not route_matches(r):
                continue
            body = r.get("body")
            if body is None and "bodyFile" in r:
                try:
                    with open(r["bodyFile"], "r", encoding="utf-8") as f:
                        body = f.read()
                except OSError:
                    continue
            try:
                json.loads(body or "null")
            except ValueError:
                continue
            return body or "null"
        return None

    def fresh(self, store, key, *paths):
        """Whether `store` holds `key` from the seeds as they are now. A test that rewrites a seed route
        sets what the site holds: the part is then read again from the new seed."""
        mark = tuple(self.seed_raw("GET", p) for p in paths)
        marks = self.marks.setdefault(id(store), {})
        if key in store and marks.get(key) == mark:
            return True
        marks[key] = mark
        return False

    def me(self):
        body = self.seed_body("GET", "/rest/api/2/myself") or self.seed_body("GET", "/rest/api/3/myself") or {}
        return dict(body, **self.profile) if self.profile else body

    def search_seed_issues(self):
        for path in ("/rest/api/2/search", "/rest/api/3/search/jql", "/rest/api/3/search"):
            body = self.seed_body("*", path)
            if body:
                return body.get("issues", [])
        return []

    def seed_issue(self, ref, prefer="2"):
        """The seed body of an issue (by key or id), in either version's form, and that version."""
        order = (prefer, "3" if prefer == "2" else "2")
        for version in order:
            body = self.seed_body("GET", "/rest/api/%s/issue/%s" % (version, ref))
            if body:
                return body, version
        for issue in self.search_seed_issues():
            if ref in (issue.get("key"), issue.get("id")):
                return issue, "3" if self.shape == "cloud" else "2"
        return None, None

    def key_of(self, ref):
        if ref in self.created:
            return ref
        if ref in self.ids:
            return self.ids[ref]
        body, _ = self.seed_issue(ref)
        if body and body.get("key"):
            return body["key"]
        return ref if KEY.match(ref) else None

    def exists(self, key):
        return key is not None and key not in self.deleted and (key in self.created or self.seed_issue(key)[0] is not None)

    def issue_body(self, key, version):
        if key in self.created:
            return copy.deepcopy(self.created[key])
        body, seed_version = self.seed_issue(key, version)
        body = copy.deepcopy(body)
        if body and seed_version != version:
            for name, value in body.get("fields", {}).items():
                body["fields"][name] = in_version(value, version, name)
        return body

    def next_id(self):
        self.counter += 1
        return str(self.counter)

    def user(self, ref):
        """A user's body from the seeds, for a name, key or account id the client sent."""
        if not ref:
            return None
        me = self.me()
        if ref in (me.get("name"), me.get("key"), me.get("accountId")):
            return me
        for version in ("2", "3"):
            for r in self.routes:
                if r.get("seed") and r.get("path") == "/rest/api/%s/user" % version:
                    wanted = r.get("queryMatch", {})
                    if ref in wanted.values():
                        return self.seed_body("GET", r["path"], {}, lambda x, w=wanted: x.get("queryMatch") == w)
        found = self.searched_user(ref)
        if found:
            return found
        return {"name": ref, "accountId": ref, "key": ref, "displayName": ref}

    def searched_user(self, ref):
        """The user of that name, key or account id among the site's seeded user searches, as Jira lists it."""
        for r in self.routes:
            path = r.get("path") or ""
            if not r.get("seed") or not re.match(r"^/rest/api/(2|3|latest)/user(/assignable)?/search$", path):
                continue
            body = self.seed_body("GET", path, {}, lambda x, want=r: x is want)
            for u in body if isinstance(body, list) else []:
                if isinstance(u, dict) and ref in (u.get("name"), u.get("key"), u.get("accountId")):
                    return copy.deepcopy(u)
        return None

    def shown_name(self, ref):
        return (self.user(ref) or {}).get("displayName")

    # ----- the reads of an issue's parts, seeded on first use

    def comment_list(self, key):
        if not self.fresh(self.comments, key, "/rest/api/2/issue/%s/comment" % key,
                          "/rest/api/3/issue/%s/comment" % key):
            v2 = self.seed_body("GET", "/rest/api/2/issue/%s/comment" % key)
            v3 = self.seed_body("GET", "/rest/api/3/issue/%s/comment" % key)
            if not v2 and not v3:
                issue = self.issue_body(key, "2") or {}
                v2 = issue.get("fields", {}).get("comment")
            by_id = {}
            order = []
            for version, body in (("2", v2), ("3", v3)):
                for c in (body or {}).get("comments", []):
                    entry = by_id.get(c.get("id"))
                    if entry is None:
                        entry = by_id[c.get("id")] = {"raw": {}}
                        order.append(c.get("id"))
                    entry["raw"][version] = c
                    if version == "2" and isinstance(c.get("body"), str):
                        entry["text"] = c["body"]
                        if c.get("renderedBody"):
                            entry["rendered"] = c["renderedBody"]
                    if is_doc(c.get("body")):
                        entry["doc"] = c["body"]
            for entry in by_id.values():
                if "text" not in entry:
                    entry["text"] = to_text(entry.get("doc", ""))
            self.comments[key] = [by_id[i] for i in order]
        return self.comments[key]

    def comment_out(self, entry, version, expand=""):
        raw = copy.deepcopy(entry["raw"].get(version) or entry["raw"].get("2") or entry["raw"].get("3") or {})
        if version == "3":
            raw["body"] = entry.get("doc") or to_doc(entry["text"])
            raw.pop("renderedBody", None)
        else:
            raw["body"] = entry["text"]
            if "renderedBody" in expand or "renderedBody" in raw or entry.get("rendered"):
                raw["renderedBody"] = entry.get("rendered") or (
                    rendered_doc(entry["doc"], self.shown_name) if entry.get("doc") else
                    rendered(entry["text"], self.shown_name))
        return raw

    def worklog_list(self, key):
        if not self.fresh(self.worklogs, key, "/rest/api/2/issue/%s/worklog" % key):
            body = self.seed_body("GET", "/rest/api/2/issue/%s/worklog" % key)
            if not body:
                issue = self.issue_body(key, "2") or {}
                body = issue.get("fields", {}).get("worklog") or {}
            self.worklogs[key] = copy.deepcopy(body.get("worklogs", []))
        return self.worklogs[key]

    def watcher_list(self, key):
        if not self.fresh(self.watchers, key, "/rest/api/2/issue/%s/watchers" % key,
                          "/rest/api/3/issue/%s/watchers" % key):
            body = None
            for version in ("2", "3"):
                body = body or self.seed_body("GET", "/rest/api/%s/issue/%s/watchers" % (version, key))
            if body:
                self.watchers[key] = copy.deepcopy(body.get("watchers", []))
                if body.get("isWatching") and not any(self.is_me(u) for u in self.watchers[key]):
                    self.watchers[key].append(self.me())
            else:
                issue = self.issue_body(key, "2") or {}
                watches = issue.get("fields", {}).get("watches") or {}
                self.watchers[key] = [self.me()] if watches.get("isWatching") else []
                others = max(0, int(watches.get("watchCount", 0)) - len(self.watchers[key]))
                self.watchers[key] += [{"displayName": "", "name": "", "accountId": ""}] * others
        return self.watchers[key]

    def voter_list(self, key):
        if not self.fresh(self.votes, key, "/rest/api/2/issue/%s/votes" % key, "/rest/api/3/issue/%s/votes" % key):
            body = None
            for version in ("2", "3"):
                body = body or self.seed_body("GET", "/rest/api/%s/issue/%s/votes" % (version, key))
            if not body:
                issue = self.issue_body(key, "2") or {}
                body = issue.get("fields", {}).get("votes") or {}
            voters = copy.deepcopy(body.get("voters", []))
            if body.get("hasVoted") and not any(self.is_me(u) for u in voters):
                voters.append(self.me())
            while len(voters) < int(body.get("votes", 0) or 0):
                voters.append({"displayName": "", "name": "", "accountId": ""})
            self.votes[key] = voters
        return self.votes[key]

    def is_me(self, user):
        me = self.me()
        if not isinstance(user, dict):
            return False
        for member in ("accountId", "name", "key"):
            if user.get(member) and user.get(member) == me.get(member):
                return True
        return False

    # ----- an issue as the state has it

    def patched(self, key, body, version, site):
        body = copy.deepcopy(body)
        fields = body.setdefault("fields", {})
        if isinstance(body.get("renderedFields"), dict):
            # A seed holding a text as a document renders that document: the two cannot differ.
            for name in DOC_FIELDS:
                if is_doc(fields.get(name)):
                    body["renderedFields"][name] = rendered_doc(fields[name], self.shown_name)
        if version == "2":
            # Version 2 gives a document field as its wiki text, whatever form the seed holds it in.
            for name in DOC_FIELDS:
                if is_doc(fields.get(name)):
                    fields[name] = to_text(fields[name])
        for name, value in self.fields.get(key, {}).items():
            seed_value = fields.get(name)
            fields[name] = in_version(value, version, name, seed_value)
            if isinstance(body.get("renderedFields"), dict) and (name in body["renderedFields"] or name in DOC_FIELDS):
                text = in_version(value, "2", name)
                body["renderedFields"][name] = rendered(text, self.shown_name) if isinstance(text, str) else text
        if key in self.comments and "comment" in fields:
            listed = [self.comment_out(c, version) for c in self.comments[key]]
            fields["comment"] = dict(fields.get("comment") or {}, comments=listed, total=len(listed),
                                     maxResults=max(len(listed), 50), startAt=0)
            if isinstance(body.get("renderedFields"), dict) and "comment" in body["renderedFields"]:
                body["renderedFields"]["comment"] = dict(
                    body["renderedFields"]["comment"] or {},
                    comments=[dict(self.comment_out(c, "2"),
                                   body=rendered_doc(c["doc"], self.shown_name) if c.get("doc") else
                                   rendered(c["text"], self.shown_name))
                              for c in self.comments[key]])
        if key in self.worklogs and "worklog" in fields:
            fields["worklog"] = dict(fields.get("worklog") or {},
                                     worklogs=[self.worklog_out(w, version) for w in self.worklogs[key]],
                                     total=len(self.worklogs[key]), maxResults=max(20, len(self.worklogs[key])),
                                     startAt=0)
        if key in self.worklogs and isinstance(fields.get("timetracking"), dict):
            spent = sum(int(w.get("timeSpentSeconds", 0)) for w in self.worklogs[key])
            fields["timetracking"]["timeSpentSeconds"] = spent
            fields["timetracking"]["timeSpent"] = duration_text(spent)
        tracking = fields.get("timetracking")
        if isinstance(tracking, dict) and key in self.fields and "timetracking" in self.fields[key]:
            # Estimates as written ("2h") come back with their seconds, the remaining one the original until
            # one is given, as a site keeps them.
            if tracking.get("originalEstimate") and not tracking.get("remainingEstimate"):
                tracking["remainingEstimate"] = tracking["originalEstimate"]
            for text in ("originalEstimate", "remainingEstimate"):
                if tracking.get(text):
                    tracking[text + "Seconds"] = worklog_seconds({"timeSpent": tracking[text]}) or 0
        # A field the run wrote is named and described as the site names it (expand=names,schema).
        if self.fields.get(key) and (isinstance(body.get("names"), dict) or isinstance(body.get("schema"), dict)):
            meta = self.field_meta(key)
            for name in self.fields[key]:
                if name in meta:
                    if isinstance(body.get("names"), dict):
                        body["names"].setdefault(name, meta[name][0])
                    if isinstance(body.get("schema"), dict):
                        body["schema"].setdefault(name, meta[name][1])
        # Who watches and who voted is what the issue's watcher and voter lists say, read or written.
        if "watches" in fields and self.exists(key):
            self.watcher_list(key)
        if "votes" in fields and self.exists(key):
            self.voter_list(key)
        if key in self.watchers:
            watches = fields.get("watches") if isinstance(fields.get("watches"), dict) else {}
            fields["watches"] = dict(watches, watchCount=len(self.watchers[key]),
                                     isWatching=any(self.is_me(u) for u in self.watchers[key]))
        if key in self.votes:
            votes = fields.get("votes") if isinstance(fields.get("votes"), dict) else {}
            fields["votes"] = dict(votes, votes=len(self.votes[key]),
                                   hasVoted=any(self.is_me(u) for u in self.votes[key]))
        if "attachment" in fields or key in self.attachments:
            kept = [a for a in fields.get("attachment") or [] if str(a.get("id")) not in self.removed_attachments]
            kept += [a for a in self.attachments.get(key, []) if str(a.get("id")) not in self.removed_attachments]
            fields["attachment"] = kept
        if "issuelinks" in fields or key in self.links:
            kept = [l for l in fields.get("issuelinks") or [] if str(l.get("id")) not in self.removed_links]
            kept += [l for l in self.links.get(key, []) if str(l.get("id")) not in self.removed_links]
            fields["issuelinks"] = [self.with_current_target(l, site) for l in kept if self.link_target_alive(l)]
        return body

    def with_current_target(self, link, site):
        """A link whose other issue reads as that issue is now (its summary and status), as on Jira."""
        busy = self.__dict__.setdefault("_briefing", set())
        link = dict(link)
        for side in ("inwardIssue", "outwardIssue"):
            other = link.get(side)
            key = other.get("key") if isinstance(other, dict) else None
            if not key or key in busy or not self.exists(key):
                continue
            busy.add(key)
            try:
                link[side] = self.link_brief(key, site)
            finally:
                busy.discard(key)
        return link

    def link_target_alive(self, link):
        other = (link.get("inwardIssue") or link.get("outwardIssue") or {}).get("key")
        return other not in self.deleted

    def issue_answer(self, key, version, site, route_body=None):
        if not self.exists(key):
            return None
        body = route_body if route_body is not None and key not in self.created else self.issue_body(key, version)
        return self.patched(key, body, version, site)

    # ----- writes

    def project_of(self, fields):
        project = fields.get("project") or {}
        key = project.get("key")
        if key:
            return key
        for version in ("2", "3"):
            body = self.seed_body("GET", "/rest/api/%s/project/%s" % (version, project.get("id")))
            if body and body.get("key"):
                return body["key"]
        return None

    def taken(self, key):
        if key in self.created:
            return True
        return any(r.get("seed") and r.get("method", "GET") == "GET" and not r.get("queryMatch")
                   and re.match(r"^/rest/api/(2|3)/issue/%s$" % re.escape(key), r.get("path", ""))
                   for r in self.routes)

    def seed_texts(self):
        """The paths and body texts of every seed route (the files read once)."""
        cache = self.__dict__.setdefault("_seed_files", {})
        for r in self.routes:
            if not r.get("seed"):
                continue
            yield r.get("path", "")
            if r.get("body") is not None:
                yield r["body"] if isinstance(r["body"], str) else json.dumps(r["body"])
            elif "bodyFile" in r:
                if r["bodyFile"] not in cache:
                    try:
                        with open(r["bodyFile"], "r", encoding="utf-8", errors="replace") as f:
                            cache[r["bodyFile"]] = f.read()
                    except OSError:
                        cache[r["bodyFile"]] = ""
                yield cache[r["bodyFile"]]

    def next_key(self, project):
        # Above every key of the project a seed names anywhere (a search, a board, a sprint, an issue's
        # route), so that a created issue never takes the key of one the site already shows.
        highest = 0
        named = re.compile(r"(?<![A-Za-z0-9_])%s-(\d+)(?!\d)" % re.escape(project))
        for text in self.seed_texts():
            for number in named.findall(text):
                highest = max(highest, int(number))
        for issue in list(self.created.values()):
            m = KEY.match(issue.get("key", ""))
            if m and m.group(1) == project:
                highest = max(highest, int(m.group(2)))
        number = highest + 1
        while self.taken("%s-%d" % (project, number)):
            number += 1
        return "%s-%d" % (project, number)

    def issue_type(self, project, wanted):
        wanted_id = (wanted or {}).get("id")
        wanted_name = (wanted or {}).get("name")
        for version in ("2", "3"):
            for pid in (project,):
                body = self.seed_body("GET", "/rest/api/%s/project/%s" % (version, pid)) or {}
                for t in body.get("issueTypes", []):
                    if t.get("id") == wanted_id or (wanted_name and t.get("name") == wanted_name):
                        return t
        for issue in self.search_seed_issues():
            t = issue.get("fields", {}).get("issuetype") or {}
            if t.get("id") == wanted_id or (wanted_name and t.get("name") == wanted_name):
                return t
        return wanted or {}

    def create(self, version, sent, site, matched=None):
        fields = sent.get("fields") or {}
        project = self.project_of(fields)
        if not project or not self.seed_body("GET", "/rest/api/2/project/%s" % project) and \
                not self.seed_body("GET", "/rest/api/3/project/%s" % project):
            # A project the seeds do not describe (one of an add-on's own) keeps its recorded answer.
            if matched is not None:
                return None
            return jira_error(400, errors={"project": "valid project is required"})
        if not str(fields.get("summary", "")).strip():
            return jira_error(400, errors={"summary": "You must specify a summary of the issue."})
        key = self.next_key(project)
        issue_id = self.next_id()
        # Another issue of the project lends what every issue of it has: the project as a whole, the
        # field names and schema the issue page reads.
        listed = next((i for i in self.search_seed_issues() if i.get("key", "").startswith(project + "-")), None)
        template = (self.seed_issue(listed["key"], "2")[0] if listed else None) or listed or {}
        base = template.get("fields", {})
        me = self.me()
        stamp = now_text()
        body_fields = {
            "summary": fields["summary"],
            "issuetype": self.issue_type(project, fields.get("issuetype")),
            "project": copy.deepcopy(base.get("project")) or {"key": project},
            "status": copy.deepcopy(self.first_status(project, base)),
            "priority": copy.deepcopy(base.get("priority")),
            "reporter": me,
            "creator": me,
            "assignee": None,
            "labels": [],
            "created": stamp,
            "updated": stamp,
            "description": None,
            "comment": {"comments": [], "total": 0, "maxResults": 50, "startAt": 0},
            "worklog": {"worklogs": [], "total": 0, "maxResults": 20, "startAt": 0},
            "watches": {"watchCount": 0, "isWatching": False},
            "votes": {"votes": 0, "hasVoted": False},
            "issuelinks": [],
            "attachment": [],
            "subtasks": [],
        }
        body = {"id": issue_id, "key": key, "self": "%s/rest/api/2/issue/%s" % (site, issue_id), "fields": body_fields}
        for member in ("expand", "names", "schema"):
            if member in template:
                body[member] = copy.deepcopy(template[member])
        if isinstance(template.get("renderedFields"), dict):
            body["renderedFields"] = {"description": None, "comment": {"comments": [], "total": 0, "maxResults": 50,
                                                                       "startAt": 0}}
        if isinstance(base.get("timetracking"), dict):
            body_fields["timetracking"] = {}
        self.created[key] = body
        self.ids[issue_id] = key
        self.apply_fields(key, version, sent, initial=True)
        return json_answer(201, {"id": issue_id, "key": key, "self": "%s/rest/api/%s/issue/%s" % (site, version, issue_id)})

    def first_status(self, project, base):
        for version in ("2", "3"):
            body = self.seed_body("GET", "/rest/api/%s/project/%s/statuses" % (version, project))
            for kind in body or []:
                for status in kind.get("statuses", []):
                    if (status.get("statusCategory") or {}).get("key") == "new":
                        return status
        return base.get("status") or {"name": "To Do", "statusCategory": {"key": "new", "name": "To Do"}}

    def route_json(self, route):
        body = route.get("body")
        if body is None and "bodyFile" in route:
            try:
                with open(route["bodyFile"], "r", encoding="utf-8") as f:
                    body = f.read()
            except OSError:
                return None
        try:
            return json.loads(body or "null")
        except ValueError:
            return None

    def allowed_values(self, key):
        """field -> the values the site offers for it on `key`: from the issue's edit metadata, then the create
        metadata of its project, then any create metadata, the transition screens, then the edit metadata
        every issue has."""
        found = {}

        def collect(body):
            for field, node in field_nodes(body):
                if isinstance(node.get("allowedValues"), list):
                    found.setdefault(field, node["allowedValues"])

        fields = (self.issue_answer(key, "2", "") or {}).get("fields", {})
        project = fields.get("project") or {}
        refs = {str(project.get("key", "")), str(project.get("id", ""))} - {""}
        metas = self.metadata_routes()
        own = [r for r in metas if r["path"].endswith("/issue/%s/editmeta" % key)]
        of_project = [r for r in metas if "/createmeta" in r["path"] and (
            set(r["path"].split("/")) & refs or refs & set(str(v) for v in (r.get("queryMatch") or {}).values()))]
        for r in own + of_project + [r for r in metas if "/createmeta" in r["path"]] + \
                [r for r in metas if r["path"].endswith("/transitions")]:
            collect(self.route_json(r))
        generated = self.call_editmeta("GET", key, "2", None, {}, {}, None, "")
        if generated:
            collect(json.loads(generated[2]))
        return found

    def field_meta(self, key):
        """field -> (name, schema) as the site's create, edit and transition metadata describe it."""
        found = {}
        for r in self.metadata_routes():
            for field, node in field_nodes(self.route_json(r)):
                if isinstance(node.get("name"), str):
                    found.setdefault(field, (node["name"], node["schema"]))
        return found

    def metadata_routes(self):
        """The seeds of the site's create, edit and transition metadata."""
        return [r for r in self.routes if r.get("seed") and r.get("method", "GET") in ("GET", "*") and
                ("/createmeta" in r.get("path", "") or r.get("path", "").endswith(("/editmeta", "/transitions")))]

    @staticmethod
    def resolved(value, allowed):
        """`value` as the site stores it: the allowed value it names (by id, else name or value), or as sent."""
        if isinstance(value, list):
            return [DemoState.resolved(v, allowed) for v in value]
        if not isinstance(value, dict):
            return value
        match = None
        if value.get("id") is not None:
            match = next((a for a in allowed if isinstance(a, dict) and str(a.get("id")) == str(value["id"])), None)
        for member in ("name", "value"):
            if match is None and value.get(member) is not None:
                match = next((a for a in allowed if isinstance(a, dict) and a.get(member) == value[member]), None)
        if match is None:
            return value
        out = {k: copy.deepcopy(v) for k, v in match.items() if k != "children"}
        if isinstance(value.get("child"), dict):
            out["child"] = DemoState.resolved(value["child"], match.get("children") or [])
        return out

    def apply_fields(self, key, version, sent, initial=False):
        changes = self.fields.setdefault(key, {})
        current = (self.issue_answer(key, "2", "") or {}).get("fields", {})
        written = set((sent.get("fields") or {}).keys()) | set((sent.get("update") or {}).keys())
        allowed = self.allowed_values(key) if written - {"summary", "description", "labels", "comment",
                                                          "assignee", "reporter", "environment", "duedate"} else {}
        for name, value in (sent.get("fields") or {}).items():
            if name in ("project", "issuetype") and initial:
                continue
            if name in ("assignee", "reporter") and isinstance(value, dict):
                value = self.user(value.get("accountId") or value.get("name") or value.get("key")) \
                    if any(value.get(m) for m in ("accountId", "name", "key")) else None
            elif name in allowed:
                value = self.resolved(value, allowed[name])
            elif name == "issuetype" and isinstance(value, dict):
                value = self.issue_type((current.get("project") or {}).get("key"), value)
            changes[name] = value
        for name, operations in (sent.get("update") or {}).items():
            value = copy.deepcopy(changes.get(name, current.get(name)))
            for op in operations or []:
                for verb, operand in op.items():
                    if verb == "set":
                        value = operand
                    elif verb == "add":
                        value = (value if isinstance(value, list) else []) + [operand]
                    elif verb == "remove":
                        value = [v for v in (value or []) if v != operand and not (
                            isinstance(v, dict) and isinstance(operand, dict) and
                            any(operand.get(m) and operand.get(m) == v.get(m) for m in ("id", "name", "key")))]
            if name == "comment":
                continue
            changes[name] = self.resolved(value, allowed[name]) if name in allowed else value
        if not initial:
            changes["updated"] = now_text()
        for op in (sent.get("update") or {}).get("comment", []):
            if "add" in op:
                self.add_comment(key, version, op["add"])

    def add_comment(self, key, version, sent, recorded=None):
        body = sent.get("body", "")
        entry = {"raw": {}, "text": to_text(body) if is_doc(body) else str(body)}
        if is_doc(body):
            entry["doc"] = body
        me = self.me()
        stamp = now_text()
        # The recorded answer of the add names the comment's id, while no comment has it.
        cid = str((recorded or {}).get("id") or "")
        if not cid or any(str(c["raw"].get("2", c["raw"].get("3", {})).get("id")) == cid
                          for c in self.comment_list(key)):
            cid = self.next_id()
        base = {"id": cid, "author": me, "updateAuthor": me, "created": stamp, "updated": stamp}
        for member in ("properties", "jsdPublic"):
            if member in sent:
                base[member] = sent[member]
        restriction = comment_restriction(sent.get("visibility"))
        if restriction:
            base["visibility"] = restriction
        entry["raw"] = {"2": dict(base), "3": dict(base)}
        self.comment_list(key).append(entry)
        return entry

    def transition(self, key, sent):
        wanted = str((sent.get("transition") or {}).get("id", ""))
        for version in ("2", "3"):
            for ref in [key] + [i for i, k in self.ids.items() if k == key]:
                body = self.seed_body("GET", "/rest/api/%s/issue/%s/transitions" % (version, ref))
                for t in (body or {}).get("transitions", []):
                    if str(t.get("id")) == wanted and t.get("to"):
                        self.fields.setdefault(key, {})["status"] = t["to"]
                        self.fields[key]["updated"] = now_text()
                        return True
        for t in (self.any_transitions() or {}).get("transitions", []):
            if str(t.get("id")) == wanted and t.get("to"):
                self.fields.setdefault(key, {})["status"] = t["to"]
                return True
        return False

    # ----- the dispatcher

    def respond(self, method, path, query, body, headers, routes, matched, route_body, site):
        """answer()'s answer, with what the server needs around it: a write to an issue adds the change it
        made to the issue's history, and a fault of the state answers as a site's own fault does (500 and
        Jira's error body), so no call loses its connection."""
        with self.lock:
            self.routes = routes
            try:
                watched = self.history_before(method, path)
                out = self.answer(method, path, query, body, headers, routes, matched, route_body, site)
                self.history_after(watched, out)
                return out
            except Exception as e:  # a fault of the demo, answered rather than dropped
                traceback.print_exc(file=sys.stderr)
                return jira_error(500, "The demo site failed on %s %s: %s" % (method, path, e))

    def answer(self, method, path, query, body, headers, routes, matched, route_body, site):
        """The state's answer (status, headers, payload) or None when the state does not hold that call."""
        with self.lock:
            self.routes = routes
            try:
                sent = json.loads(body.decode("utf-8")) if body else {}
            except (UnicodeDecodeError, ValueError):
                sent = {}
            params = {k: v[-1] for k, v in parse_qs(query, keep_blank_values=True).items()}
            answer = self.tempo.answer(method, path, params, sent, matched, site)
            if answer is None:
                answer = self.apps.answer(method, path, sent, params, body, headers, matched, route_body, site)
            if answer is None:
                answer = self.favourites.answer(method, path, sent, matched, route_body, site)
            if answer is not None:
                return answer
            m = CREATE_PATH.match(path)
            if m and method == "POST":
                return self.create(version_of(m.group(1)), sent if isinstance(sent, dict) else {}, site, matched)
            m = SEARCH_PATH.match(path)
            if m:
                asked = [v for part in parse_qs(query, keep_blank_values=True).get("fields", []) for v in part.split(",")] \
                    if method == "GET" else sent.get("fields") if isinstance(sent, dict) else None
                return self.search(version_of(m.group(1)), method, params, sent, route_body, site,
                                   asked_fields(asked, bool(m.group(2))))
            m = LINK_PATH.match(path)
            if m:
                return self.issue_link(method, m.group(2), sent, site)
            if matched is None and method == "GET" and USER_SEARCH_PATH.match(path):
                return self.user_search(path, params)
            if matched is None and method == "GET" and LINK_TYPE_PATH.match(path):
                return json_answer(200, {"issueLinkTypes": self.link_types()})
            if matched is None and method == "GET" and path == "/secure/QuickCreateIssue!default.jspa":
                return self.quick_create()
            uploaded = self.uploaded_answer(method, path)
            if uploaded is not None:
                return uploaded
            if matched is None and method == "GET" and AVATAR_PATH.match(path) and self.picture:
                with open(self.picture, "rb") as f:
                    return 200, {"Content-Type": "image/png"}, f.read()
            if matched is None and method == "GET" and USER_PATH.match(path):
                return self.user_read(params)
            if method == "PUT" and path == RANK_PATH:
                return self.rank(sent if isinstance(sent, dict) else {})
            if method == "GET" and path == LABELS_SUGGEST_PATH:
                return self.labels_suggest(params.get("query", ""), route_body)
            m = ROLES_PATH.match(path)
            if matched is None and method == "GET" and m:
                return self.project_roles(m.group(1))
            m = JSU_PATH.match(path)
            if matched is None and method == "GET" and m:
                # The required-fields check of the workflow add-on: no field is required on the demo's
                # transitions beyond what their screens ask.
                if not self.exists(self.key_of(m.group(1))):
                    return jira_error(404, NO_ISSUE)
                return json_answer(200, [])
            if matched is None and method == "GET" and path == "/secure/QuickEditIssue!default.jspa":
                return self.quick_edit(params.get("issueId", ""), site)
            if matched is None and method == "POST" and path.endswith("/orn/viewissuefields"):
                return self.view_fields(params.get("issueKey", ""), site)
            if matched is None and method == "POST" and path.endswith("/orn/notificationlist"):
                return self.notifications(site)
            m = ATTACH_PATH.match(path)
            if m and method == "POST":
                return self.attach(self.key_of(m.group(2)), body, headers, matched, route_body, site)
            m = ATTACHMENT_PATH.match(path)
            if m:
                return self.attachment_call(method, m.group(2), m.group(3), matched)
            if method == "GET" and isinstance(route_body, dict) and path.endswith(
                    ("/xboard/work/allData.json", "/xboard/plan/backlog/data.json")):
                # The backlog's sprints as the run changed them, its cards and the board's as the issues are.
                if path == BACKLOG_PATH and self.sprints is not None:
                    route_body = dict(route_body, sprints=copy.deepcopy(self.sprints))
                if isinstance(route_body.get("sprintsData"), dict) and self.sprints_now() is not None:
                    # The board's sprints are the backlog's active ones.
                    data = dict(route_body["sprintsData"])
                    data["sprints"] = [{"id": x.get("id"), "name": x.get("name"), "state": x.get("state")}
                                       for x in self.sprints_now() if str(x.get("state")).upper() == "ACTIVE"]
                    route_body = dict(route_body, sprintsData=data)
                answer = self.board_read(route_body, site)
                if answer is not None:
                    return answer
                if path == BACKLOG_PATH and self.sprints is not None:
                    return json_answer(200, route_body)
            if method == "GET":
                # The agile API's sprints and their issues are the backlog's, as the run changed them.
                m = AGILE_SPRINTS_PATH.match(path)
                answer = self.agile_sprints(m.group(1), params, route_body, site) if m else None
                m = AGILE_SPRINT_PATH.match(path)
                if m and answer is None:
                    answer = self.agile_sprint(m.group(1), route_body, site)
                m = SPRINT_ISSUES_PATH.match(path)
                if m and answer is None:
                    answer = self.agile_sprint_issues(m.group(1), params, matched, route_body, site)
                if answer is not None:
                    return answer
            m = SPRINT_PATH.match(path)
            if m and (matched is None or 200 <= int(matched.get("status", 200)) < 300):
                answer = self.sprint_call(method, m.group(1), m.group(2), m.group(3), sent, matched)
                if answer is not None:
                    return answer
            m = EPIC_PATH.match(path)
            if m and method == "PUT":
                return self.epic_children(m.group(1), sent)
            if path == INSIGHT_FIELDS_PATH and method == "POST" and self.shape == "cloud":
                return self.insight_fields(sent, site)
            if path == "/rest/api/2/myself" and method == "PUT" and self.shape == "datacenter":
                return self.update_profile(sent)
            if path == "/rest/api/2/myself" and method == "GET" and self.profile and route_body is not None:
                return json_answer(200, dict(route_body, **self.profile))
            if path == "/rest/api/2/myself/password" and method == "PUT" and self.shape == "datacenter":
                return self.change_password(sent)
            m = QUEUE_COUNTS_PATH.match(path)
            if m and method == "POST" and route_body is not None:
                answer = self.queue_counts(m.group(1) or m.group(2), route_body, site)
                if answer is not None:
                    return answer
            if CANNED_PATH.match(path) and method == "GET" and isinstance(route_body, dict):
                return self.canned_responses(params, route_body)
            if PICKER_PATH.match(path) and method == "GET":
                return self.issue_picker(params, route_body, site)
            m = CHANGELOG_PATH.match(path)
            if m and self.shape == "cloud":
                return self.changelog_call(method, m.group(1), m.group(2), params, sent, site)
            answer = self.remote_link_call(method, path, sent, site)
            if answer is not None:
                return answer
            m = ISSUE_PATH.match(path)
            if not m:
                return None
            version, ref, part, part_id = version_of(m.group(1)), m.group(2), m.group(3), m.group(4)
            if ref in ("picker", "createmeta", "bulk", "properties"):
                return None
            key = self.key_of(ref)
            if key in self.deleted:
                return jira_error(404, NO_ISSUE)
            if not self.exists(key):
                # A seed only a query of its own reaches (a body for one screen) answers as written.
                return None if matched is not None else jira_error(404, NO_ISSUE)
            if part is None:
                return self.with_changelog(key, self.issue_call(method, key, version, sent, route_body, site),
                                           method, params)
            handler = getattr(self, "call_" + part)
            return handler(method, key, version, part_id, sent, params, route_body, site)

    def remote_link_call(self, method, path, sent, site):
        """An issue's web links: POST adds one (the next id from 10000), GET lists them, in the order added."""
        m = REMOTE_LINK_PATH.match(path)
        if not m:
            return None
        version, key = m.group(1), self.key_of(m.group(2))
        if key in self.deleted or not self.exists(key):
            return jira_error(404, NO_ISSUE)
        links = self.__dict__.setdefault("remote_links", {})
        own = links.setdefault(key, [])
        if method == "GET":
            return json_answer(200, [dict(link, self="%s/rest/api/%s/issue/%s/remotelink/%d" % (site, version, key, link["id"]))
                                     for link in own])
        if method == "POST":
            target = sent.get("object") if isinstance(sent, dict) else None
            if not isinstance(target, dict) or not target.get("url") or not target.get("title"):
                return jira_error(400, "The link must have an address and a title.")
            link_id = 10000 + sum(len(v) for v in links.values())
            own.append({"id": link_id, "object": {k: target[k] for k in ("url", "title", "summary") if k in target}})
            return json_answer(201, {"id": link_id, "self": "%s/rest/api/%s/issue/%s/remotelink/%d" % (site, version, key, link_id)})
        return None

    def issue_call(self, method, key, version, sent, route_body, site):
        if method == "GET":
            return json_answer(200, self.issue_answer(key, version, site, route_body))
        if method == "PUT":
            self.apply_fields(key, version, sent if isinstance(sent, dict) else {})
            return json_answer(204, None)
        if method == "DELETE":
            self.deleted.add(key)
            return json_answer(204, None)
        return None

    def call_comment(self, method, key, version, cid, sent, params, route_body, site):
        comments = self.comment_list(key)
        if cid is None:
            if method == "GET":
                start = int(params.get("startAt", 0) or 0)
                limit = int(params.get("maxResults", 50) or 50)
                listed = [self.comment_out(c, version, params.get("expand", "")) for c in comments]
                if params.get("orderBy", "").startswith("-"):
                    listed.reverse()
                base = {k: v for k, v in (route_body or {}).items() if k not in ("comments",)} \
                    if isinstance(route_body, dict) else {}
                base.update(startAt=start, maxResults=limit, total=len(listed), comments=listed[start:start + limit])
                return json_answer(200, base)
            if method == "POST":
                entry = self.add_comment(key, version, sent if isinstance(sent, dict) else {},
                                         route_body if isinstance(route_body, dict) else None)
                self.touch(key)
                return json_answer(201, self.comment_out(entry, version, params.get("expand", "")))
            return None
        entry = next((c for c in comments if str(c["raw"].get("2", c["raw"].get("3", {})).get("id")) == cid), None)
        if entry is None:
            return jira_error(404, "Can not find a comment for the id: %s." % cid)
        if method == "GET":
            return json_answer(200, self.comment_out(entry, version, params.get("expand", "")))
        if method == "PUT":
            text = sent.get("body", "") if isinstance(sent, dict) else ""
            entry.pop("rendered", None)
            if is_doc(text):
                entry["doc"], entry["text"] = text, to_text(text)
            else:
                entry.pop("doc", None)
                entry["text"] = str(text)
            stamp = now_text()
            for raw in entry["raw"].values():
                raw["updated"] = stamp
                raw["updateAuthor"] = self.me()
                raw.pop("renderedBody", None)
                # As Jira: without "visibility" the restriction stays; with one
                # it is replaced, and one that names no group or role lifts it.
                if isinstance(sent, dict) and "visibility" in sent:
                    restriction = comment_restriction(sent["visibility"])
                    if restriction:
                        raw["visibility"] = restriction
                    else:
                        raw.pop("visibility", None)
            self.touch(key)
            return json_answer(200, self.comment_out(entry, version, params.get("expand", "")))
        if method == "DELETE":
            comments.remove(entry)
            return json_answer(204, None)
        return None

    @staticmethod
    def worklog_out(entry, version):
        """A worklog as `version` gives it: its comment a text (2) or a document (3)."""
        out = dict(entry)
        comment = out.get("comment")
        if version == "3" and isinstance(comment, str):
            out["comment"] = to_doc(comment)
        elif version != "3" and is_doc(comment):
            out["comment"] = to_text(comment)
        return out

    def call_worklog(self, method, key, version, wid, sent, params, route_body, site):
        worklogs = self.worklog_list(key)
        if wid is None:
            if method == "GET":
                return json_answer(200, {"startAt": 0, "maxResults": max(len(worklogs), 20), "total": len(worklogs),
                                         "worklogs": [self.worklog_out(w, version) for w in worklogs]})
            if method == "POST":
                seconds = worklog_seconds(sent)
                if seconds is None or seconds <= 0:
                    return jira_error(400, errors={"timeLogged": "You must indicate the time spent working."})
                me = self.me()
                wl_id = self.next_id()
                stamp = now_text()
                entry = {"self": "%s/rest/api/2/issue/%s/worklog/%s" % (site, key, wl_id), "id": wl_id,
                         "issueId": self.issue_answer(key, "2", site).get("id"), "author": me, "updateAuthor": me,
                         "created": stamp, "updated": stamp, "started": sent.get("started", stamp),
                         "timeSpentSeconds": seconds, "timeSpent": duration_text(seconds),
                         "comment": sent.get("comment", "")}
                if "visibility" in sent:
                    entry["visibility"] = sent["visibility"]
                worklogs.append(entry)
                self.touch(key)
                return json_answer(201, self.worklog_out(entry, version))
            return None
        entry = next((w for w in worklogs if str(w.get("id")) == wid), None)
        if entry is None:
            return jira_error(404, "Cannot find worklog with id: %s" % wid)
        if method == "GET":
            return json_answer(200, self.worklog_out(entry, version))
        if method == "PUT":
            seconds = worklog_seconds(sent)
            if seconds is not None:
                entry["timeSpentSeconds"] = seconds
                entry["timeSpent"] = duration_text(seconds)
            for member in ("comment", "started", "visibility"):
                if member in sent:
                    entry[member] = sent[member]
            entry["updated"] = now_text()
            self.touch(key)
            return json_answer(200, self.worklog_out(entry, version))
        if method == "DELETE":
            worklogs.remove(entry)
            return json_answer(204, None)
        return None

    def call_watchers(self, method, key, version, _, sent, params, route_body, site):
        watchers = self.watcher_list(key)
        if method == "GET":
            return json_answer(200, {"self": "%s/rest/api/%s/issue/%s/watchers" % (site, version, key),
                                     "isWatching": any(self.is_me(u) for u in watchers),
                                     "watchCount": len(watchers), "watchers": [u for u in watchers if u.get("displayName")]})
        if method == "POST":
            ref = sent if isinstance(sent, str) and sent else (self.me().get("accountId") or self.me().get("name"))
            user = self.user(ref)
            if not any(user_is(u, ref) for u in watchers):
                watchers.append(user)
            return json_answer(204, None)
        if method == "DELETE":
            ref = params.get("accountId") or params.get("username") or self.me().get("accountId") or self.me().get("name")
            self.watchers[key] = [u for u in watchers if not user_is(u, ref)]
            return json_answer(204, None)
        return None

    def call_votes(self, method, key, version, _, sent, params, route_body, site):
        voters = self.voter_list(key)
        if method == "GET":
            return json_answer(200, {"self": "%s/rest/api/%s/issue/%s/votes" % (site, version, key),
                                     "votes": len(voters), "hasVoted": any(self.is_me(u) for u in voters),
                                     "voters": [u for u in voters if u.get("displayName")]})
        if method == "POST":
            if not any(self.is_me(u) for u in voters):
                voters.append(self.me())
            return json_answer(204, None)
        if method == "DELETE":
            self.votes[key] = [u for u in voters if not self.is_me(u)]
            return json_answer(204, None)
        return None

    def call_transitions(self, method, key, version, _, sent, params, route_body, site):
        if method == "GET":
            if route_body is not None:
                return None
            # An issue without transitions of its own (one created in this run) has those of its project's others.
            return json_answer(200, self.any_transitions() or {"expand": "transitions", "transitions": []})
        if method != "POST":
            return None
        if not self.transition(key, sent if isinstance(sent, dict) else {}):
            return jira_error(400, errors={"transition": "Transition id '%s' is not valid for this issue." % (
                (sent.get("transition") or {}).get("id") if isinstance(sent, dict) else "")})
        if isinstance(sent, dict) and (sent.get("fields") or sent.get("update")):
            self.apply_fields(key, version, {"fields": sent.get("fields") or {}, "update": sent.get("update") or {}})
        return json_answer(204, None)

    def call_editmeta(self, method, key, version, _, sent, params, route_body, site):
        if method != "GET" or route_body is not None:
            return None
        # The fields every issue can edit, with the values the site offers.
        fields = (self.issue_answer(key, "2", site) or {}).get("fields", {})
        priorities = []
        for issue in self.search_seed_issues():
            p = issue.get("fields", {}).get("priority")
            if p and p not in priorities:
                priorities.append(p)

        def field(name, title, kind, operations, **more):
            entry = {"required": name == "summary", "schema": dict({"type": kind, "system": name}, **more.pop("schema", {})),
                     "name": title, "key": name, "operations": operations}
            entry.update(more)
            return entry

        meta = {
            "summary": field("summary", "Summary", "string", ["set"]),
            "description": field("description", "Description", "string", ["set"]),
            "labels": field("labels", "Labels", "array", ["add", "set", "remove"], schema={"items": "string"},
                            autoCompleteUrl="%s/rest/api/1.0/labels/suggest?query=" % site),
            "priority": field("priority", "Priority", "priority", ["set"], allowedValues=priorities),
            "assignee": field("assignee", "Assignee", "user", ["set"],
                              autoCompleteUrl="%s/rest/api/2/user/assignable/search?issueKey=%s&username=" % (site, key)),
            "comment": field("comment", "Comment", "comments-page", ["add", "edit", "remove"]),
        }
        if "issuelinks" in fields:
            meta["issuelinks"] = field("issuelinks", "Linked Issues", "array", ["add"], schema={"items": "issuelinks"})
        return json_answer(200, {"fields": meta})

    def quick_create(self):
        """The quick-create form for no project named: the project and issue type selectors first, as a site
        gives them, then the fields of the first project's form."""
        projects = self.seed_body("GET", "/rest/api/2/project") or []
        forms = [r for r in self.routes if r.get("seed") and r.get("path") == "/secure/QuickCreateIssue!default.jspa"
                 and r.get("method", "GET") == "GET"]
        # The first project's own form (named by the project alone) before one for a type of it.
        forms.sort(key=lambda r: (r.get("queryMatch") or {}) != {"pid": str((projects or [{}])[0].get("id"))})
        form = None
        for r in forms:
            form = self.seed_body("GET", r["path"], {}, lambda x, w=r: x is w)
            if form:
                break
        if not form:
            return None
        if not projects:
            return json_answer(200, form)

        def item(p):
            return {"label": "%s (%s)" % (p.get("name", ""), p.get("key", "")), "value": str(p.get("id", "")),
                    "icon": (p.get("avatarUrls") or {}).get("16x16", "")}

        # Recent: the projects of the signed-in user's issues, in the order the search lists them.
        recent = []
        for issue in self.search_seed_issues():
            ref = (issue.get("fields", {}).get("project") or {}).get("id")
            found = next((p for p in projects if str(p.get("id")) == str(ref)), None)
            if found and found not in recent:
                recent.append(found)
        groups = [{"label": "Recent Projects", "items": [item(p) for p in recent or projects[:1]]},
                  {"label": "All Projects", "items": [item(p) for p in projects]}]
        first = projects[0]
        types = (self.seed_body("GET", "/rest/api/2/project/%s" % first.get("key")) or {}).get("issueTypes", [])
        type_groups = [{"label": first.get("name", ""), "items": [
            {"label": t.get("name", ""), "value": str(t.get("id", "")), "icon": t.get("iconUrl", "")}
            for t in types if not t.get("subtask")]}]

        def selector(name, title, options):
            return ('<div class="field-group"><label for="%s">%s<span class="aui-icon icon-required">Required</span>'
                    '</label><select class="select" id="%s" name="%s"></select><div id="%s-options" '
                    'data-suggestions="%s"></div></div>') % (
                name, title, name, name, name, html.escape(json.dumps(options), quote=True))

        tab = (form.get("fields") or [{}])[0].get("tab", {"label": "Field Tab", "position": 0})
        leading = [{"id": "project", "label": "Project", "required": True, "tab": tab,
                    "editHtml": selector("project", "Project", groups)},
                   {"id": "issuetype", "label": "Issue Type", "required": True, "tab": tab,
                    "editHtml": selector("issuetype", "Issue Type", type_groups)}]
        out = dict(form)
        out["fields"] = leading + [f for f in form.get("fields", []) if f.get("id") not in ("project", "issuetype")]
        if out.get("sortedTabs"):
            tabs = copy.deepcopy(out["sortedTabs"])
            tabs[0]["fields"] = [{"id": f["id"], "label": f["label"]} for f in leading] + tabs[0].get("fields", [])
            out["sortedTabs"] = tabs
        return json_answer(200, out)

    def quick_edit(self, issue_id, site):
        """A Data Center issue's edit screen: the fields of its edit metadata, on one tab."""
        key = self.key_of(issue_id)
        if not self.exists(key):
            return jira_error(404, NO_ISSUE)
        meta = json.loads(self.call_editmeta("GET", key, "2", None, {}, {}, None, site)[2])["fields"]
        shown = [name for name in ("summary", "priority", "description", "labels", "assignee") if name in meta]
        tab = {"label": "Field Tab", "position": 0}
        return json_answer(200, {
            "fields": [{"id": name, "label": meta[name]["name"], "required": meta[name]["required"], "editHtml": "",
                        "tab": tab} for name in shown],
            "sortedTabs": [{"label": tab["label"], "fields": [{"id": n, "label": meta[n]["name"]} for n in shown]}],
            "formToken": "demo", "atl_token": "demo"})

    def view_fields(self, key, site):
        """A Data Center issue's field order on its page: the fields its body carries, summary first."""
        key = self.key_of(key)
        if not self.exists(key):
            return jira_error(404, NO_ISSUE)
        fields = (self.issue_answer(key, "2", site) or {}).get("fields", {})
        first = ["summary", "status", "assignee", "reporter", "watches", "votes", "timetracking", "labels",
                 "components", "fixVersions", "duedate", "priority", "issuetype", "project", "created", "updated"]
        order = [f for f in first if f in fields]
        order += [f for f in ("subtasks", "issuelinks") if fields.get(f)]
        order += sorted(f for f in fields if f.startswith("customfield_") and fields[f] not in (None, [], ""))
        return json_answer(200, {"data": order})

    def notifications(self, site):
        """The signed-in user's notifications: a comment by someone else on each issue that has one."""
        values = []
        me = self.me()
        for issue in self.search_seed_issues():
            key = issue.get("key")
            if key in self.deleted:
                continue
            for c in reversed(self.comment_list(key)):
                raw = c["raw"].get("2") or c["raw"].get("3") or {}
                author = raw.get("author") or {}
                if self.is_me(author):
                    continue
                f = issue.get("fields", {})
                values.append({"NotificationDate": raw.get("created", ""), "Message": c["text"][:200],
                               "Title": "%s commented" % author.get("displayName", ""), "IssueKey": key,
                               "Avatar": (author.get("avatarUrls") or {}).get("48x48", ""),
                               "Summary": f.get("summary", ""), "IssueTypeUrl": (f.get("issuetype") or {}).get("iconUrl", ""),
                               "Status": (f.get("status") or {}).get("name", ""), "IsCustomEvent": "false",
                               "ActionMaker": author.get("displayName", "")})
                break
        return json_answer(200, {"status": "success", "data": {"total": len(values), "maxResult": "20",
                                                              "startAt": "0", "values": values}})

    def any_transitions(self):
        for r in self.routes:
            if r.get("seed") and r.get("method", "GET") == "GET" and r.get("path", "").endswith("/transitions") \
                    and not r.get("queryMatch"):
                body = self.seed_body("GET", r["path"])
                if body and body.get("transitions"):
                    return body
        return None

    def users(self):
        seen = []
        for user in [self.me()] + [self.user(v) for r in self.routes if r.get("seed") and
                                   re.match(r"^/rest/api/(2|3)/user$", r.get("path", ""))
                                   for v in r.get("queryMatch", {}).values()]:
            if user and user.get("displayName") and not any(user_is(u, user.get("accountId") or user.get("name"))
                                                            for u in seen):
                seen.append(user)
        return seen

    def user_read(self, params):
        """One user by name, key or account id: a user of the seeds, else the site's 404."""
        ref = params.get("accountId") or params.get("username") or params.get("key") or ""
        for user in self.users():
            if user_is(user, ref):
                return json_answer(200, user)
        if self.shape == "cloud":
            return jira_error(404, "Specified user does not exist or you do not have required permissions")
        return jira_error(404, "The user named '%s' does not exist" % ref)

    def project_roles(self, project):
        """The roles a comment can be limited to, for a project the seeds describe."""
        if not (self.seed_body("GET", "/rest/api/2/project/%s" % project) or
                self.seed_body("GET", "/rest/api/3/project/%s" % project)):
            return jira_error(404, "No project could be found with key '%s'." % project)
        me = self.me()
        roles = [{"id": 10002, "name": "Administrators", "total": 1, "users": [me], "groups": []},
                 {"id": 10001, "name": "Developers", "total": 1, "users": [me], "groups": []},
                 {"id": 10000, "name": "Users", "total": 0, "users": [], "groups": []}]
        return json_answer(200, {"roles": roles})

    def user_search(self, path, params):
        wanted = (params.get("query") or params.get("username") or "").strip("'").lower()
        found = [u for u in self.users() if not wanted or any(
            wanted in str(u.get(m, "")).lower() for m in ("displayName", "name", "emailAddress", "accountId"))]
        limit = int(params.get("maxResults", 50) or 50)
        found = found[:limit]
        if path.endswith("/users/picker") or path.endswith("/user/picker"):
            return json_answer(200, {"users": found, "total": len(found), "header": ""})
        if path.endswith("/users/search"):
            return json_answer(200, {"values": found, "total": len(found), "isLast": True})
        return json_answer(200, found)

    def call_assignee(self, method, key, version, _, sent, params, route_body, site):
        if method != "PUT":
            return None
        ref = (sent or {}).get("accountId") or (sent or {}).get("name") if isinstance(sent, dict) else None
        self.fields.setdefault(key, {})["assignee"] = self.user(ref) if ref and ref != "-1" else None
        self.touch(key)
        return json_answer(204, None)

    def touch(self, key):
        self.fields.setdefault(key, {})["updated"] = now_text()

    def issue_link(self, method, link_id, sent, site):
        if link_id is None and method == "POST":
            outward = self.key_of(((sent or {}).get("outwardIssue") or {}).get("key") or
                                  ((sent or {}).get("outwardIssue") or {}).get("id") or "")
            inward = self.key_of(((sent or {}).get("inwardIssue") or {}).get("key") or
                                 ((sent or {}).get("inwardIssue") or {}).get("id") or "")
            if not self.exists(outward) or not self.exists(inward):
                return jira_error(404, NO_ISSUE)
            link_type = self.link_type((sent or {}).get("type") or {})
            if link_type is None:
                return jira_error(404, "No issue link type with name '%s' found." % ((sent.get("type") or {}).get("name")))
            lid = self.next_id()
            self.link_index[lid] = (outward, inward, link_type)
            # As on Jira, the issue sent as "inwardIssue" is the link's source: it reads with the type's
            # outward text ("DEMO-1 blocks DEMO-2": an entry naming the other as its "outwardIssue"),
            # and the one sent as "outwardIssue" with the inward text ("DEMO-2 is blocked by DEMO-1").
            self.links.setdefault(inward, []).append(
                {"id": lid, "type": link_type, "outwardIssue": self.link_brief(outward, site)})
            self.links.setdefault(outward, []).append(
                {"id": lid, "type": link_type, "inwardIssue": self.link_brief(inward, site)})
            for comment in [(sent or {}).get("comment")]:
                if isinstance(comment, dict) and comment.get("body"):
                    self.add_comment(inward, "2", comment)
            self.link_changed(inward, outward, link_type, lid)
            return json_answer(201, None)
        if link_id is not None and method == "DELETE":
            if link_id in self.link_index and link_id not in self.removed_links:
                outward, inward, link_type = self.link_index[link_id]
                self.link_changed(inward, outward, link_type, link_id, removed=True)
            self.removed_links.add(link_id)
            return json_answer(204, None)
        if link_id is not None and method == "GET" and link_id in self.link_index:
            outward, inward, link_type = self.link_index[link_id]
            return json_answer(200, {"id": link_id, "type": link_type, "inwardIssue": self.link_brief(inward, site),
                                     "outwardIssue": self.link_brief(outward, site)})
        return None

    def link_types(self):
        for version in ("2", "3"):
            types = (self.seed_body("GET", "/rest/api/%s/issueLinkType" % version) or {}).get("issueLinkTypes")
            if types:
                return types
        return [{"id": "10000", "name": "Blocks", "inward": "is blocked by", "outward": "blocks"},
                {"id": "10001", "name": "Cloners", "inward": "is cloned by", "outward": "clones"},
                {"id": "10002", "name": "Duplicate", "inward": "is duplicated by", "outward": "duplicates"},
                {"id": "10003", "name": "Relates", "inward": "relates to", "outward": "relates to"}]

    def link_type(self, wanted):
        types = self.link_types()
        for t in types:
            if (wanted.get("id") and t.get("id") == wanted.get("id")) or \
                    (wanted.get("name") and t.get("name") == wanted.get("name")):
                return t
        return None

    def link_brief(self, key, site):
        issue = self.issue_answer(key, "2", site) or {}
        f = issue.get("fields", {})
        return {"id": issue.get("id"), "key": key, "self": "%s/rest/api/2/issue/%s" % (site, issue.get("id")),
                "fields": {n: f.get(n) for n in ("summary", "status", "priority", "issuetype") if n in f}}

    # ----- boards: their cards, the backlog and the sprints' issues as the state has them

    def board_card(self, key, card, site):
        """A board or backlog card of `key` with what was written since: summary, status, type, priority,
        assignee."""
        changed = self.fields.get(key, {})
        f = (self.issue_answer(key, "2", site) or {}).get("fields", {})
        card = dict(card)
        if "summary" in changed:
            card["summary"] = f.get("summary")
        if "status" in changed and isinstance(f.get("status"), dict):
            card["statusId"] = str(f["status"].get("id", card.get("statusId")))
            if "done" in card:
                card["done"] = (f["status"].get("statusCategory") or {}).get("key") == "done"
        for name in ("issuetype", "priority"):
            if name in changed:
                self.card_choice(card, name, f.get(name))
        if "assignee" in changed:
            avatars = (f.get("assignee") or {}).get("avatarUrls") or {}
            if f.get("assignee") is None:
                card.pop("avatarUrl", None)
            elif avatars.get("16x16"):
                card["avatarUrl"] = avatars["16x16"]
        return card

    @staticmethod
    def card_choice(card, name, value):
        """Puts the issue's type or priority on a card: its id, and its icon and name where the
        card carries them (typeUrl/typeName, priorityUrl/priorityName)."""
        prefix = "type" if name == "issuetype" else "priority"
        if not isinstance(value, dict):
            for member in ("Url", "Name"):
                card.pop(prefix + member, None)
            return
        if value.get("id") is not None:
            card[prefix + "Id"] = str(value["id"])
        if value.get("iconUrl"):
            card[prefix + "Url"] = value["iconUrl"]
        else:
            card.pop(prefix + "Url", None)
        if value.get("name") and (prefix + "Name") in card:
            card[prefix + "Name"] = value["name"]

    def new_card(self, key, template, site):
        issue = self.issue_answer(key, "2", site) or {}
        f = issue.get("fields", {})
        card = {k: v for k, v in template.items() if k not in ("epic", "epicId", "color", "parentKey", "extraFields")}
        status = f.get("status") or {}
        card.update(id=int(issue.get("id")) if str(issue.get("id", "")).isdigit() else issue.get("id"), key=key,
                    summary=f.get("summary"), statusId=str(status.get("id", "")),
                    typeId=str((f.get("issuetype") or {}).get("id", "")),
                    priorityId=str((f.get("priority") or {}).get("id", "")), flagged=False, hidden=False)
        # The type's and priority's icons and names are the issue's own, not the template card's.
        for name in ("issuetype", "priority"):
            self.card_choice(card, name, f.get(name))
        if "done" in template:
            card["done"] = (status.get("statusCategory") or {}).get("key") == "done"
        project = f.get("project") or {}
        if project.get("id") is not None:
            card["projectId"] = int(project["id"]) if str(project["id"]).isdigit() else project["id"]
        avatar = ((f.get("assignee") or {}).get("avatarUrls") or {}).get("16x16")
        if avatar:
            card["avatarUrl"] = avatar
        else:
            card.pop("avatarUrl", None)
        return card

    def board_read(self, route_body, site):
        """A board's data (its cards under issuesData) or its backlog (cards under issues, sprints naming
        theirs by id): deleted issues gone, edits shown, created issues of the board's projects added."""
        body = copy.deepcopy(route_body)
        holder = body.get("issuesData") if isinstance(body.get("issuesData"), dict) else body
        cards = holder.get("issues")
        if not isinstance(cards, list):
            return None
        projects = holder.get("projects") or [{"id": c.get("projectId")} for c in cards]
        project_ids = {str(p.get("id")) for p in projects if isinstance(p, dict)}
        kept = []
        gone = set()
        for card in cards:
            key = card.get("key")
            if key in self.deleted:
                gone.add(str(card.get("id")))
                continue
            kept.append(self.board_card(key, card, site) if key in self.fields else card)
        shown = {c.get("key") for c in kept}
        template = cards[0] if cards else {}
        for key in self.created:
            if key in shown or key in self.deleted:
                continue
            project = (self.created[key].get("fields", {}).get("project") or {})
            if str(project.get("id")) in project_ids:
                kept.append(self.new_card(key, next((c for c in cards if str(c.get("projectId")) ==
                                                     str(project.get("id"))), template), site))
        holder["issues"] = self.ranked(kept)
        for sprint in body.get("sprints") or []:
            if isinstance(sprint, dict) and isinstance(sprint.get("issuesIds"), list):
                sprint["issuesIds"] = [i for i in sprint["issuesIds"] if str(i) not in gone]
        return json_answer(200, body)

    def sprints_now(self):
        """The backlog's sprints as the run left them (a deleted issue in none), or None without a backlog."""
        board = self.backlog()
        if self.sprints is None and not board:
            return None
        ids = {str(i.get("id")): i.get("key") for i in board.get("issues", [])}
        sprints = copy.deepcopy(self.sprints if self.sprints is not None else board.get("sprints", []))
        for sprint in sprints:
            sprint["issuesIds"] = [i for i in sprint.get("issuesIds", [])
                                   if self.exists(ids.get(str(i)) or self.key_of(str(i)))]
        return sprints

    @staticmethod
    def agile_date(text):
        """A backlog's sprint date ("01/Dec/26 9:00 AM") as the agile API writes it; an ISO date as it is."""
        try:
            moment = time.strptime(str(text), "%d/%b/%y %I:%M %p")
        except ValueError:
            return text
        return time.strftime("%Y-%m-%dT%H:%M:00.000Z", moment)

    def agile_sprint_body(self, sprint, board_id, site):
        body = {"id": sprint.get("id"), "self": "%s/rest/agile/1.0/sprint/%s" % (site, sprint.get("id")),
                "state": str(sprint.get("state", "")).lower(), "name": sprint.get("name")}
        for member in ("startDate", "endDate"):
            if sprint.get(member):
                body[member] = self.agile_date(sprint[member])
        body["originBoardId"] = int(board_id) if str(board_id).isdigit() else board_id
        if sprint.get("goal"):
            body["goal"] = sprint["goal"]
        return body

    def agile_sprints(self, board_id, params, route_body, site):
        """A board's sprints (paged `values`), those of the states `state` names (all without it)."""
        sprints = self.sprints_now()
        if sprints is None:
            return None
        states = {s.strip().lower() for s in params.get("state", "").split(",") if s.strip()}
        values = [self.agile_sprint_body(s, board_id, site) for s in sprints
                  if not states or str(s.get("state", "")).lower() in states]
        start = int(params.get("startAt") or 0) if str(params.get("startAt") or 0).isdigit() else 0
        page = int(params.get("maxResults") or 50) if str(params.get("maxResults") or 50).isdigit() else 50
        shown = values[start:start + page]
        return json_answer(200, {"maxResults": page, "startAt": start, "isLast": start + len(shown) >= len(values),
                                 "values": shown})

    def agile_sprint(self, sprint_id, route_body, site):
        sprints = self.sprints_now()
        if sprints is None:
            return None
        sprint = next((s for s in sprints if str(s.get("id")) == str(sprint_id)), None)
        if sprint is None:
            return jira_error(404, "The sprint %s does not exist." % sprint_id)
        board = (route_body.get("originBoardId") if isinstance(route_body, dict) else None) or 1
        return json_answer(200, self.agile_sprint_body(sprint, board, site))

    def agile_sprint_issues(self, sprint_id, params, matched, route_body, site):
        """A sprint's issues (the agile API's search-like list): those the backlog lists in that sprint, each
        as the issue is now, with the members the seed's list gives."""
        sprints = self.sprints_now()
        if sprints is None:
            return None
        sprint = next((s for s in sprints if str(s.get("id")) == str(sprint_id)), None)
        if sprint is None:
            return jira_error(404, "The sprint %s does not exist." % sprint_id)
        seeded = route_body.get("issues") if isinstance(route_body, dict) else None
        wanted = None
        if seeded and isinstance(seeded[0], dict) and isinstance(seeded[0].get("fields"), dict):
            wanted = list(seeded[0]["fields"])
        expand = (seeded[0].get("expand") if seeded and isinstance(seeded[0], dict) else None)
        ids = {str(i.get("id")): i.get("key") for i in self.backlog().get("issues", [])}
        issues = []
        for issue_id in sprint.get("issuesIds", []):
            key = ids.get(str(issue_id)) or self.key_of(str(issue_id))
            body = self.issue_answer(key, "2", site)
            if not body:
                continue
            fields = body.get("fields", {})
            entry = {"id": str(body.get("id")), "self": "%s/rest/api/2/issue/%s" % (site, body.get("id")),
                     "key": key, "fields": {n: fields.get(n) for n in (wanted or fields) if n in fields}}
            if expand:
                entry = dict({"expand": expand}, **entry)
            issues.append(entry)
        start = int(params.get("startAt") or 0) if str(params.get("startAt") or 0).isdigit() else 0
        page = int(params.get("maxResults") or 50) if str(params.get("maxResults") or 50).isdigit() else 50
        return json_answer(200, {"expand": "schema,names", "startAt": start, "maxResults": page,
                                 "total": len(issues), "issues": issues[start:start + page]})

    # ----- search

    def search(self, version, method, params, sent, route_body, site, wanted):
        if not isinstance(route_body, dict) or "issues" not in route_body:
            return None
        jql = params.get("jql") if method == "GET" else (sent or {}).get("jql") if isinstance(sent, dict) else None
        if jql is None:
            jql = params.get("jql", "")
        start = (params.get("startAt") if method == "GET" else
                 (sent or {}).get("startAt") if isinstance(sent, dict) else 0) or 0
        seen = set()
        issues = []
        seeded = route_body.get("issues", [])
        for issue in seeded:
            key = issue.get("key")
            seen.add(key)
            if key in self.deleted:
                continue
            issues.append(self.patched(key, issue, version, site))
        # Issues created in this run, and on a query that selects by more than the project the site's
        # other issues (a queue's request, a key asked for), join the first page; a clause this site does
        # not read holds for the seed's issues (the seed answers that query) and not for those.
        created = set()
        if not int(start or 0) and not (isinstance(sent, dict) and sent.get("nextPageToken")):
            extra = list(self.created)
            if selects_by_more_than_project(jql or ""):
                extra += [k for k in self.seed_issue_keys() if k not in self.created]
            for key in extra:
                if key not in seen and key not in created and key not in self.deleted:
                    body = self.issue_answer(key, version, site)
                    if body:
                        created.add(key)
                        issues.append(body)
        try:
            issues = filter_and_sort(jql or "", issues, self.me(), known=self.known_key,
                                     full=lambda i: self.issue_answer(i.get("key"), "2", site),
                                     seeded=lambda i: i.get("key") not in created, project_known=self.project_known)
        except JqlError as e:
            return jira_error(400, *e.messages)
        issues = [self.listed(issue, version, site, wanted) for issue in issues]
        out = dict(route_body)
        if isinstance(out.get("total"), int):
            out["total"] = max(len(issues), out["total"] - len(seeded) + len(issues))
        out["issues"] = issues
        return json_answer(200, out)

    def listed(self, entry, version, site, wanted):
        """A search's entry of an issue with the fields the search asked for, as the issue is now: a field
        the issue has no value for comes as a site sends it (null, an empty list, {} for the time
        tracking), one the site does not know is left out. `wanted`: (the fields, or ALL / NAVIGABLE, the
        fields left out, whether the entry carries its key)."""
        names, left_out, keyed = wanted
        key = entry.get("key")
        if not keyed:
            return {"id": entry.get("id")}
        whole = (self.issue_answer(key, version, site) or {}).get("fields", {}) if self.exists(key) else {}
        have = dict(whole)
        have.update(entry.get("fields", {}))
        # The lists writes change (uploads, links) are the issue's own as it is now: a seed entry that
        # carried none would list only what was added in this run.
        for name in ("attachment", "issuelinks"):
            if name in whole:
                have[name] = whole[name]
        if names in (ALL, NAVIGABLE):
            chosen = [f for f in list(have) + [f for f in SYSTEM_FIELDS if f not in have]
                      if names == ALL or f not in NOT_NAVIGABLE]
        else:
            chosen = [f for f in names if f in have or f in SYSTEM_FIELDS or f in self.site_custom_fields()]
        fields = {}
        for name in chosen:
            if name in left_out or name in fields:
                continue
            fields[name] = self.listed_value(key, name, have, version)
        # The names and schema of the fields belong to the search's answer, not to its entries.
        out = {k: copy.deepcopy(v) for k, v in entry.items() if k not in ("fields", "names", "schema")}
        out["fields"] = fields
        return out

    def listed_value(self, key, name, have, version):
        """The value of one field of a search's entry."""
        if not self.exists(key):
            # An issue only a search's own seed lists: as listed there.
            return copy.deepcopy(have[name] if name in have else NO_VALUE.get(name))
        if name == "comment":
            listed = [self.comment_out(c, version) for c in self.comment_list(key)]
            return {"comments": listed, "maxResults": len(listed), "total": len(listed), "startAt": 0}
        if name == "worklog":
            logged = [self.worklog_out(w, version) for w in self.worklog_list(key)]
            return {"startAt": 0, "maxResults": max(20, len(logged)), "total": len(logged), "worklogs": logged}
        if name == "watches" and not isinstance(have.get(name), dict):
            watchers = self.watcher_list(key)
            return {"watchCount": len(watchers), "isWatching": any(self.is_me(u) for u in watchers)}
        if name == "votes" and not isinstance(have.get(name), dict):
            voters = self.voter_list(key)
            return {"votes": len(voters), "hasVoted": any(self.is_me(u) for u in voters)}
        if name == "timetracking" and not isinstance(have.get(name), dict):
            spent = sum(int(w.get("timeSpentSeconds", 0)) for w in self.worklogs.get(key, []))
            return {"timeSpent": duration_text(spent), "timeSpentSeconds": spent} if spent else {}
        if name in have:
            return copy.deepcopy(have[name])
        return copy.deepcopy(NO_VALUE.get(name))

    def seed_derived(self, name, compute):
        """`compute()` (something read from the seeds as a whole) kept while the seed routes stay the same."""
        mark = tuple((r.get("path"), r.get("method"), len(str(r.get("body") or r.get("bodyFile") or "")))
                     for r in self.routes if r.get("seed"))
        kept = self.__dict__.setdefault("_derived", {}).get(name)
        if kept is None or kept[0] != mark:
            kept = self._derived[name] = (mark, compute())
        return kept[1]

    def site_custom_fields(self):
        """The custom fields the site has: every one a seed names."""
        def compute():
            found = set()
            for text in self.seed_texts():
                found.update(re.findall(r"customfield_\d+", text))
            return found
        return self.seed_derived("custom fields", compute)

    # ----- attachments

    def attach(self, key, body, headers, matched, route_body, site):
        """A file put on an issue (multipart form data): the issue lists it from then on."""
        if matched is not None and not (200 <= int(matched.get("status", 200)) < 300):
            return None
        if not self.exists(key):
            # An issue only a test's own route knows keeps the recorded answer.
            return None if matched is not None else jira_error(404, NO_ISSUE)
        if (headers.get("X-Atlassian-Token") or "").lower() != "no-check" and \
                (headers.get("X-Atlassian-Token") or "").lower() != "nocheck":
            return 403, {"Content-Type": "text/plain"}, b"XSRF check failed"
        if isinstance(route_body, list):
            # A recorded answer: those are the files the site now lists.
            added = copy.deepcopy(route_body)
        else:
            added = []
            for name, kind, data in multipart_files(headers.get("Content-Type", ""), body):
                aid = self.next_id()
                me = self.me()
                added.append({"self": "%s/rest/api/2/attachment/%s" % (site, aid), "id": aid, "filename": name,
                              "author": me, "created": now_text(), "size": len(data), "mimeType": kind,
                              "content": "%s/secure/attachment/%s/%s" % (site, aid, name)})
                self.files[aid] = (kind, data)
                self.add_thumbnail(added[-1], aid, kind, data, site)
            if not added:
                return jira_error(400, "No file was sent.")
        self.attachments.setdefault(key, []).extend(added)
        self.touch(key)
        return json_answer(200, added)

    def add_thumbnail(self, attachment, aid, kind, data, site):
        """A picture uploaded in the run gets a thumbnail, listed and served as a site does."""
        if not kind.startswith("image/"):
            return
        self.thumbnails[aid] = thumbnail(kind, data)
        attachment["thumbnail"] = "%s/secure/thumbnail/%s/_thumb_%s.png" % (site, aid, aid)

    def uploaded_answer(self, method, path):
        """A GET of a file uploaded in the run (or its thumbnail) under /secure/, with its bytes and type."""
        m = ATTACHMENT_FILE_PATH.match(path)
        if not m or method != "GET" or m.group(1) not in self.files:
            return None
        kind, data = self.uploaded_file(path, m.group(1))
        return 200, {"Content-Type": kind}, data

    def uploaded_file(self, path, aid):
        """(content type, bytes) of a file uploaded in the run, or of its thumbnail."""
        if path.startswith("/secure/thumbnail/") and aid in self.thumbnails:
            return self.thumbnails[aid]
        return self.files[aid]

    def attachment_call(self, method, part, aid, matched):
        if str(aid) in self.removed_attachments:
            return jira_error(404, "The attachment with id '%s' does not exist" % aid)
        if method != "DELETE" or part:
            found = self.find_attachment(aid)
            if found is None and matched is None:
                return jira_error(404, "The attachment with id '%s' does not exist" % aid)
            if found is not None and method == "GET" and part is None and matched is None:
                return json_answer(200, found)
            if found is not None and method == "GET" and part and aid in self.files:
                kind, data = self.uploaded_file("/secure/%s/" % part, aid)
                return 200, {"Content-Type": kind}, data
            return None
        if matched is not None and not (200 <= int(matched.get("status", 200)) < 300):
            return None
        if self.find_attachment(aid) is None and matched is None:
            return jira_error(404, "The attachment with id '%s' does not exist" % aid)
        self.removed_attachments.add(str(aid))
        return json_answer(204, None)

    def find_attachment(self, aid):
        if str(aid) in self.removed_attachments:
            return None
        for added in self.attachments.values():
            for a in added:
                if str(a.get("id")) == str(aid):
                    return a
        for key in self.seed_issue_keys() + [i.get("key") for i in self.search_seed_issues()]:
            body = self.issue_body(key, "2") or {}
            for a in body.get("fields", {}).get("attachment") or []:
                if str(a.get("id")) == str(aid):
                    return a
        return None

    # ----- the backlog's sprints

    def backlog(self):
        for r in self.routes:
            if r.get("seed") and r.get("path") == BACKLOG_PATH:
                return self.seed_body("GET", BACKLOG_PATH, {}, lambda x, w=r: x is w) or {}
        return {}

    def sprint_issue_id(self, ids, key_or_id):
        """The id a sprint lists an issue by (a number, as a site's "issuesIds" hold it): the backlog's
        issues, then the issues of the run (a created issue is in no seed), else what was sent."""
        key = str(key_or_id)
        found = ids.get(key)
        if found is None:
            body = self.issue_body(key, "2") if self.exists(key) else None
            found = body.get("id") if body else None
        found = key_or_id if found is None else found
        return int(found) if str(found).isdigit() else found

    def sprint_call(self, method, rank, sprint_id, start, sent, matched):
        """Sprints created, changed, started and deleted, and issues ranked into them or the backlog."""
        board = self.backlog()
        if self.sprints is None:
            if not board:
                return None
            self.sprints = copy.deepcopy(board.get("sprints", []))
        sent = sent if isinstance(sent, dict) else {}
        ids = {i.get("key"): i.get("id") for i in board.get("issues", [])}
        if rank and method == "PUT":
            moved = [self.sprint_issue_id(ids, k) for k in sent.get("idOrKeys") or []]
            target = None if sent.get("addToBacklog") else str(sent.get("sprintId"))
            if target is not None and not any(str(x.get("id")) == target for x in self.sprints):
                return jira_error(400, "The sprint %s does not exist." % target)
            for sprint in self.sprints:
                sprint["issuesIds"] = [i for i in sprint.get("issuesIds", []) if i not in moved]
                if str(sprint.get("id")) == target:
                    sprint["issuesIds"] += moved
            return json_answer(204, None)
        if method == "POST" and not start:
            # The board's id: a new future sprint.
            new_id = max([int(x.get("id", 0)) for x in self.sprints] + [0]) + 1
            sprint = {"id": new_id, "name": sent.get("name") or "Sprint %d" % new_id, "state": "FUTURE",
                      "startDate": sent.get("startDate") or "", "endDate": sent.get("endDate") or "",
                      "goal": sent.get("goal") or "", "issuesIds": []}
            self.sprints.append(sprint)
            return json_answer(200, sprint)
        sprint = next((x for x in self.sprints if str(x.get("id")) == str(sprint_id)), None)
        if sprint is None:
            return None if matched is not None else jira_error(404, "The sprint %s does not exist." % sprint_id)
        if method == "DELETE":
            self.sprints.remove(sprint)
            return json_answer(204, None)
        if method == "PUT":
            for member in ("name", "goal", "startDate", "endDate"):
                if member in sent and sent[member] is not None:
                    sprint[member] = sent[member]
            if start:
                sprint["state"] = "ACTIVE"
            return json_answer(200, sprint)
        return None

    # ----- epics

    def epic_field(self):
        for key in self.seed_issue_keys():
            body = self.issue_body(key, "2") or {}
            for name, title in (body.get("names") or {}).items():
                if title == "Epic Link":
                    return name
        return "customfield_10014"

    def epic_children(self, epic, sent):
        """Issues moved into an epic (its key in their epic link) or out of their epic."""
        keys = sent.get("issueKeys") if isinstance(sent, dict) else None
        if not isinstance(keys, list) or not keys:
            return jira_error(400, "No issues were given.")
        if epic is not None and not self.exists(self.key_of(epic)):
            return jira_error(400, "Could not find the epic " + epic)
        missing = [k for k in keys if not self.exists(self.key_of(str(k)))]
        if missing:
            return jira_error(400, "Could not find the issues " + ", ".join(map(str, missing)))
        field = self.epic_field()
        for k in keys:
            key = self.key_of(str(k))
            self.fields.setdefault(key, {})[field] = self.key_of(epic) if epic is not None else None
            self.touch(key)
        return json_answer(204, None)

    # ----- the Assets fields of a Cloud issue (Jira's GraphQL)

    def insight_fields(self, sent, site):
        variables = sent.get("variables") if isinstance(sent, dict) else None
        ref = (variables or {}).get("issueKey", "")
        key = self.key_of(str(ref))
        if not self.exists(key):
            return json_answer(200, {"data": {"issue": None},
                                     "errors": [{"message": "Issue does not exist or you do not have permission "
                                                            "to see it."}]})
        body = self.issue_answer(key, "3", site) or {}
        names = body.get("names") or {}
        schema = body.get("schema") or {}
        fields = []
        for name, value in (body.get("fields") or {}).items():
            if isinstance(value, list) and value and all(isinstance(v, dict) and "objectId" in v for v in value):
                value = [self.asset_brief(v) for v in value]
            fields.append({"key": name, "title": names.get(name, name), "content": value,
                           "schema": schema.get(name), "editable": True, "required": False})
        return json_answer(200, {"data": {"issue": {"fields": fields}}})

    def asset_brief(self, ref):
        path = "/gateway/api/jsm/assets/workspace/%s/v1/object/%s" % (ref.get("workspaceId"), ref.get("objectId"))
        found = self.seed_body("GET", path) or {}
        return {"label": found.get("label", ""), "objectKey": found.get("objectKey", ""),
                "objectId": ref.get("objectId")}

    # ----- the signed-in user's profile and password (Data Center)

    def update_profile(self, sent):
        if not isinstance(sent, dict):
            return jira_error(400, "The request body is not readable.")
        if sent.get("password") != self.credentials.get("password"):
            return jira_error(400, errors={"password": "The password you entered is incorrect."})
        for member in ("displayName", "emailAddress"):
            if isinstance(sent.get(member), str) and sent[member].strip():
                self.profile[member] = sent[member].strip()
        return json_answer(200, self.me())

    def change_password(self, sent):
        if not isinstance(sent, dict) or sent.get("currentPassword") != self.credentials.get("password"):
            return jira_error(400, errors={"currentPassword": "The current password you entered is incorrect."})
        if not str(sent.get("password", "")).strip():
            return jira_error(400, errors={"password": "The new password must not be empty."})
        self.credentials = dict(self.credentials, password=sent["password"])
        return json_answer(204, None)

    def rank(self, sent):
        """A board rank: the issues move before the one named "rankBeforeKey", else after "rankAfterKey",
        and every board read shows them there."""
        keys = [k for k in sent.get("issueKeys") or [] if isinstance(k, str)]
        before, after = sent.get("rankBeforeKey") or "", sent.get("rankAfterKey") or ""
        if not keys or not (before or after):
            return jira_error(400, "Must specify rankBeforeKey or rankAfterKey.")
        for key in keys:
            self.rank_moves.append((key, before, after))
        return json_answer(204, None)

    def ranked(self, cards):
        """The cards in the order the run's ranks left them."""
        order = list(cards)
        for key, before, after in self.rank_moves:
            moved = next((c for c in order if c.get("key") == key), None)
            if moved is None:
                continue
            rest = [c for c in order if c is not moved]
            anchor = next((i for i, c in enumerate(rest) if c.get("key") == before), None) if before else None
            if anchor is None and after:
                found = next((i for i, c in enumerate(rest) if c.get("key") == after), None)
                anchor = found + 1 if found is not None else None
            if anchor is not None:
                order = rest[:anchor] + [moved] + rest[anchor:]
        return order

    def labels_suggest(self, query, route_body):
        """Jira's label suggestions: the labels the site knows (the seed's and every issue's as the run
        left them) that begin with the typed text, any case, the typed part in bold."""
        known = []
        seed = route_body.get("suggestions", []) if isinstance(route_body, dict) else []
        for entry in seed:
            if isinstance(entry, dict) and entry.get("label") and entry["label"] not in known:
                known.append(entry["label"])
        keys = [i.get("key") for i in self.search_seed_issues()] + self.seed_issue_keys() + list(self.created)
        for key in keys:
            if not key or not self.exists(key):
                continue
            for label in ((self.issue_body(key, "2") or {}).get("fields") or {}).get("labels") or []:
                if isinstance(label, str) and label not in known:
                    known.append(label)
        typed = query.strip()
        found = [label for label in sorted(known, key=str.lower) if label.lower().startswith(typed.lower())]
        return json_answer(200, {"token": typed, "suggestions": [
            {"label": label, "html": "<b>%s</b>%s" % (html.escape(label[:len(typed)]), html.escape(label[len(typed):]))}
            for label in found]})

    def seed_issue_keys(self):
        """The keys of the issues the seeds describe by key (not only for a query of their own)."""
        keys = []
        for r in self.routes:
            m = re.match(r"^/rest/api/(?:2|3)/issue/([A-Z][A-Z0-9_]*-\d+)$", r.get("path", ""))
            if m and r.get("seed") and r.get("method", "GET") == "GET" and not r.get("queryMatch") \
                    and m.group(1) not in keys:
                keys.append(m.group(1))
        return keys

    def known_key(self, key):
        return self.exists(key)

    def project_known(self, ref):
        """Whether the site holds a project of that key, id or name (as a query names it, in any case)."""
        def compute():
            found = set()

            def add(project):
                if isinstance(project, dict) and (project.get("projectTypeKey") or "/project/" in str(project.get("self"))):
                    found.update(str(project[m]).lower() for m in ("key", "id", "name") if project.get(m))

            for r in self.routes:
                if r.get("seed") and r.get("method", "GET") in ("GET", "*") and \
                        re.match(r"^/rest/api/(?:2|3|latest)/project(?:/search|/[^/]+)?$", r.get("path", "")):
                    body = self.route_json(r)
                    for project in body if isinstance(body, list) else (body or {}).get("values", [body]):
                        add(project)
            for issue in self.search_seed_issues():
                add(issue.get("fields", {}).get("project"))
            return found
        return str(ref).lower() in self.seed_derived("projects", compute)

    # ----- a service desk's queues: how many issues each one's query selects now

    def queue_counts(self, project, route_body, site):
        """The seed's counts with each queue's number as the site's issues now give it (Data Center: the
        navigation's items by entityId, Cloud: issueCounts by queue id)."""
        jql_of = {}
        for tail in ("page", "categories"):
            body = self.seed_body("GET", "/rest/servicedesk/1/servicedesk/%s/queues/%s" % (project, tail)) or {}
            queues = body.get("queues") or [q for c in body.get("categories") or [] for q in c.get("queues") or []]
            for q in queues:
                if isinstance(q, dict) and q.get("completeJql"):
                    jql_of[str(q.get("id"))] = q["completeJql"]
        if not jql_of:
            return None
        issues = [i for i in (self.issue_answer(k, "2", site) for k in self.picker_keys()) if i]

        def count(queue_id):
            try:
                return len(filter_and_sort(jql_of[queue_id], issues, self.me(), known=self.known_key,
                                           full=lambda i: self.issue_answer(i.get("key"), "2", site),
                                           seeded=lambda i: True, project_known=self.project_known))
            except Exception:  # a query the site cannot read keeps the seed's number
                return None

        body = copy.deepcopy(route_body)
        if isinstance(body, list):
            for section in body:
                for item in (section.get("items") or []) if isinstance(section, dict) else []:
                    params = item.get("params") or {}
                    n = count(str(params.get("entityId"))) if str(params.get("entityId")) in jql_of else None
                    if n is not None:
                        params["count"] = str(n)
        elif isinstance(body, dict) and isinstance(body.get("issueCounts"), dict):
            for queue_id, entry in body["issueCounts"].items():
                n = count(str(queue_id)) if str(queue_id) in jql_of else None
                if n is not None and isinstance(entry, dict):
                    entry["issueCount"] = n
        return json_answer(200, body)

    # ----- a service desk's canned responses

    @staticmethod
    def canned_responses(params, route_body):
        """The project's canned responses whose title or text holds the typed text (any case); "null", as the
        composer sends an empty search, and no text: all of them."""
        typed = (params.get("query") or "").strip().lower()
        typed = "" if typed == "null" else typed
        listed = [c for c in route_body.get("cannedResponses") or [] if isinstance(c, dict) and (
            not typed or typed in str(c.get("title", "")).lower() or
            typed in str((c.get("content") or {}).get("text", "")).lower())]
        return json_answer(200, dict(route_body, cannedResponses=listed, total=len(listed)))

    # ----- the issue picker: the site's issues as they are now

    def picker_keys(self):
        """Every issue the site holds, in the order its search lists them, then the others the seeds
        describe, then the ones created in this run."""
        keys = []
        for key in [i.get("key") for i in self.search_seed_issues()] + self.seed_issue_keys() + list(self.created):
            if key and key not in keys and key not in self.deleted and self.exists(key):
                keys.append(key)
        return keys

    def issue_picker(self, params, route_body, site):
        """The picker's sections: the history the seed names and the issues created in this run ("hs"), the
        site's other issues ("cs", those of currentJQL when the site reads it), each matching the typed
        text in its key or summary; a seed's further sections as written."""
        typed = (params.get("query") or "").strip()
        typed = "" if typed == "null" else typed
        current = params.get("currentIssueKey") or ""
        issues = [self.issue_answer(k, "2", site) for k in self.picker_keys() if k != current]
        issues = [i for i in issues if i]

        def matches(issue):
            summary = str(issue.get("fields", {}).get("summary") or "")
            return not typed or typed.lower() in issue.get("key", "").lower() or typed.lower() in summary.lower()

        issues = [i for i in issues if matches(i)]
        jql = params.get("currentJQL")
        in_jql = {i.get("key") for i in issues}
        if jql:
            try:
                in_jql = {i.get("key") for i in filter_and_sort(
                    jql, issues, self.me(), known=self.known_key, full=lambda i: self.issue_answer(i.get("key"), "2", site),
                    seeded=lambda i: True, project_known=self.project_known)}
            except Exception:  # a query the site cannot read holds for every issue
                pass
        seeded = route_body.get("sections") if isinstance(route_body, dict) else None
        seeded = [s for s in seeded or [] if isinstance(s, dict)]
        history = [i.get("key") for s in seeded if s.get("id") == "hs" for i in s.get("issues", [])] + list(self.created)
        shown_history = [i for i in issues if i.get("key") in history]
        shown_current = [i for i in issues if i.get("key") not in history and i.get("key") in in_jql]

        def entry(issue):
            f = issue.get("fields", {})
            summary = str(f.get("summary") or "")
            icon = urlsplit(str((f.get("issuetype") or {}).get("iconUrl") or ""))
            out = {"key": issue.get("key"), "keyHtml": marked(issue.get("key", ""), typed),
                   "img": icon.path + ("?" + icon.query if icon.query else ""),
                   "summary": marked(summary, typed), "summaryText": summary}
            if str(issue.get("id", "")).isdigit():
                out["id"] = int(issue["id"])
            return out

        def section(sid, label, listed):
            return {"label": label, "sub": "Showing %d of %d matching issues" % (len(listed), len(listed)),
                    "id": sid, "issues": [entry(i) for i in listed]}

        sections = [section("hs", "History Search", shown_history), section("cs", "Current Search", shown_current)]
        sections += [copy.deepcopy(s) for s in seeded if s.get("id") not in ("hs", "cs")]
        return json_answer(200, {"sections": sections})

    # ----- the change history: what the run's writes changed, as a site logs it

    def history_before(self, method, path):
        """The issue a write names and its fields before the write (None for a read or another call)."""
        if method == "GET":
            return None
        m = ISSUE_PATH.match(path) or ATTACH_PATH.match(path)
        if not m:
            return None
        ref = m.group(2)
        part = m.group(3) if m.re is ISSUE_PATH else "attachments"
        if ref in ("picker", "createmeta", "bulk", "properties") or part in ("comment", "watchers", "votes", "editmeta"):
            return None
        key = self.key_of(ref)
        if not self.exists(key) or (part is None and method not in ("PUT", "POST")):
            return None
        return key, self.fields_now(key)

    def history_after(self, watched, out):
        if watched is None or out is None or not 200 <= out[0] < 300:
            return
        key, before = watched
        if not self.exists(key):
            return
        self.add_history(key, self.history_items(key, before, self.fields_now(key)))

    def fields_now(self, key):
        return copy.deepcopy((self.issue_answer(key, "2", "") or {}).get("fields", {}))

    def add_history(self, key, items):
        if not items:
            return
        me = self.me()
        author = {k: me[k] for k in ("self", "name", "key", "accountId", "emailAddress", "avatarUrls", "displayName",
                                     "active", "timeZone", "accountType") if k in me}
        self.histories.setdefault(key, []).append(
            {"id": self.next_id(), "author": author, "created": now_text(), "items": items})

    # Fields a site does not log as changes of their own (or logs under another name, below).
    NOT_LOGGED = {"updated", "created", "creator", "lastViewed", "comment", "worklog", "watches", "votes", "attachment",
                  "issuelinks", "subtasks", "timetracking", "progress", "aggregateprogress", "workratio", "timespent",
                  "timeestimate", "timeoriginalestimate", "aggregatetimespent", "aggregatetimeestimate",
                  "aggregatetimeoriginalestimate", "statuscategorychangedate", "resolutiondate", "project"}
    # The names a site's change log gives the system fields that differ from their ids.
    LOGGED_AS = {"fixVersions": "Fix Version", "versions": "Version", "components": "Component"}

    def history_items(self, key, before, after):
        """The items of one change: each field whose value differs, the time tracking in seconds, the files."""
        items = []
        meta = None
        for name in list(before) + [n for n in after if n not in before]:
            if name in self.NOT_LOGGED:
                continue
            old, new = self.logged_value(before.get(name)), self.logged_value(after.get(name))
            if old == new:
                continue
            custom = name.startswith("customfield_")
            if custom and meta is None:
                meta = self.field_meta(key)
            label = (meta or {}).get(name, (name,))[0] if custom else self.LOGGED_AS.get(name, name)
            items.append(self.history_item(label, "custom" if custom else "jira", name, old, new))
        spent = [(before.get("timetracking") or {}).get(m) for m in ("originalEstimateSeconds",
                                                                     "remainingEstimateSeconds", "timeSpentSeconds")]
        now = [(after.get("timetracking") or {}).get(m) for m in ("originalEstimateSeconds",
                                                                  "remainingEstimateSeconds", "timeSpentSeconds")]
        for label, old, new in zip(("timeoriginalestimate", "timeestimate", "timespent"), spent, now):
            if (old or 0) != (new or 0):
                old_text = None if old is None else str(old)
                new_text = None if new is None else str(new)
                items.append(self.history_item(label, "jira", label, (old_text, old_text), (new_text, new_text)))
        had = {str(a.get("id")): a for a in before.get("attachment") or []}
        has = {str(a.get("id")): a for a in after.get("attachment") or []}
        for aid in [a for a in has if a not in had]:
            items.append(self.history_item("Attachment", "jira", "attachment", (None, None),
                                           (aid, has[aid].get("filename"))))
        for aid in [a for a in had if a not in has]:
            items.append(self.history_item("Attachment", "jira", "attachment", (aid, had[aid].get("filename")),
                                           (None, None)))
        return items

    def history_item(self, label, kind, field_id, old, new):
        item = {"field": label, "fieldtype": kind}
        if self.shape == "cloud":
            item["fieldId"] = field_id
        item.update({"from": old[0], "fromString": old[1], "to": new[0], "toString": new[1]})
        return item

    def logged_value(self, value):
        """(from/to, fromString/toString) of a field's value as a change log gives it: a user by its name or
        account id and shown name, a value of a list by its id and name, texts as they are."""
        if value is None or value == [] or value == "":
            return None, None
        if is_doc(value):
            return None, to_text(value)
        if isinstance(value, dict):
            if any(value.get(m) for m in ("accountId", "emailAddress")) or "displayName" in value:
                ref = value.get("accountId") if self.shape == "cloud" else value.get("name") or value.get("key")
                return ref, value.get("displayName") or ref
            shown = next((value[m] for m in ("name", "value", "key", "displayName") if value.get(m) is not None), None)
            ref = value.get("id")
            return None if ref is None else str(ref), None if shown is None else str(shown)
        if isinstance(value, list):
            if all(not isinstance(v, dict) for v in value):
                return None, " ".join(str(v) for v in value)
            pairs = [self.logged_value(v) for v in value]
            refs = [p[0] for p in pairs if p[0]]
            return (", ".join(refs) or None), ", ".join(p[1] or "" for p in pairs)
        if isinstance(value, bool):
            return None, "true" if value else "false"
        return None, str(value)

    def link_changed(self, source, target, link_type, link_id, removed=False):
        """A link made or removed: each issue's history names the other with the text it reads the link by."""
        for key, other, text in ((source, target, link_type.get("outward")), (target, source, link_type.get("inward"))):
            said = "This issue %s %s" % (text or link_type.get("name", ""), other)
            entry = ((other, said), (None, None)) if removed else ((None, None), (other, said))
            self.add_history(key, [self.history_item("Link", "jira", "issuelinks", *entry)])

    def changelog_of(self, key, seeded=None):
        """The issue's change history: the seed's, then the run's, oldest first."""
        histories = copy.deepcopy((seeded or {}).get("histories") or []) if isinstance(seeded, dict) else []
        return histories + copy.deepcopy(self.histories.get(key, []))

    def with_changelog(self, key, out, method, params):
        """An issue read asked for its history (expand=changelog): the read with the history as it is now."""
        expand = [e.strip() for e in params.get("expand", "").split(",")]
        if method != "GET" or out is None or out[0] != 200 or "changelog" not in expand:
            return out
        try:
            body = json.loads(out[2].decode("utf-8"))
        except ValueError:
            return out
        histories = self.changelog_of(key, body.get("changelog"))
        body["changelog"] = {"startAt": 0, "maxResults": len(histories), "total": len(histories),
                             "histories": histories}
        return json_answer(200, body)

    def changelog_call(self, method, ref, listed, params, sent, site):
        """Cloud's change-log reads: a page of an issue's history, or the entries named by id."""
        key = self.key_of(ref)
        if not self.exists(key):
            return jira_error(404, NO_ISSUE)
        seeded = (self.issue_body(key, "2") or {}).get("changelog")
        histories = self.changelog_of(key, seeded)
        if listed:
            if method != "POST":
                return None
            wanted = {str(i) for i in (sent.get("changelogIds") if isinstance(sent, dict) else None) or []}
            chosen = [h for h in histories if str(h.get("id")) in wanted]
            return json_answer(200, {"startAt": 0, "maxResults": len(chosen), "total": len(chosen),
                                     "histories": chosen})
        if method != "GET":
            return None
        start = int(params.get("startAt", 0) or 0)
        limit = int(params.get("maxResults", 100) or 100)
        page = histories[start:start + limit]
        return json_answer(200, {"self": "%s/rest/api/3/issue/%s/changelog?maxResults=%d&startAt=%d" % (
                                     site, key, limit, start),
                                 "maxResults": limit, "startAt": start, "total": len(histories),
                                 "isLast": start + len(page) >= len(histories), "values": page})


def field_nodes(node):
    """Every field a metadata body describes (a member with a schema and an id or key): (its id, the member),
    depth first."""
    if isinstance(node, dict):
        field = node.get("fieldId") or node.get("key")
        if isinstance(node.get("schema"), dict) and isinstance(field, str):
            yield field, node
        for child in node.values():
            yield from field_nodes(child)
    elif isinstance(node, list):
        for child in node:
            yield from field_nodes(child)


def multipart_files(content_type, body):
    """(file name, content type, bytes) of each file part of a multipart/form-data body."""
    m = re.search(r'boundary="?([^";]+)"?', content_type or "")
    if not m:
        return []
    out = []
    for part in body.split(b"--" + m.group(1).encode("latin-1")):
        head, sep, data = part.partition(b"\r\n\r\n")
        if not sep:
            continue
        text = head.decode("utf-8", errors="replace")
        name = re.search(r'filename="([^"]*)"', text)
        if not name:
            continue
        kind = re.search(r"(?im)^content-type:\s*([^\r\n]+)", text)
        if data.endswith(b"\r\n"):
            data = data[:-2]
        out.append((name.group(1).split("/")[-1] or "file", kind.group(1).strip() if kind else
                    "application/octet-stream", data))
    return out


def marked(text, typed):
    """`text` as HTML with each occurrence of `typed` (any case) in bold, as the issue picker marks it."""
    if not typed:
        return html.escape(text, quote=False)
    out, at, low, want = [], 0, text.lower(), typed.lower()
    while True:
        found = low.find(want, at)
        if found < 0:
            out.append(html.escape(text[at:], quote=False))
            return "".join(out)
        out.append(html.escape(text[at:found], quote=False) + "<b>" +
                   html.escape(text[found:found + len(want)], quote=False) + "</b>")
        at = found + len(want)


def version_of(text):
    return "3" if text == "3" else "2"


def user_is(user, ref):
    return isinstance(user, dict) and ref in (user.get("accountId"), user.get("name"), user.get("key"))


UNITS = {"w": 5 * 8 * 3600, "d": 8 * 3600, "h": 3600, "m": 60}


def worklog_seconds(sent):
    if not isinstance(sent, dict):
        return None
    if "timeSpentSeconds" in sent:
        try:
            return int(sent["timeSpentSeconds"])
        except (TypeError, ValueError):
            return None
    text = str(sent.get("timeSpent", "")).strip()
    if not text:
        return None
    total = 0
    for amount, unit in re.findall(r"(\d+(?:\.\d+)?)\s*([wdhm])", text):
        total += int(float(amount) * UNITS[unit])
    return total or None


def duration_text(seconds):
    parts = []
    for unit in ("w", "d", "h", "m"):
        if seconds >= UNITS[unit]:
            parts.append("%d%s" % (seconds // UNITS[unit], unit))
            seconds %= UNITS[unit]
    return " ".join(parts) or "0m"
