"""The add-ons' part of a demo site's remembered state, for demo_state.py.

Two add-ons keep what the client writes for as long as the process runs:

- Assets (the Cloud object API under /gateway/api/jsm/assets/workspace/<id>/v1): objects created, edited
  and deleted, comments put on an object, attachments added and removed (with the files kept by the
  media store the object's credentials name, /media on the site itself). The object lists (navigation
  lists, AQL searches, quick search) and an object's reads answer from the seeds with those changes in.
- Product Discovery: ideas created, their fields written (archiving is a write of the archive fields),
  and the project's views and sections created, saved and renamed. The idea search, an idea's details
  and the project's configuration answer from the seeds with the changes in.

As with the issues, a seed is where the state begins: a read nothing has changed is the seed's own
answer, and a seed that refuses (a status outside 2xx) answers as recorded.
"""

import demo_clock
import copy
import json
import re
import time
import uuid

ASSETS = re.compile(r"^(/gateway/api/jsm/assets/workspace/([^/]+)/v1)(/.*)$")
MEDIA_UPLOAD = "/media/file/binary"
MEDIA_FILE = re.compile(r"^/media/file/([^/]+)/binary$")
ISSUE_WRITE = re.compile(r"^/rest/api/(?:2|3|latest)/issue/([^/]+)$")
IDEA_CREATE = re.compile(r"^/rest/api/(?:2|3|latest)/issue$")
GATEWAY = "/gateway/api/graphql"
IDEA_SEARCH = "/rest/polaris/issues/search"
IDEA_GET = "/rest/polaris/issues/get"
LIST_SUFFIXES = ("/object/navlist", "/object/navlist/aql", "/object/aql", "/rapidsearch/object")
FIELD_TYPE = "PolarisIdeaField"


def answer(status, value):
    payload = b"" if value is None else json.dumps(value).encode("utf-8")
    return status, {"Content-Type": "application/json;charset=UTF-8"}, payload


def refusal(status, *messages, errors=None):
    return answer(status, {"errorMessages": list(messages), "errors": errors or {}})


def stamp():
    return time.strftime("%Y-%m-%dT%H:%M:%S.000Z", demo_clock.gmtime())


def jira_stamp():
    return time.strftime("%Y-%m-%dT%H:%M:%S.000+0000", demo_clock.gmtime())


def accepted(route):
    return route is None or 200 <= int(route.get("status", 200)) < 300


def number(text):
    m = re.search(r"(\d+)$", str(text or ""))
    return int(m.group(1)) if m else 0


# ----- a small part of AQL: the conditions the client builds, joined by AND

AQL_CONDITION = re.compile(
    r'^\s*(?:(objectTypeId|objectSchemaId|objectType|Key|label|Name)\s*(=|like|LIKE)\s*"?([^"]*?)"?'
    r'|object\s+HAVING\s+outR\(\s*Key\s*=\s*"?([^")]*)"?\s*\))\s*$')


def aql_conditions(query):
    """The conditions of `query`, or None when it holds a part this reading does not know."""
    text = re.sub(r"(?i)\s+order\s+by\s+.*$", "", query or "").strip()
    if not text:
        return []
    out = []
    for part in re.split(r"(?i)\s+AND\s+", text):
        part = part.strip()
        while part.startswith("(") and part.endswith(")") and "outR(" not in part[1:4]:
            part = part[1:-1].strip()
        m = AQL_CONDITION.match(part)
        if not m:
            return None
        out.append(("references", "=", m.group(4)) if m.group(4) is not None else (m.group(1), m.group(2).lower(),
                                                                                       m.group(3)))
    return out


class DemoApps:
    def __init__(self, state):
        self.state = state
        # Assets
        self.objects = {}          # object id -> the object's whole body as the run made it
        self.removed = set()       # object ids deleted in this run
        self.created = set()       # ids of the objects created in this run
        self.object_comments = {}  # object id -> [comment] added in this run, oldest first
        self.object_files = {}     # object id -> [attachment] added in this run
        self.removed_files = set()
        self.media = {}            # media file id -> (content type, bytes)
        self.counter = 0
        # Product Discovery
        self.idea_fields = {}      # idea key -> {field: value in the idea search's form}
        self.ideas = []            # ideas created in this run, in the idea search's form
        self.config = None         # the project configuration once a view or section was written

    # ----- the dispatcher

    def answer(self, method, path, sent, params, body, headers, matched, route_body, site):
        if not accepted(matched):
            return None  # a refusing seed answers as recorded
        m = ASSETS.match(path)
        if m:
            return self.assets(method, m.group(1), m.group(2), m.group(3), sent, params, matched, route_body, site)
        if path == MEDIA_UPLOAD and method == "POST" and matched is None:
            return self.store_media(params, body, headers)
        m = MEDIA_FILE.match(path)
        if m and method == "GET" and m.group(1) in self.media:
            kind, data = self.media[m.group(1)]
            return 200, {"Content-Type": kind}, data
        if self.state.shape != "cloud" or not isinstance(sent, dict):
            return None
        if path == GATEWAY and method == "POST":
            return self.gateway(sent, route_body)
        if path == IDEA_SEARCH and method == "POST":
            return self.idea_search(sent, route_body)
        if path == IDEA_GET and method == "POST":
            return self.idea_details(sent, route_body)
        if IDEA_CREATE.match(path) and method == "POST":
            return self.create_idea(sent, site)
        m = ISSUE_WRITE.match(path)
        if m and method in ("PUT", "GET"):
            return self.idea_call(method, m.group(1), path, sent, matched, site)
        return None

    # ----- Assets: where the seeds hold objects

    def seed_lists(self, base):
        """(route, body) of each seed answering an object list in the workspace `base`."""
        for r in self.state.routes:
            if r.get("seed") and any(r.get("path") == base + s for s in LIST_SUFFIXES) and accepted(r):
                body = self.state.route_json(r)
                if isinstance(body, dict):
                    yield r, body

    @staticmethod
    def entries(body):
        if not isinstance(body, dict):
            return []
        return body.get("objectEntries") or body.get("values") or []

    def seed_object(self, base, oid):
        body = self.state.seed_body("GET", base + "/object/" + oid)
        if isinstance(body, dict):
            return body
        for _, listed in self.seed_lists(base):
            for e in self.entries(listed):
                if str(e.get("id")) == oid:
                    return dict(copy.deepcopy(e), attributes=copy.deepcopy(e.get("attributes") or []))
        return None

    def find_object(self, base, ref):
        """An object by id or key: the run's version, else the seeds'."""
        if ref in self.removed:
            return None
        if ref in self.objects:
            return self.objects[ref]
        for o in self.objects.values():
            if o.get("objectKey") == ref:
                return o
        found = self.seed_object(base, ref)
        if found is None:
            for _, listed in self.seed_lists(base):
                for e in self.entries(listed):
                    if e.get("objectKey") == ref:
                        found = self.seed_object(base, str(e.get("id")))
                        break
                if found is not None:
                    break
        if found is not None and str(found.get("id")) in self.removed:
            return None
        return found

    def known_ids(self, base):
        ids = {str(o) for o in self.objects} | set(self.removed)
        for _, listed in self.seed_lists(base):
            ids |= {str(e.get("id")) for e in self.entries(listed)}
        for r in self.state.routes:
            m = re.match(re.escape(base) + r"/object/(\d+)$", r.get("path", ""))
            if m and r.get("seed"):
                ids.add(m.group(1))
        return ids

    def next_object_id(self, base):
        return str(max([number(i) for i in self.known_ids(base)] + [0]) + 1)

    def next_id(self):
        self.counter += 1
        return str(900000 + self.counter)

    def touched(self):
        return bool(self.objects or self.removed)

    # ----- Assets: the calls

    def assets(self, method, base, workspace, rest, sent, params, matched, route_body, site):
        m = re.match(r"^/object/(\d+)$", rest)
        if m:
            return self.object_call(method, base, workspace, m.group(1), sent, matched, site)
        if rest == "/object/create" and method == "POST":
            return self.create_object(base, workspace, sent if isinstance(sent, dict) else {}, site)
        if method == "POST" and rest in ("/object/navlist", "/object/navlist/aql"):
            return self.navlist(base, rest, sent if isinstance(sent, dict) else {}, route_body)
        if method == "POST" and rest == "/object/aql":
            return self.aql_list(base, (sent or {}).get("qlQuery", ""), route_body)
        if method == "GET" and rest == "/rapidsearch/object":
            return self.quick_search(base, params.get("searchTerm", ""), route_body)
        if method == "POST" and rest == "/objectcomment":
            return self.add_object_comment(base, workspace, sent if isinstance(sent, dict) else {})
        m = re.match(r"^/object/(\d+)/(activity|referenceinfo)$", rest)
        if m and method == "GET":
            return self.object_part(base, m.group(1), m.group(2), params, matched, route_body)
        m = re.match(r"^/objectconnectedtickets/(\d+)/tickets$", rest)
        if m and method == "GET" and matched is None and self.find_object(base, m.group(1)) is not None:
            return answer(200, {"tickets": [], "allTicketsQuery": ""})
        m = re.match(r"^/attachments/object/(\d+)(/credentials)?$", rest)
        if m:
            return self.attachments(method, base, workspace, m.group(1), bool(m.group(2)), sent, matched,
                                    route_body, site)
        m = re.match(r"^/attachments/(\d+)$", rest)
        if m and method == "DELETE":
            return self.remove_attachment(base, m.group(1), matched)
        return None

    def object_call(self, method, base, workspace, oid, sent, matched, site):
        found = self.find_object(base, oid)
        if found is None:
            if matched is not None and oid not in self.removed:
                return None
            return refusal(404, "The object %s does not exist." % oid)
        if method == "GET":
            return answer(200, copy.deepcopy(found))
        if method == "PUT":
            obj = copy.deepcopy(found)
            self.write_attributes(base, workspace, obj, (sent or {}).get("attributes") or [], site)
            obj["updated"] = stamp()
            self.objects[oid] = obj
            return answer(200, copy.deepcopy(obj))
        if method == "DELETE":
            self.objects.pop(oid, None)
            self.removed.add(oid)
            return answer(204, None)
        return None

    def type_attributes(self, base, type_id, schema_id=None):
        """The attribute definitions of an object type: its own seed, else its schema's."""
        listed = self.state.seed_body("GET", base + "/objecttype/%s/attributes" % type_id)
        if isinstance(listed, list) and listed:
            return listed
        if schema_id:
            listed = self.state.seed_body("GET", base + "/objectschema/%s/attributes" % schema_id)
            if isinstance(listed, list):
                return [a for a in listed if str(a.get("objectType", {}).get("id", type_id)) == str(type_id)]
        return []

    def object_type(self, base, type_id):
        for _, listed in self.seed_lists(base):
            for e in self.entries(listed):
                if str((e.get("objectType") or {}).get("id")) == str(type_id):
                    return copy.deepcopy(e["objectType"])
        for r in self.state.routes:
            if r.get("seed") and re.match(re.escape(base) + r"/objectschema/[^/]+/objecttypes(/flat)?$", r.get("path", "")):
                listed = self.state.route_json(r)
                for t in listed if isinstance(listed, list) else (listed or {}).get("values", []) or []:
                    if str(t.get("id")) == str(type_id):
                        return copy.deepcopy(t)
        return None

    def schema_key(self, base, schema_id):
        body = self.state.seed_body("GET", base + "/objectschema/list") or {}
        for s in body.get("values", []) if isinstance(body, dict) else []:
            if str(s.get("id")) == str(schema_id):
                return s.get("objectSchemaKey")
        return None

    def attribute_values(self, base, definition, values):
        kind = definition.get("type")
        out = []
        for v in values or []:
            value = v.get("value") if isinstance(v, dict) else v
            if value is None or value == "":
                continue
            text = value if isinstance(value, str) else json.dumps(value)
            if kind == 1:
                ref = self.find_object(base, str(value))
                if ref is None:
                    continue
                out.append({"displayValue": ref.get("label"), "referencedType": True,
                            "referencedObject": {k: copy.deepcopy(ref.get(k)) for k in
                                                 ("id", "label", "objectKey", "objectType", "name") if k in ref}})
            elif kind == 2:
                user = self.state.user(text) or {}
                out.append({"value": text, "displayValue": user.get("displayName", text), "searchValue": text,
                            "referencedType": False,
                            "user": {"displayName": user.get("displayName", text), "key": text,
                                     "avatarUrl": (user.get("avatarUrls") or {}).get("48x48", "")}})
            else:
                out.append({"value": value, "displayValue": text, "searchValue": text, "referencedType": False})
        return out

    def write_attributes(self, base, workspace, obj, sent_attributes, site):
        type_id = str((obj.get("objectType") or {}).get("id", ""))
        definitions = {str(a.get("id")): a for a in
                       self.type_attributes(base, type_id, (obj.get("objectType") or {}).get("objectSchemaId"))}
        attributes = obj.setdefault("attributes", [])
        for entry in sent_attributes:
            if not isinstance(entry, dict):
                continue
            aid = str(entry.get("objectTypeAttributeId", ""))
            current = next((a for a in attributes if str(a.get("objectTypeAttributeId")) == aid), None)
            definition = (current or {}).get("objectTypeAttribute") or definitions.get(aid) or {"id": aid}
            values = self.attribute_values(base, definition, entry.get("objectAttributeValues"))
            if current is None:
                current = {"workspaceId": workspace, "globalId": "%s:%s" % (workspace, self.next_id()),
                           "objectTypeAttributeId": aid, "objectId": obj.get("id"),
                           "objectTypeAttribute": {k: copy.deepcopy(definition[k]) for k in
                                                   ("id", "name", "label", "type", "defaultType", "editable",
                                                    "position", "referenceType", "referenceObjectTypeId",
                                                    "referenceObjectType") if k in definition}}
                current["id"] = current["globalId"].split(":")[-1]
                attributes.append(current)
            current["objectAttributeValues"] = values
            if definition.get("label") and values:
                obj["label"] = obj["name"] = values[0].get("displayValue")

    def create_object(self, base, workspace, sent, site):
        type_id = str(sent.get("objectTypeId", ""))
        object_type = self.object_type(base, type_id)
        if object_type is None:
            return refusal(400, errors={"objectTypeId": "The object type %s does not exist." % type_id})
        oid = self.next_object_id(base)
        key = "%s-%s" % (self.schema_key(base, object_type.get("objectSchemaId")) or "OBJ", oid)
        at = stamp()
        icon = (object_type.get("icon") or {})
        obj = {"workspaceId": workspace, "globalId": "%s:%s" % (workspace, oid), "id": oid, "label": "",
               "objectKey": key,
               "avatar": {"workspaceId": workspace, "url16": icon.get("url16", ""), "url48": icon.get("url48", ""),
                          "objectId": oid},
               "objectType": object_type, "created": at, "updated": at, "hasAvatar": False,
               "timestamp": int(demo_clock.now() * 1000), "attributes": [],
               "_links": {"self": "%s/jira/servicedesk/assets/object/%s" % (site, oid)}, "name": ""}
        self.write_attributes(base, workspace, obj, sent.get("attributes") or [], site)
        if not obj["label"]:
            return refusal(400, errors={"label": "The object needs a value for its label attribute."})
        self.objects[oid] = obj
        self.created.add(oid)
        return answer(201, copy.deepcopy(obj))

    # ----- Assets: lists

    def listed_form(self, entry, obj):
        """A list's entry of an object the run holds: the entry as seeded with the object's values."""
        out = copy.deepcopy(entry) if entry else {k: copy.deepcopy(v) for k, v in obj.items() if k != "attributes"}
        for k in ("label", "name", "objectKey", "updated", "objectType"):
            if k in obj:
                out[k] = copy.deepcopy(obj[k])
        if entry and "attributes" in entry:
            out["attributes"] = copy.deepcopy(obj.get("attributes", []))
        return out

    def matches_filters(self, obj, filters):
        for f in filters or []:
            wanted = set(str(v) for v in f.get("selectedValues") or [])
            if not wanted:
                continue
            attribute = next((a for a in obj.get("attributes", [])
                              if str(a.get("objectTypeAttributeId")) == str(f.get("objectTypeAttributeId"))), None)
            shown = set()
            for v in (attribute or {}).get("objectAttributeValues", []):
                shown |= {str(v.get(k)) for k in ("value", "displayValue", "searchValue") if v.get(k) is not None}
            if not wanted & shown:
                return False
        return True

    def matches_aql(self, obj, conditions):
        for field, op, value in conditions:
            if field == "objectTypeId" and str((obj.get("objectType") or {}).get("id")) != value:
                return False
            if field == "objectSchemaId" and str((obj.get("objectType") or {}).get("objectSchemaId")) != value:
                return False
            if field == "objectType" and (obj.get("objectType") or {}).get("name") != value:
                return False
            if field == "Key" and obj.get("objectKey") != value:
                return False
            if field in ("label", "Name"):
                label = str(obj.get("label", ""))
                if (op == "like" and value.lower() not in label.lower()) or (op == "=" and label != value):
                    return False
            if field == "references" and not any(
                    (v.get("referencedObject") or {}).get("objectKey") == value
                    for a in obj.get("attributes", []) for v in a.get("objectAttributeValues", [])):
                return False
        return True

    def merged(self, entries, include):
        """`entries` with the run's deletions and edits in, and the run's objects `include` takes added."""
        out = []
        seen = set()
        for e in entries:
            oid = str(e.get("id"))
            seen.add(oid)
            if oid in self.removed:
                continue
            if oid in self.objects:
                if include(self.objects[oid]) is False:
                    continue
                out.append(self.listed_form(e, self.objects[oid]))
            else:
                out.append(e)
        for oid, obj in self.objects.items():
            if oid not in seen and include(obj):
                out.append(self.listed_form(None, obj))
        return out

    def all_pages(self, base, rest, type_id):
        """Every seeded page of a type's unfiltered navigation list, in page order."""
        pages = []
        for r, body in self.seed_lists(base):
            wanted = r.get("bodyMatch") or {}
            if r.get("path") == base + rest and set(wanted) <= {"page"} and "objectEntries" in body:
                pages.append((int(wanted.get("page", 1)), body))
        entries = []
        for _, body in sorted(pages, key=lambda p: p[0]):
            entries += [e for e in body["objectEntries"]
                        if not type_id or str((e.get("objectType") or {}).get("id")) == type_id]
        return entries

    def navlist(self, base, rest, sent, route_body):
        if not self.touched() or not isinstance(route_body, dict):
            return None
        type_id = str(sent.get("objectTypeId") or "")
        filters = [f for f in sent.get("filters") or [] if f.get("selectedValues")]
        conditions = aql_conditions(sent.get("qlQuery", "")) if rest.endswith("/aql") else []
        if rest.endswith("/aql") or filters:
            entries = list(route_body.get("objectEntries") or [])
        else:
            entries = self.all_pages(base, rest, type_id) or list(route_body.get("objectEntries") or [])

        def include(obj):
            if type_id and str((obj.get("objectType") or {}).get("id")) != type_id:
                return False
            if conditions is None or str(obj.get("id")) not in self.created:
                return None  # a query this reading does not know, or an object of the seeds: the seed decides
            return self.matches_filters(obj, filters) and self.matches_aql(obj, conditions)

        listed = self.merged(entries, include)
        per = int(sent.get("resultsPerPage") or route_body.get("pageSize") or 25)
        page = max(1, int(sent.get("page") or 1))
        shown = listed[(page - 1) * per:page * per]
        return answer(200, dict(route_body, objectEntries=shown, totalFilterCount=len(listed), pageNumber=page,
                                pageSize=per, pageObjectSize=len(shown)))

    def aql_list(self, base, query, route_body):
        if not self.touched() or not isinstance(route_body, dict):
            return None
        conditions = aql_conditions(query)
        listed = self.merged(list(route_body.get("values") or []),
                             lambda obj: None if conditions is None or str(obj.get("id")) not in self.created
                             else self.matches_aql(obj, conditions))
        return answer(200, dict(route_body, values=listed, total=len(listed), isLast=True))

    def quick_search(self, base, term, route_body):
        if not self.touched() or not isinstance(route_body, dict):
            return None
        listed = self.merged(list(route_body.get("values") or []),
                             lambda obj: term.lower() in str(obj.get("label", "")).lower())
        return answer(200, dict(route_body, values=listed))

    # ----- Assets: an object's comments, references and attachments

    def seed_comment_ids(self, base):
        ids = []
        for r in self.state.routes:
            if r.get("seed") and re.match(re.escape(base) + r"/object/\d+/activity$", r.get("path", "")):
                for v in (self.state.route_json(r) or {}).get("values", []):
                    if v.get("activityType") == "comment":
                        ids.append(number((v.get("activity") or {}).get("id")))
        return ids

    def add_object_comment(self, base, workspace, sent):
        oid = str(sent.get("objectId", ""))
        if self.find_object(base, oid) is None:
            return refusal(404, "The object %s does not exist." % oid)
        if not isinstance(sent.get("body"), (dict, str)) or not sent.get("body"):
            return refusal(400, errors={"body": "A comment needs a text."})
        taken = self.seed_comment_ids(base) + [number(c["id"]) for cs in self.object_comments.values() for c in cs]
        cid = str(max(taken + [0]) + 1)
        me = self.state.me()
        at = stamp()
        avatar = (me.get("avatarUrls") or {}).get("48x48", "")
        comment = {"workspaceId": workspace, "globalId": "%s:%s" % (workspace, cid), "created": at, "updated": at,
                   "id": cid,
                   "actor": {"avatarUrl": avatar, "displayName": me.get("displayName", ""),
                             "name": me.get("name") or me.get("accountId", ""),
                             "key": me.get("accountId") or me.get("key", ""),
                             "emailAddress": me.get("emailAddress", ""), "isDeleted": False},
                   "role": sent.get("role", 0), "body": sent["body"], "objectId": oid, "canEdit": True,
                   "canDelete": True}
        self.object_comments.setdefault(oid, []).append(comment)
        return answer(201, comment)

    def object_part(self, base, oid, part, params, matched, route_body):
        obj = self.find_object(base, oid)
        if obj is None:
            return None if matched is not None and oid not in self.removed else \
                refusal(404, "The object %s does not exist." % oid)
        if part == "referenceinfo":
            return None if matched is not None else answer(200, [])
        added = self.object_comments.get(oid, [])
        if matched is not None and not added:
            return None
        page = copy.deepcopy(route_body) if isinstance(route_body, dict) else \
            {"startAt": int(params.get("startAt", 0) or 0), "maxResults": 20, "total": 0, "values": []}
        if int(params.get("startAt", 0) or 0) == 0:
            page["values"] = [{"activityType": "comment", "activity": c} for c in reversed(added)] + \
                             list(page.get("values") or [])
        page["total"] = int(page.get("total") or 0) + len(added)
        return answer(200, page)

    def attachments(self, method, base, workspace, oid, credentials, sent, matched, route_body, site):
        if self.find_object(base, oid) is None:
            return None if matched is not None and oid not in self.removed else \
                refusal(404, "The object %s does not exist." % oid)
        if credentials:
            if matched is not None or method != "GET":
                return None
            for r in self.state.routes:
                if r.get("seed") and re.match(re.escape(base) + r"/attachments/object/\d+/credentials$",
                                              r.get("path", "")) and accepted(r):
                    return answer(200, self.state.route_json(r))
            return None
        if method == "GET":
            if matched is not None and oid not in self.object_files and not self.removed_files:
                return None
            seeded = route_body if isinstance(route_body, list) else []
            kept = [a for a in seeded + self.object_files.get(oid, []) if str(a.get("id")) not in self.removed_files]
            return answer(200, kept)
        if method == "POST":
            added = []
            me = self.state.me()
            for entry in (sent or {}).get("attachments") or []:
                if not isinstance(entry, dict) or not entry.get("mediaFileId"):
                    return refusal(400, errors={"mediaFileId": "An attachment needs the media store's file id."})
                aid = self.next_id()
                added.append({"id": aid, "objectId": oid, "mediaId": entry["mediaFileId"],
                              "filename": entry.get("filename", ""), "contentType": entry.get("contentType", ""),
                              "size": entry.get("size", 0), "author": me.get("displayName", ""),
                              "created": stamp()})
            self.object_files.setdefault(oid, []).extend(added)
            return answer(200, added)
        return None

    def remove_attachment(self, base, aid, matched):
        known = any(str(a.get("id")) == aid for files in self.object_files.values() for a in files)
        if not known:
            return None if matched is not None else refusal(404, "The attachment %s does not exist." % aid)
        self.removed_files.add(aid)
        return answer(204, None)

    def store_media(self, params, body, headers):
        fid = str(uuid.uuid4())
        self.media[fid] = (headers.get("Content-Type") or "application/octet-stream", bytes(body or b""))
        return answer(201, {"data": {"id": fid, "name": params.get("name", ""), "size": len(body or b"")}})

    # ----- Product Discovery: ideas

    def discovery_projects(self):
        body = self.state.seed_body("GET", "/rest/api/3/project/search") or {}
        return {str(p.get("id")): p for p in body.get("values", []) if p.get("projectTypeKey") == "product_discovery"}

    def seed_ideas(self):
        body = self.state.seed_body("POST", IDEA_SEARCH) or {}
        return body.get("issues", []) if isinstance(body, dict) else []

    def idea_keys(self):
        return {i.get("key") for i in self.seed_ideas()} | {i["key"] for i in self.ideas}

    def idea_fields_defs(self, project_id):
        body = self.state.seed_body("GET", "/rest/polaris/v2/projects/%s/fields" % project_id) or {}
        return {f.get("key"): f for f in body.get("fields", [])} if isinstance(body, dict) else {}

    def searched_form(self, name, value, definitions):
        """A written field value as the idea search gives it: options with their texts, people as ids."""
        options = {str(o.get("id")): o for o in (definitions.get(name) or {}).get("options") or []}

        def one(v):
            if isinstance(v, dict) and "accountId" in v:
                return v["accountId"]
            if isinstance(v, dict) and "id" in v and str(v["id"]) in options:
                return copy.deepcopy(options[str(v["id"])])
            return v

        if isinstance(value, list):
            values = [one(v) for v in value]
            if values and all(isinstance(v, dict) and "accountId" in v for v in value):
                return values[0] if len(values) == 1 else values
            return values
        return one(value)

    def patched_idea(self, idea):
        idea = copy.deepcopy(idea)
        fields = idea.setdefault("fields", {})
        for name, value in self.idea_fields.get(idea.get("key"), {}).items():
            if value is None:
                fields.pop(name, None)
            else:
                fields[name] = copy.deepcopy(value)
        return idea

    def idea_search(self, sent, route_body):
        if not (self.ideas or self.idea_fields) or not isinstance(route_body, dict):
            return None
        project = str(sent.get("projectId", ""))
        issues = [self.patched_idea(i) for i in route_body.get("issues", [])]
        issues += [self.patched_idea(i) for i in self.ideas if i["projectId"] == project or not project]
        for i in issues:
            i.pop("projectId", None)
        return answer(200, dict(route_body, issues=issues))

    def create_idea(self, sent, site):
        fields = sent.get("fields") or {}
        project = str((fields.get("project") or {}).get("id", ""))
        projects = self.discovery_projects()
        if project not in projects:
            return None  # an issue of a Jira project: the issues' state creates it
        summary = str(fields.get("summary", "")).strip()
        if not summary:
            return refusal(400, errors={"summary": "You must specify a summary of the issue."})
        prefix = projects[project].get("key", "IDEA")
        seeds = self.seed_ideas()
        known = seeds + self.ideas
        idea_id = max([int(i.get("id", 0)) for i in known] + [0]) + 1
        key_number = max([number(i.get("key")) for i in known if str(i.get("key", "")).startswith(prefix + "-")]
                         + [0]) + 1
        statuses = (self.state.seed_body("POST", IDEA_SEARCH) or {}).get("statuses") or {}
        first = next((s for s, v in statuses.items() if (v.get("statusCategory") or {}).get("key") == "new"), None)
        me = self.state.me().get("accountId", "")
        at = jira_stamp()
        idea = {"id": idea_id, "key": "%s-%d" % (prefix, key_number), "projectId": project,
                "fields": {"summary": summary, "issuetype": str((fields.get("issuetype") or {}).get("id", "")),
                           "status": first, "reporter": me, "creator": me, "created": at, "updated": at,
                           "labels": []},
                "meta": {"comments": {"count": 0}, "issueLinks": {"count": 0}}}
        self.ideas.append(idea)
        return answer(201, {"id": str(idea_id), "key": idea["key"],
                            "self": "%s/rest/api/3/issue/%d" % (site, idea_id)})

    def idea_call(self, method, ref, path, sent, matched, site):
        created = next((i for i in self.ideas if ref in (i["key"], str(i["id"]))), None)
        if method == "GET":
            return self.created_idea_read(created, path, site) if created is not None else None
        key = created["key"] if created else next((i.get("key") for i in self.seed_ideas()
                                                    if ref in (i.get("key"), str(i.get("id")))), None)
        if key is None:
            return None
        definitions = self.idea_fields_defs(created["projectId"] if created else
                                            next(iter(self.discovery_projects()), ""))
        changes = self.idea_fields.setdefault(key, {})
        for name, value in ((sent or {}).get("fields") or {}).items():
            changes[name] = self.searched_form(name, value, definitions)
        changes["updated"] = jira_stamp()
        # An idea the issues' state holds takes the write there as well; a recorded answer of its own answers.
        if created is not None or (matched is None and not self.state.exists(key)):
            return answer(204, None)
        return None

    def created_idea_read(self, idea, path, site):
        """The platform read of an idea created in this run, in the shape another idea's seed has."""
        version = "3" if "/api/3/" in path else "2"
        template = None
        for r in self.state.routes:
            m = re.match(r"^/rest/api/%s/issue/([A-Z][A-Z0-9_]*-\d+)$" % version, r.get("path", ""))
            if r.get("seed") and r.get("method", "GET") == "GET" and m and m.group(1) in self.idea_keys():
                template = self.state.route_json(r)
                break
        if not isinstance(template, dict):
            return refusal(404, "Issue does not exist or you do not have permission to see it.")
        body = copy.deepcopy(template)
        body["id"] = str(idea["id"])
        body["key"] = idea["key"]
        body["self"] = "%s/rest/api/%s/issue/%s" % (site, version, idea["id"])
        fields = body.setdefault("fields", {})
        fields.update({"summary": idea["fields"]["summary"], "created": idea["fields"]["created"],
                       "updated": idea["fields"]["created"], "labels": [], "description": None,
                       "comment": {"comments": [], "total": 0, "maxResults": 50, "startAt": 0},
                       "issuelinks": [], "attachment": []})
        me = self.state.me()
        for person in ("reporter", "creator"):
            if person in fields:
                fields[person] = me
        for name, value in self.idea_fields.get(idea["key"], {}).items():
            if name in ("summary", "labels") or (name.startswith("customfield_") and not isinstance(value, dict)):
                fields[name] = value
        if isinstance(body.get("renderedFields"), dict):
            body["renderedFields"]["description"] = None
        body.pop("changelog", None)
        return answer(200, body)

    def idea_details(self, sent, route_body):
        ref = str(sent.get("issueIdOrKey", ""))
        created = next((i for i in self.ideas if ref in (i["key"], str(i["id"]))), None)
        if not isinstance(route_body, dict) or not isinstance(route_body.get("issue"), dict):
            return None
        body = copy.deepcopy(route_body)
        issue = body["issue"]
        seeded = next((i for i in self.seed_ideas() if ref in (i.get("key"), str(i.get("id")))), None)
        if created is not None:
            issue.update(id=created["id"], key=created["key"],
                         fields={"summary": created["fields"]["summary"], "description": None},
                         meta={"comments": {"count": 0, "comments": []}, "issueLinks": {"count": 0, "links": []}})
        elif seeded is not None and ref not in (issue.get("key"), str(issue.get("id"))):
            # An idea the details seed does not describe is told from the ideas list: its own id,
            # key, summary and counts, and no description (the list holds none), never the seed's.
            meta = seeded.get("meta") or {}
            issue.update(id=seeded.get("id"), key=seeded.get("key"),
                         fields={"summary": (seeded.get("fields") or {}).get("summary"), "description": None},
                         meta={"comments": dict(meta.get("comments") or {"count": 0}, comments=[]),
                               "issueLinks": dict(meta.get("issueLinks") or {"count": 0}, links=[])})
        elif issue.get("key") != ref or ref not in self.idea_fields:
            return None
        summary = self.idea_fields.get(issue["key"], {}).get("summary")
        if summary:
            issue.setdefault("fields", {})["summary"] = summary
        return answer(200, body)

    # ----- Product Discovery: views and sections

    def configuration(self):
        if self.config is None:
            for r in self.state.routes:
                if r.get("seed") and r.get("path") == GATEWAY and (r.get("bodyMatch") or {}).get(
                        "operationName") == "jira_polaris_ProjectQuery_reduced" and accepted(r):
                    self.config = self.state.route_json(r)
                    break
        return self.config

    def view_sets(self):
        """Every view set of the configuration, nested ones included."""
        project = ((self.configuration() or {}).get("data") or {}).get("polarisProject") or {}
        out = []

        def walk(sets):
            for s in sets or []:
                out.append(s)
                walk(s.get("viewsets"))

        walk(project.get("viewsets"))
        return out

    def views(self):
        return [v for s in self.view_sets() for v in s.get("views") or []]

    @staticmethod
    def field_ref(value):
        # An update names the key field "key"; the view gives it back as "issuekey".
        if isinstance(value, str):
            return {"key": "issuekey" if value == "key" else value, "__typename": FIELD_TYPE}
        return value

    def node_form(self, name, value):
        """A member of a view's update as the view's node gives it."""
        if name in ("fields", "hidden"):
            return [self.field_ref(v) for v in value or []]
        if name in ("groupBy", "verticalGroupBy"):
            return self.field_ref(value) if value else None
        if name == "sort":
            return [dict(s, field=self.field_ref(s.get("field")), __typename="PolarisSortField") for s in value or []]
        if name == "tableColumnSizes":
            return [dict(s, field=self.field_ref(s.get("field")), __typename="PolarisViewTableColumnSize")
                    for s in value or []]
        if name == "filter":
            out = []
            for f in value or []:
                values = []
                for v in f.get("values") or []:
                    if "text" in v:
                        values.append({"stringValue": v["text"], "numericValue": None, "operator": None,
                                       "__typename": "PolarisViewFilterValue"})
                    else:
                        values.append({"stringValue": None, "numericValue": v.get("value"),
                                       "operator": v.get("operator"), "__typename": "PolarisViewFilterValue"})
                out.append(dict(f, field=self.field_ref(f.get("field")) if f.get("field") else None, values=values,
                                __typename="PolarisViewFilter"))
            return out
        if name in ("groupValues", "verticalGroupValues", "fieldRollups"):
            return [dict(v, field=self.field_ref(v["field"])) if isinstance(v, dict) and "field" in v else v
                    for v in value or []]
        return copy.deepcopy(value)

    def apply_update(self, view, update):
        for name, value in (update or {}).items():
            if name in ("lastViewedTimestamp",):
                continue
            if name == "layoutType" and value is None:
                continue
            view[name] = self.node_form(name, value)
        view["updatedAt"] = stamp()

    @staticmethod
    def gateway_refusal(message):
        return answer(200, {"errors": [{"message": message, "extensions": {"statusCode": 404}}], "data": None})

    @staticmethod
    def mutation(name, node, typename):
        return answer(200, {"data": {name: {"success": True, "errors": None, "node": node, "__typename": typename}}})

    def gateway(self, sent, route_body):
        operation = sent.get("operationName")
        variables = sent.get("variables") or {}
        if operation == "jira_polaris_ProjectQuery_reduced":
            return answer(200, copy.deepcopy(self.config)) if self.config is not None else None
        if operation not in ("jira_polaris_CreateView", "jira_polaris_UpdateView", "jira_polaris_CreateViewSet",
                             "jira_polaris_UpdateViewSet", "jira_polaris_ArchivePolarisInsights",
                             "jira_polaris_UnarchivePolarisInsights"):
            return None
        if operation.startswith(("jira_polaris_ArchivePolaris", "jira_polaris_UnarchivePolaris")):
            ids = [number(c) for c in variables.get("containers") or []]
            known = {int(i.get("id", 0)) for i in self.seed_ideas() + self.ideas}
            if not ids or any(i not in known for i in ids):
                return self.gateway_refusal("The idea does not exist.")
            return None  # the ideas' archive fields hold the archiving: the recorded answer says it went
        if self.configuration() is None:
            return None
        if operation == "jira_polaris_CreateView":
            container = next((s for s in self.view_sets() if s.get("id") == variables.get("projectAri")), None)
            if container is None:
                return self.gateway_refusal("The view set does not exist.")
            xid = max([int(v.get("xid") or number(v.get("id"))) for v in self.views()] + [0]) + 1
            at = stamp()
            view = {"__typename": "PolarisView",
                    "id": re.sub(r"viewset/(\d+)/\d+$", r"view/\g<1>/%d" % xid, container["id"]), "xid": xid,
                    "name": "New View", "emoji": None, "description": None, "uuid": str(uuid.uuid4()),
                    "containsArchived": False, "immutable": False,
                    "visualizationType": variables.get("type", "TABLE"), "lastCommentsViewedTimestamp": None,
                    "sortMode": "FIELDS_SORT", "hideEmptyGroups": False, "hideEmptyColumns": False,
                    "groupBy": None, "verticalGroupBy": None, "groupValues": [], "verticalGroupValues": [],
                    "sort": [], "fields": [], "hidden": [], "filter": [], "tableColumnSizes": [],
                    "fieldRollups": [], "matrixConfig": None, "timelineConfig": None,
                    "rank": len(container.get("views") or []) + 1, "viewSetId": container["id"],
                    "enabledAutoSave": True, "layoutType": "DETAILED", "createdAt": at, "updatedAt": at}
            self.apply_update(view, variables.get("update"))
            container.setdefault("views", []).append(view)
            return self.mutation("createPolarisView", copy.deepcopy(view), "CreatePolarisViewPayload")
        if operation == "jira_polaris_UpdateView":
            view = next((v for v in self.views() if v.get("id") == variables.get("id")), None)
            if view is None:
                return self.gateway_refusal("The view does not exist.")
            self.apply_update(view, variables.get("update"))
            return self.mutation("updatePolarisView", copy.deepcopy(view), "UpdatePolarisViewPayload")
        if operation == "jira_polaris_CreateViewSet":
            container = next((s for s in self.view_sets() if s.get("id") == variables.get("projectAri")), None)
            if container is None:
                return self.gateway_refusal("The view set does not exist.")
            name = str(variables.get("name") or "").strip()
            if not name:
                return self.gateway_refusal("A section needs a name.")
            sid = max([number(s.get("id")) for s in self.view_sets()] + [0]) + 1
            section = {"id": re.sub(r"/\d+$", "/%d" % sid, container["id"]), "name": name, "type": "SECTION",
                       "rank": len(container.get("viewsets") or []) + 1, "views": [], "__typename": "PolarisViewSet"}
            container.setdefault("viewsets", []).append(section)
            return self.mutation("createPolarisViewSet", {k: section[k] for k in ("id", "name", "type", "__typename")},
                                 "CreatePolarisViewSetPayload")
        if operation == "jira_polaris_UpdateViewSet":
            section = next((s for s in self.view_sets() if s.get("id") == variables.get("viewSetId")), None)
            if section is None:
                return self.gateway_refusal("The view set does not exist.")
            name = str(variables.get("name") or "").strip()
            if not name:
                return self.gateway_refusal("A section needs a name.")
            section["name"] = name
            return self.mutation("updatePolarisViewSet", copy.deepcopy(section), "UpdatePolarisViewSetPayload")
        return None
