"""The favourite filters and dashboards of a demo site, for fake_jira.py's --state mode.

The seeds' lists are where the favourites begin. A star set or taken away in
this run (Data Center: PUT or DELETE /rest/api/1.0/{filters|dashboards}/<id>/favourite;
Cloud: POST /rest/internal/2/favourites with the entity, DELETE
/rest/internal/2/favourites/{filters|dashboards}/<id>) is kept over them, and
every read of the lists answers with it: the favourite lists gain and lose the
item, and the lists of all items carry its flag where their entries hold one.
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
        star = self.write_of(method, path, sent)
        if star is not None:
            kind, ident, on = star
            if not self.known(kind, ident):
                return None
            self.starred[(kind, ident)] = on
            # The seed's own answer stands when there is one.
            return None if matched is not None else json_answer(204, None)
        if method != "GET" or matched is None or not self.starred:
            return None
        if path == FAV_FILTERS and isinstance(route_body, list):
            return json_answer(200, self.favourite_filters(route_body, site))
        if path == ALL_FILTERS and isinstance(route_body, dict):
            return json_answer(200, dict(route_body, filters=self.flagged("filters", route_body.get("filters"))))
        m = ONE_FILTER.match(path)
        if m and isinstance(route_body, dict):
            return json_answer(200, self.flagged("filters", [route_body])[0])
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

    def favourite_filters(self, seeded, site):
        items = [i for i in self.flagged("filters", seeded)
                 if not isinstance(i, dict) or self.is_favourite("filters", str(i.get("id")), True)]
        ids = {str(i.get("id")) for i in seeded if isinstance(i, dict)}
        for ident in self.added("filters", ids):
            body = self.state.seed_body("GET", "/rest/api/2/filter/" + ident)
            if not isinstance(body, dict):
                entry = next((i for i in self.seed_items("filters", False) if str(i.get("id")) == ident), {})
                body = {"self": site + "/rest/api/2/filter/" + ident, "id": ident, "name": entry.get("name", ""),
                        "jql": entry.get("jql", ""), "editable": entry.get("editable", False), "sharePermissions": []}
            items.append(dict(copy.deepcopy(body), favourite=True))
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
