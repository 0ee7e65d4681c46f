"""The favourite filters and dashboards of a demo site, for fake_jira.py's --state mode.

The seeds' lists are where the favourites begin. A star set or taken away in
this run (Data Center: PUT or DELETE /rest/api/1.0/{filters|dashboards}/<id>/favourite;
Cloud: POST /rest/internal/2/favourites with the entity, DELETE
/rest/internal/2/favourites/{filters|dashboards}/<id>) is kept over them, and
every read of the lists answers with it: the favourite lists gain and lose the
item, and the lists of all items carry its flag where their entries hold one.
A filter saved in the run (POST /rest/api/2/filter) gets the next id and joins
the lists (as a favourite when saved as one); an edit (PUT /rest/api/2/filter/<id>)
changes its name, description or query everywhere; a deleted one leaves them.
A seed that refuses a call answers as written; so does a route a test puts in
front (the state never sees it).
"""

import copy
import json
import re

DC_STAR = re.compile(r"^/rest/api/1\.0/(filters|dashboards)/([^/]+)/favourite$")
CLOUD_STAR = "/rest/internal/2/favourites"
CLOUD_UNSTAR = re.compile(r"^/rest/internal/2/favourites/(filters|dashboards)/([^/]+)$")
FAV_FILTERS = "/rest/api/2/filter/favourite"
ALL_FILTERS = "/rest/gadget/1.0/pickers/filters"
ONE_FILTER = re.compile(r"^/rest/api/2/filter/(\d+)$")
DASHBOARDS = "/rest/api/2/dashboard"
FLAGS = ("favourite", "isFavourite")


def json_answer(status, value):
    payload = b"" if value is None else json.dumps(value).encode("utf-8")
    return status, {"Content-Type": "application/json;charset=UTF-8"}, payload


class DemoFavourites:
    def __init__(self, state):
        self.state = state
        self.starred = {}  # (kind, id) -> True (starred in this run) or False (unstarred)
        self.filters = {}  # id -> the filter as saved or edited in this run
        self.removed = set()  # ids of the filters deleted in this run

    # ----- the seeds

    def seed(self, path, favourites=False):
        """The body of the seed answering a read of `path` (the favourite dashboards': its filter=favourite one)."""
        if not favourites:
            return self.state.seed_body("GET", path)
        for r in self.state.routes:
            if r.get("seed") and r.get("method", "GET") in ("*", "GET") and r.get("path") == path \
                    and (r.get("queryMatch") or {}).get("filter") == "favourite":
                return self.state.route_json(r)
        return None

    def seed_items(self, kind, favourites):
        if kind == "filters":
            body = self.seed(FAV_FILTERS) if favourites else self.seed(ALL_FILTERS)
            items = body if isinstance(body, list) else (body or {}).get("filters", []) if isinstance(body, dict) else []
        else:
            body = self.seed(DASHBOARDS, favourites)
            items = body.get("dashboards", []) if isinstance(body, dict) else []
        return [i for i in items if isinstance(i, dict)]

    def known(self, kind, ident):
        if kind == "filters" and ident in self.removed:
            return False
        if kind == "filters" and ident in self.filters:
            return True
        if kind == "filters" and self.state.seed_body("GET", "/rest/api/2/filter/" + ident) is not None:
            return True
        return any(str(i.get("id")) == ident for fav in (True, False) for i in self.seed_items(kind, fav))

    def is_favourite(self, kind, ident, seeded):
        return self.starred.get((kind, ident), seeded)

    # ----- the dispatcher

    def answer(self, method, path, sent, matched, route_body, site):
        """The answer from the favourites, or None when they do not hold the call."""
        refused = matched is not None and not (200 <= int(matched.get("status", 200)) < 300)
        if refused:
            return None
        filter_answer = self.filter_call(method, path, sent, site)
        if filter_answer is not None:
            return filter_answer
        star = self.write_of(method, path, sent)
        if star is not None:
            kind, ident, on = star
            if not self.known(kind, ident):
                return None
            self.starred[(kind, ident)] = on
            # The seed's own answer stands when there is one.
            return None if matched is not None else json_answer(204, None)
        if method != "GET" or matched is None or not (self.starred or self.filters or self.removed):
            return None
        if path == FAV_FILTERS and isinstance(route_body, list):
            return json_answer(200, self.favourite_filters(route_body, site))
        if path == ALL_FILTERS and isinstance(route_body, dict):
            listed = self.current(route_body.get("filters"))
            ids = {str(i.get("id")) for i in listed if isinstance(i, dict)} | self.seeded_ids()
            listed += [{"id": i, "name": b["name"], "jql": b["jql"], "editable": True}
                       for i, b in self.filters.items() if i not in ids]
            out = dict(route_body, filters=self.flagged("filters", listed))
            if isinstance(out.get("total"), int):
                out["total"] = len(listed)
            return json_answer(200, out)
        m = ONE_FILTER.match(path)
        if m and isinstance(route_body, dict):
            return json_answer(200, self.flagged("filters", self.current([route_body]) or [route_body])[0])
        if path == DASHBOARDS and isinstance(route_body, dict):
            if (matched.get("queryMatch") or {}).get("filter") == "favourite":
                return json_answer(200, self.favourite_dashboards(route_body))
            return json_answer(200, dict(route_body, dashboards=self.flagged("dashboards", route_body.get("dashboards"))))
        return None

    def write_of(self, method, path, sent):
        """(kind, id, starred) of a favourite write, or None."""
        m = DC_STAR.match(path)
        if m and self.state.shape == "datacenter" and method in ("PUT", "DELETE"):
            return m.group(1), m.group(2), method == "PUT"
        m = CLOUD_UNSTAR.match(path)
        if m and self.state.shape == "cloud" and method == "DELETE":
            return m.group(1), m.group(2), False
        if path == CLOUD_STAR and self.state.shape == "cloud" and method == "POST":
            entity = sent.get("entity") if isinstance(sent, dict) else None
            if isinstance(entity, dict) and entity.get("type") in ("filters", "dashboards") and entity.get("id"):
                return entity["type"], str(entity["id"]), True
        return None

    # ----- the filters saved, edited and deleted

    def filter_call(self, method, path, sent, site):
        sent = sent if isinstance(sent, dict) else {}
        if path == "/rest/api/2/filter" and method == "POST":
            name = str(sent.get("name") or "").strip()
            if not name:
                return json_answer(400, {"errorMessages": [], "errors": {"filterName": "You must specify a name to save this filter as."}})
            taken = self.seeded_ids() | set(self.filters)
            ident = str(max([10000] + [int(i) for i in taken if i.isdigit()]) + 1)
            me = self.state.me() or {}
            body = {"self": site + "/rest/api/2/filter/" + ident, "id": ident, "name": name,
                    "description": str(sent.get("description") or ""), "owner": me, "jql": str(sent.get("jql") or ""),
                    "viewUrl": site + "/issues/?filter=" + ident, "favourite": bool(sent.get("favourite")),
                    "editable": True, "sharePermissions": []}
            self.filters[ident] = body
            self.starred[("filters", ident)] = bool(sent.get("favourite"))
            return json_answer(200, body)
        m = ONE_FILTER.match(path)
        if not m:
            return None
        ident = m.group(1)
        if ident in self.removed:
            return json_answer(404, {"errorMessages": ["The selected filter is not available to you, perhaps it has been deleted or had its permissions changed."], "errors": {}})
        if method == "DELETE" and self.known("filters", ident):
            self.removed.add(ident)
            self.filters.pop(ident, None)
            self.starred.pop(("filters", ident), None)
            return json_answer(204, None)
        if method == "PUT" and self.known("filters", ident):
            body = copy.deepcopy(self.filter_body(ident, site))
            for member in ("name", "description", "jql"):
                if isinstance(sent.get(member), str):
                    body[member] = sent[member]
            self.filters[ident] = body
            return json_answer(200, self.flagged("filters", [body])[0])
        if method == "GET" and ident in self.filters:
            return json_answer(200, self.flagged("filters", [self.filters[ident]])[0])
        return None

    def filter_body(self, ident, site):
        """The filter as the site holds it now: saved or edited in the run, else its seed, else its list entry."""
        if ident in self.filters:
            return self.filters[ident]
        body = self.state.seed_body("GET", "/rest/api/2/filter/" + ident)
        if isinstance(body, dict):
            return body
        entry = next((i for i in self.seed_items("filters", False) if str(i.get("id")) == ident), {})
        return {"self": site + "/rest/api/2/filter/" + ident, "id": ident, "name": entry.get("name", ""),
                "jql": entry.get("jql", ""), "editable": entry.get("editable", False), "sharePermissions": []}

    def current(self, items):
        """Filter list entries with the run's edits and deletions, and the filters saved in it after them."""
        out = []
        for item in items if isinstance(items, list) else []:
            ident = str(item.get("id")) if isinstance(item, dict) else ""
            if ident in self.removed:
                continue
            if ident in self.filters:
                item = dict(item, **{k: self.filters[ident][k] for k in ("name", "jql", "description")
                                     if k in self.filters[ident] and (k in item or k != "description")})
            out.append(item)
        return out

    # ----- the reads

    def flagged(self, kind, items):
        """The entries of a list of all items, their favourite flag (where they hold one) as the run set it."""
        out = []
        for item in items if isinstance(items, list) else []:
            if isinstance(item, dict) and (kind, str(item.get("id"))) in self.starred:
                item = dict(item)
                for flag in FLAGS:
                    if flag in item:
                        item[flag] = self.starred[(kind, str(item.get("id")))]
            out.append(item)
        return out

    def added(self, kind, seeded_ids):
        return [ident for (k, ident), on in self.starred.items() if k == kind and on and ident not in seeded_ids]

    def seeded_ids(self):
        return {str(i.get("id")) for fav in (True, False) for i in self.seed_items("filters", fav)}

    def favourite_filters(self, seeded, site):
        seeded = self.current(seeded)
        items = [i for i in self.flagged("filters", seeded)
                 if not isinstance(i, dict) or self.is_favourite("filters", str(i.get("id")), True)]
        ids = {str(i.get("id")) for i in seeded if isinstance(i, dict)}
        for ident in self.added("filters", ids):
            if ident not in self.removed:
                items.append(dict(copy.deepcopy(self.filter_body(ident, site)), favourite=True))
        return items

    def favourite_dashboards(self, seeded):
        listed = seeded.get("dashboards") if isinstance(seeded.get("dashboards"), list) else []
        items = [i for i in self.flagged("dashboards", listed)
                 if not isinstance(i, dict) or self.is_favourite("dashboards", str(i.get("id")), True)]
        ids = {str(i.get("id")) for i in listed if isinstance(i, dict)}
        everyone = {str(i.get("id")): i for i in self.seed_items("dashboards", False)}
        for ident in self.added("dashboards", ids):
            if ident in everyone:
                item = copy.deepcopy(everyone[ident])
                for flag in FLAGS:
                    if flag in item:
                        item[flag] = True
                items.append(item)
        out = dict(seeded, dashboards=items)
        if "total" in out:
            out["total"] = len(items)
        return out
