"""The Tempo worklogs and plans of a demo site, for demo_state.py.

The seed lists (the timesheet's worklogs and plans) are where the state begins; from then on the calls the
client makes on them change it for as long as the process runs: a worklog or plan posted gets the next id
and what was sent, an edit or a move changes it, a deletion removes it, and the lists and searches read
the state, filtered by the worker and the dates asked for.

Two shapes, as the client calls them:
- Cloud, Tempo's own API (version 4) under "/tempo-api": worklogs/user/{account}, worklogs, worklogs/{id},
  plans/user/{account}, plans, plans/{id}.
- Data Center, the site's Tempo paths: tempo-timesheets/3/worklogs (the list), tempo-timesheets/4/worklogs
  (create), 4/worklogs/{id} (read, edit, delete), 4/worklogs/{id}/issue/{issue} (move), tempo-planning/1/plan
  (create, edit with the id in the body), 1/plan/search, 1/plan/{id} (delete).

A timesheet submitted for a period (Cloud: timesheet-approvals/user/{account}/submit?from&to; Data Center:
tempo-timesheets/4/timesheet-approval) waits for its reviewer, and reading its approval back says so
(Cloud: timesheet-approvals/user/{account}?from&to; Data Center: 4/timesheet-approval/current?userKey
&periodStartDate); a period never submitted is open.

A seed route that refuses (a status other than 2xx) keeps answering as written; an id the state does not
hold answers as its seed route does when there is one, else Tempo's 404.
"""

import demo_clock
import copy
import datetime
import json
import re
import time

CLOUD_PATH = re.compile(r"^(/tempo-api)/4/(worklogs|plans)(?:/user/([^/]+)|/(\d+))?$")
DC_LIST = "/rest/tempo-timesheets/3/worklogs"
DC_WORKLOG = re.compile(r"^/rest/tempo-timesheets/4/worklogs(?:/(\d+)/?(?:/issue/([^/]+))?)?$")
DC_PLAN = re.compile(r"^/rest/tempo-planning/1/plan(?:/(search|\d+))?$")
CLOUD_APPROVAL = re.compile(r"^/tempo-api/4/timesheet-approvals/user/([^/]+)(/submit)?$")
DC_APPROVAL = re.compile(r"^/rest/tempo-timesheets/4/timesheet-approval(/current)?$")


def answer_of(status, value):
    payload = b"" if value is None else json.dumps(value).encode("utf-8")
    return status, {"Content-Type": "application/json;charset=UTF-8"}, payload


def day_of(text):
    """The date a Tempo date or date-time text starts with, or None."""
    try:
        return datetime.date.fromisoformat(str(text or "")[:10])
    except ValueError:
        return None


def time_of(text):
    """The "HH:MM:SS" of a date-time text ("2026-01-05T09:00:00.000", "2026-01-05 09:00:00.000"), or None."""
    m = re.match(r"^\d{4}-\d{2}-\d{2}[T ](\d{2}:\d{2}(?::\d{2})?)", str(text or ""))
    if not m:
        return None
    return m.group(1) if len(m.group(1)) == 8 else m.group(1) + ":00"


def number(value):
    """An id or an amount sent as a number or a text of digits, else None."""
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return value
    if isinstance(value, float) and value.is_integer():
        return int(value)
    if isinstance(value, str) and re.match(r"^-?\d+$", value.strip()):
        return int(value.strip())
    return None


def is_amount(value):
    return number(value) is not None and number(value) >= 0


def stamp():
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", demo_clock.gmtime())


def dc_stamp():
    return time.strftime("%Y-%m-%d %H:%M:%S.0", demo_clock.gmtime())


def overlaps(first, last, since, until):
    """Whether the days first..last meet the days since..until (an end not given is open)."""
    if first is None:
        return False
    last = last or first
    return (until is None or first <= until) and (since is None or last >= since)


class DemoTempo:
    def __init__(self, state):
        self.state = state
        self.mark = None
        self.worklogs = {}   # id -> worklog in the shape's list form
        self.plans = {}      # id -> plan in the shape's list form
        self.singles = {}    # Data Center: id -> the recorded single form of a worklog (read, move)
        self.wrappers = {}   # Cloud: "worklogs"/"plans" -> the seed list's body around its results
        self.deleted = set()  # ("Worklog" or "Plan", id) deleted in this run: 404 from then on
        self.approvals = {}  # (worker, first day of the period) -> the timesheet's approval as submitted

    # ----- seeds

    def seed_routes(self):
        cloud = self.state.shape == "cloud"
        for r in self.state.routes:
            if not r.get("seed") or int(r.get("status", 200)) != 200 or r.get("queryMatch") or r.get("bodyMatch"):
                continue
            method, path = r.get("method", "GET"), r.get("path", "")
            m = CLOUD_PATH.match(path)
            if cloud and m and method == "GET" and m.group(3):
                yield m.group(2), r
            elif not cloud and method == "GET" and path == DC_LIST:
                yield "worklogs", r
            elif not cloud and method == "POST" and path == "/rest/tempo-planning/1/plan/search":
                yield "plans", r
            elif not cloud and method == "GET" and DC_WORKLOG.match(path) and DC_WORKLOG.match(path).group(1) \
                    and not DC_WORKLOG.match(path).group(2):
                yield "single", r

    def load(self):
        """Reads the seeds when the state has none yet, or again when a test rewrote a seed list."""
        routes = list(self.seed_routes())
        mark = tuple((kind, r.get("path"), r.get("body"), r.get("bodyFile")) for kind, r in routes)
        if mark == self.mark:
            return
        self.mark = mark
        self.worklogs, self.plans, self.singles, self.wrappers = {}, {}, {}, {}
        self.deleted = set()
        for kind, r in routes:
            body = self.state.route_json(r)
            if kind == "single":
                if isinstance(body, dict) and number(body.get("tempoWorklogId")) is not None:
                    self.singles[number(body["tempoWorklogId"])] = body
                continue
            items = body.get("results", []) if isinstance(body, dict) else body if isinstance(body, list) else []
            if isinstance(body, dict):
                self.wrappers.setdefault(kind, {k: v for k, v in body.items() if k != "results"})
            store = self.worklogs if kind == "worklogs" else self.plans
            for item in items:
                if not isinstance(item, dict):
                    continue
                ident = number(item.get("tempoWorklogId") if kind == "worklogs" else item.get("id"))
                if ident is not None and ident not in store:
                    store[ident] = copy.deepcopy(item)

    def next_id(self, store, floor):
        return max(list(store) + [floor]) + 1

    # ----- the dispatcher

    def answer(self, method, path, params, sent, matched, site):
        """Tempo's answer from the state, or None when the state does not hold that call (or a seed that
        refuses it answers)."""
        cloud = self.state.shape == "cloud"
        approval = CLOUD_APPROVAL.match(path) if cloud else DC_APPROVAL.match(path)
        if approval:
            if matched is not None and not (200 <= int(matched.get("status", 200)) < 300):
                return None
            sent = sent if isinstance(sent, dict) else {}
            if cloud:
                return self.cloud_approval(method, approval.group(1), approval.group(2), params, sent, site)
            return self.dc_approval(method, approval.group(1), params, sent)
        m = CLOUD_PATH.match(path) if cloud else None
        dc_worklog = None if cloud else DC_WORKLOG.match(path)
        dc_plan = None if cloud else DC_PLAN.match(path)
        if not (m or dc_worklog or dc_plan or (not cloud and path == DC_LIST)):
            return None
        if matched is not None and not (200 <= int(matched.get("status", 200)) < 300):
            return None
        self.load()
        sent = sent if isinstance(sent, dict) else {}
        if m:
            prefix, kind, user, ident = m.groups()
            ident = number(ident)
            if kind == "worklogs":
                return self.cloud_worklogs(method, prefix, user, ident, params, sent, matched, site)
            return self.cloud_plans(method, prefix, user, ident, params, sent, matched, site)
        if path == DC_LIST:
            return self.dc_list(params) if method == "GET" else None
        if dc_worklog:
            return self.dc_worklogs(method, number(dc_worklog.group(1)), dc_worklog.group(2), sent, matched, site)
        return self.dc_plans(method, dc_plan.group(1), sent, matched, site)

    def unknown(self, matched, what, ident):
        if matched is not None and (what, ident) not in self.deleted:
            return None
        if self.state.shape == "cloud":
            return answer_of(404, {"errors": [{"message": "%s not found: %s" % (what, ident)}]})
        return answer_of(404, {"errorMessages": ["%s with id %s does not exist" % (what, ident)], "errors": {}})

    def remove(self, store, what, ident):
        del store[ident]
        self.deleted.add((what, ident))
        return answer_of(204, None)

    def refused(self, message):
        if self.state.shape == "cloud":
            return answer_of(400, {"errors": [{"message": message}]})
        return answer_of(400, {"errorMessages": [message], "errors": {}})

    # ----- timesheet approvals: a submitted period waits for its reviewer, and reading it back says so

    def cloud_approval(self, method, user, submit, params, sent, site):
        since, until = params.get("from", ""), params.get("to", "")
        if not day_of(since) or not day_of(until):
            return self.refused("The period needs a from and a to date (yyyy-MM-dd).")
        held = self.approvals.get((user, since))
        if submit and method == "POST":
            reviewer = sent.get("reviewerAccountId")
            if not isinstance(reviewer, str) or not reviewer:
                return self.refused("A reviewer must be chosen to submit a timesheet.")
            held = {"self": "%s/tempo-api/4/timesheet-approvals/user/%s?from=%s&to=%s" % (site, user, since, until),
                    "period": {"from": since, "to": until}, "user": {"accountId": user},
                    "reviewer": {"accountId": reviewer},
                    "status": {"key": "WAITING_FOR_APPROVAL", "comment": sent.get("comment"),
                               "actor": {"accountId": user}, "updatedAt": stamp()}}
            self.approvals[(user, since)] = held
            return answer_of(200, held)
        if not submit and method == "GET":
            return answer_of(200, held or {"period": {"from": since, "to": until}, "user": {"accountId": user},
                                           "status": {"key": "OPEN"}})
        return None

    def dc_approval(self, method, current, params, sent):
        if current and method == "GET":
            user, since = params.get("userKey", ""), params.get("periodStartDate", "")
            held = self.approvals.get((user, since))
            return answer_of(200, held or {"user": {"key": user}, "period": {"dateFrom": since}, "status": "open"})
        if current or method != "POST":
            return None
        user = (sent.get("user") or {}).get("key") if isinstance(sent.get("user"), dict) else None
        period = sent.get("period") if isinstance(sent.get("period"), dict) else {}
        action = sent.get("action") if isinstance(sent.get("action"), dict) else {}
        reviewer = (action.get("reviewer") or {}).get("key") if isinstance(action.get("reviewer"), dict) else None
        if not user or not day_of(str(period.get("dateFrom", ""))):
            return self.refused("The timesheet's user and period are required.")
        if action.get("name") != "submit" or not reviewer:
            return self.refused("A reviewer must be chosen to submit a timesheet.")
        held = {"user": {"key": user}, "period": {"dateFrom": period["dateFrom"]}, "status": "waiting_for_approval",
                "reviewer": {"key": reviewer}, "action": {"name": "submit", "comment": action.get("comment")},
                "dateUpdated": dc_stamp()}
        self.approvals[(user, period["dateFrom"])] = held
        return answer_of(200, held)

    # ----- Jira's issues and projects behind the ids

    def issue_of(self, ref, site):
        """An issue by key or id: (id, key, summary, type name, type icon, project id, project key), or None."""
        ref = str(ref)
        key = self.state.key_of(ref)
        body = self.state.issue_answer(key, "2", site) if self.state.exists(key) else None
        if not body:
            return None
        f = body.get("fields", {})
        kind = f.get("issuetype") or {}
        project = f.get("project") or {}
        return (number(body.get("id")), body.get("key"), f.get("summary"), kind.get("name"), kind.get("iconUrl"),
                number(project.get("id")), project.get("key"))

    def project_of(self, ref):
        for version in ("2", "3"):
            body = self.state.seed_body("GET", "/rest/api/%s/project/%s" % (version, ref))
            if isinstance(body, dict) and body.get("key"):
                return body
        return None

    # ----- Cloud

    def cloud_list(self, kind, prefix, items, params, site):
        wrapper = copy.deepcopy(self.wrappers.get(kind, {}))
        metadata = dict(wrapper.get("metadata") or {}, count=len(items))
        wrapper.update({"self": "%s%s/4/%s" % (site, prefix, kind), "metadata": metadata, "results": items})
        return answer_of(200, wrapper)

    def cloud_worklogs(self, method, prefix, user, ident, params, sent, matched, site):
        if user is not None:
            if method != "GET":
                return None
            since, until = day_of(params.get("from")), day_of(params.get("to"))
            items = [w for w in self.worklogs.values()
                     if (w.get("author") or {}).get("accountId") == user
                     and overlaps(day_of(w.get("startDate")), None, since, until)]
            items.sort(key=lambda w: (str(w.get("startDate")), str(w.get("startTime")), w.get("tempoWorklogId")))
            return self.cloud_list("worklogs", prefix, copy.deepcopy(items), params, site)
        if ident is None:
            if method != "POST":
                return None
            problem = self.cloud_worklog_problem(sent, site, True)
            if problem:
                return self.refused(problem)
            ident = self.next_id(self.worklogs, 9100)
            now = stamp()
            worklog = {"self": "%s%s/4/worklogs/%d" % (site, prefix, ident), "tempoWorklogId": ident,
                       "createdAt": now, "updatedAt": now, "attributes": {"self": "x", "values": []}}
            self.cloud_worklog_apply(worklog, sent, site, prefix)
            self.worklogs[ident] = worklog
            return answer_of(200, copy.deepcopy(worklog))
        worklog = self.worklogs.get(ident)
        if worklog is None:
            return self.unknown(matched, "Worklog", ident)
        if method == "GET":
            return answer_of(200, copy.deepcopy(worklog))
        if method == "PUT":
            problem = self.cloud_worklog_problem(sent, site, False)
            if problem:
                return self.refused(problem)
            self.cloud_worklog_apply(worklog, sent, site, prefix)
            worklog["updatedAt"] = stamp()
            return answer_of(200, copy.deepcopy(worklog))
        if method == "DELETE":
            return self.remove(self.worklogs, "Worklog", ident)
        return None

    def cloud_worklog_problem(self, sent, site, new):
        if new or "issueId" in sent:
            if self.issue_of(sent.get("issueId", ""), site) is None:
                return "Issue with id %s does not exist" % sent.get("issueId")
        if (new or "startDate" in sent) and day_of(sent.get("startDate")) is None:
            return "startDate: a date (yyyy-MM-dd) is required"
        if (new or "timeSpentSeconds" in sent) and not is_amount(sent.get("timeSpentSeconds")):
            return "timeSpentSeconds: the time spent is required"
        return None

    def cloud_worklog_apply(self, worklog, sent, site, prefix):
        if "issueId" in sent:
            issue = self.issue_of(sent["issueId"], site)
            worklog["issue"] = {"self": "%s/rest/api/3/issue/%s" % (site, issue[0]), "id": issue[0]}
        if sent.get("authorAccountId"):
            worklog["author"] = {"self": "x", "accountId": sent["authorAccountId"]}
        worklog.setdefault("author", {"self": "x", "accountId": self.state.me().get("accountId")})
        if "timeSpentSeconds" in sent:
            worklog["timeSpentSeconds"] = number(sent["timeSpentSeconds"])
        if number(sent.get("billableSeconds")) is not None:
            worklog["billableSeconds"] = number(sent["billableSeconds"])
        elif "billableSeconds" not in worklog:
            worklog["billableSeconds"] = worklog.get("timeSpentSeconds")
        if "startDate" in sent:
            worklog["startDate"] = str(day_of(sent["startDate"]))
        if sent.get("startTime"):
            worklog["startTime"] = sent["startTime"]
        worklog.setdefault("startTime", "00:00:00")
        if "description" in sent:
            worklog["description"] = sent["description"] or ""
        if isinstance(sent.get("attributes"), list):
            worklog["attributes"] = {"self": "x", "values": [{"key": a.get("key"), "value": a.get("value")}
                                                             for a in sent["attributes"] if isinstance(a, dict)]}

    def cloud_plans(self, method, prefix, user, ident, params, sent, matched, site):
        if user is not None:
            if method != "GET":
                return None
            since, until = day_of(params.get("from")), day_of(params.get("to"))
            items = [p for p in self.plans.values()
                     if (p.get("assignee") or {}).get("id") == user
                     and overlaps(day_of(p.get("startDate")), day_of(p.get("endDate")), since, until)]
            items.sort(key=lambda p: (str(p.get("startDate")), p.get("id")))
            return self.cloud_list("plans", prefix, copy.deepcopy(items), params, site)
        if ident is None:
            if method != "POST":
                return None
            problem = self.plan_problem(sent, "startDate", "endDate", "plannedSecondsPerDay", site, True)
            if problem:
                return self.refused(problem)
            ident = self.next_id(self.plans, 800)
            plan = {"id": ident, "includeNonWorkingDays": False}
            self.cloud_plan_apply(plan, sent)
            self.plans[ident] = plan
            return answer_of(200, copy.deepcopy(plan))
        plan = self.plans.get(ident)
        if plan is None:
            return self.unknown(matched, "Plan", ident)
        if method == "GET":
            return answer_of(200, copy.deepcopy(plan))
        if method == "PUT":
            problem = self.plan_problem(sent, "startDate", "endDate", "plannedSecondsPerDay", site, False)
            if problem:
                return self.refused(problem)
            self.cloud_plan_apply(plan, sent)
            return answer_of(200, copy.deepcopy(plan))
        if method == "DELETE":
            return self.remove(self.plans, "Plan", ident)
        return None

    def plan_problem(self, sent, start, end, per_day, site, new):
        first = day_of(sent.get(start)) if (new or start in sent) else None
        if (new or start in sent) and first is None:
            return "%s: a date (yyyy-MM-dd) is required" % start
        if sent.get(end) is not None and first is not None and (day_of(sent[end]) is None or day_of(sent[end]) < first):
            return "%s: the end cannot be before the start" % end
        if (new or per_day in sent) and (number(sent.get(per_day)) or 0) <= 0:
            return "%s: the planned time is required" % per_day
        kind = sent.get("planItemType")
        if new and kind == "ISSUE" and self.issue_of(sent.get("planItemId", ""), site) is None:
            return "Issue with id %s does not exist" % sent.get("planItemId")
        if new and kind == "PROJECT" and self.project_of(sent.get("planItemId", "")) is None:
            return "Project with id %s does not exist" % sent.get("planItemId")
        return None

    def cloud_plan_apply(self, plan, sent):
        if "startDate" in sent:
            plan["startDate"] = str(day_of(sent["startDate"]))
        if sent.get("endDate") or "endDate" not in plan:
            plan["endDate"] = str(day_of(sent.get("endDate")) or plan["startDate"])
        if "plannedSecondsPerDay" in sent:
            plan["plannedSecondsPerDay"] = number(sent["plannedSecondsPerDay"])
        if "description" in sent:
            plan["description"] = sent["description"] or ""
        if isinstance(sent.get("includeNonWorkingDays"), bool):
            plan["includeNonWorkingDays"] = sent["includeNonWorkingDays"]
        if "planItemId" in sent or "planItemType" in sent:
            item = plan.get("planItem") or {}
            plan["planItem"] = {"self": "x", "id": str(sent.get("planItemId", item.get("id"))),
                                "type": sent.get("planItemType", item.get("type"))}
        if sent.get("assigneeId"):
            plan["assignee"] = {"self": "x", "id": sent["assigneeId"], "type": sent.get("assigneeType", "USER")}
        plan.setdefault("assignee", {"self": "x", "id": self.state.me().get("accountId"), "type": "USER"})
        if sent.get("startTime"):
            plan["startTime"] = sent["startTime"]

    # ----- Data Center: worklogs

    def worker_key(self, ref):
        user = self.state.user(ref) if ref else None
        return (user or {}).get("key") or ref

    def dc_list(self, params):
        worker = self.worker_key(params.get("username") or params.get("worker"))
        since, until = day_of(params.get("dateFrom")), day_of(params.get("dateTo"))
        items = [w for w in self.worklogs.values()
                 if (not worker or w.get("worker") == worker)
                 and overlaps(day_of(w.get("dateStarted")), None, since, until)]
        items.sort(key=lambda w: (str(w.get("dateStarted")), w.get("tempoWorklogId")))
        return answer_of(200, [self.dc_out(w) for w in items])

    @staticmethod
    def dc_out(worklog):
        return {k: copy.deepcopy(v) for k, v in worklog.items() if not k.startswith("_")}

    def dc_written(self, worklog):
        """A worklog as the create and edit answer it: the list's form, "started" beside "dateStarted"."""
        out = self.dc_out(worklog)
        out["started"] = out.get("dateStarted")
        return out

    def dc_single(self, worklog):
        """A worklog as its own read (and the move) answer it."""
        ident = worklog["tempoWorklogId"]
        out = copy.deepcopy(self.singles.get(ident, {}))
        issue = worklog.get("issue") or {}
        recorded = out.get("issue") if isinstance(out.get("issue"), dict) else {}
        if number(recorded.get("id")) != number(issue.get("id")):
            recorded = {}
        out.update({
            "billableSeconds": worklog.get("billedSeconds"), "timeSpentSeconds": worklog.get("timeSpentSeconds"),
            "tempoWorklogId": ident, "jiraWorklogId": worklog.get("jiraWorklogId"), "originId": ident,
            "originTaskId": worklog.get("originTaskId"), "comment": worklog.get("comment"),
            "started": str(worklog.get("dateStarted", "")).replace("T", " "), "worker": worklog.get("worker"),
            "updater": worklog.get("_updater") or out.get("updater") or worklog.get("worker"),
            "dateCreated": worklog.get("dateCreated"), "dateUpdated": worklog.get("dateUpdated"),
            "attributes": copy.deepcopy(worklog.get("_attributes", out.get("attributes") or {})),
            "issue": dict(recorded, **{k: issue.get(k) for k in ("id", "key", "summary", "projectId", "projectKey",
                                                               "issueType", "iconUrl")}),
        })
        return out

    def dc_issue(self, ref, site):
        """The issue part of a worklog of the list for an issue's key or id, or None."""
        for w in self.worklogs.values():
            issue = w.get("issue") or {}
            if str(ref) in (str(issue.get("id")), str(issue.get("key"))):
                return copy.deepcopy(issue)
        found = self.issue_of(ref, site)
        if found is None:
            return None
        ident, key, summary, kind, icon, project_id, project_key = found
        return {"key": key, "id": ident, "summary": summary, "issueType": kind, "iconUrl": icon,
                "projectId": project_id, "projectKey": project_key}

    def dc_worklogs(self, method, ident, move_to, sent, matched, site):
        if ident is None:
            return self.dc_create(sent, site) if method == "POST" else None
        worklog = self.worklogs.get(ident)
        if worklog is None:
            return self.unknown(matched, "Worklog", ident)
        if move_to is not None:
            if method != "PUT":
                return None
            issue = self.dc_issue(move_to, site)
            if issue is None:
                return self.refused("Issue %s does not exist" % move_to)
            problem = self.dc_problem(sent, False)
            if problem:
                return self.refused(problem)
            self.dc_apply(worklog, {k: v for k, v in sent.items() if k != "originTaskId"})
            worklog["issue"], worklog["originTaskId"] = issue, issue["id"]
            return answer_of(200, self.dc_single(worklog))
        if method == "GET":
            return answer_of(200, self.dc_single(worklog))
        if method == "PUT":
            problem = self.dc_problem(sent, False)
            if problem:
                return self.refused(problem)
            task = sent.get("originTaskId")
            if task is not None and number(task) != number(worklog.get("originTaskId")):
                issue = self.dc_issue(task, site)
                if issue is None:
                    return self.refused("Issue %s does not exist" % task)
                worklog["issue"], worklog["originTaskId"] = issue, issue["id"]
            self.dc_apply(worklog, sent)
            return answer_of(200, [self.dc_written(worklog)])
        if method == "DELETE":
            return self.remove(self.worklogs, "Worklog", ident)
        return None

    def dc_problem(self, sent, new):
        if (new or "started" in sent) and day_of(sent.get("started")) is None:
            return "started: a date is required"
        if (new or "timeSpentSeconds" in sent) and not is_amount(sent.get("timeSpentSeconds")):
            return "timeSpentSeconds: the time spent is required"
        # Tempo Server names the worker by the Jira user key; a user's name where it differs
        # from the key names no worker.
        worker = sent.get("worker") or sent.get("workerId")
        user = self.state.user(worker) if isinstance(worker, str) else None
        if user and user.get("key") and user.get("key") != worker:
            return "worker: %s is not a user key" % worker
        start = day_of(sent.get("started"))
        if sent.get("endDate") and start and (day_of(sent["endDate"]) is None or day_of(sent["endDate"]) < start):
            return "endDate: the end cannot be before the start"
        return None

    def dc_create(self, sent, site):
        """A worklog a day from "started" to "endDate" (working days only over several, unless asked)."""
        problem = self.dc_problem(sent, True)
        if problem:
            return self.refused(problem)
        issue = self.dc_issue(sent.get("originTaskId", ""), site)
        if issue is None:
            return self.refused("Issue %s does not exist" % sent.get("originTaskId"))
        first = day_of(sent["started"])
        last = day_of(sent.get("endDate")) or first
        days = [first + datetime.timedelta(days=n) for n in range((last - first).days + 1)]
        if len(days) > 1 and not sent.get("includeNonWorkingDays"):
            days = [d for d in days if d.weekday() < 5] or days[:1]
        made = []
        for day in days:
            ident = self.next_id(self.worklogs, 500)
            now = dc_stamp()
            worklog = {"self": "%s/rest/tempo-timesheets/4/worklogs/%d" % (site, ident), "id": ident,
                       "tempoWorklogId": ident, "jiraWorklogId": ident + 10000, "originId": ident,
                       "issue": issue, "originTaskId": issue["id"], "worker": self.state.me().get("key"),
                       "dateCreated": now, "comment": "", "workAttributeValues": []}
            self.dc_apply(worklog, dict(sent, started="%sT%s.000" % (day, time_of(sent["started"]) or "00:00:00")))
            self.worklogs[ident] = worklog
            made.append(self.dc_written(worklog))
        return answer_of(200, made)

    def dc_apply(self, worklog, sent):
        if "started" in sent:
            when = time_of(sent["started"]) or time_of(worklog.get("dateStarted")) or "00:00:00"
            worklog["dateStarted"] = "%sT%s.000" % (day_of(sent["started"]), when)
        worker = sent.get("worker") or sent.get("workerId")
        if worker:
            worklog["worker"] = worker
        if "comment" in sent:
            worklog["comment"] = sent["comment"] or ""
        if "timeSpentSeconds" in sent:
            worklog["timeSpentSeconds"] = number(sent["timeSpentSeconds"])
        if number(sent.get("billableSeconds")) is not None:
            worklog["billedSeconds"] = number(sent["billableSeconds"])
        elif "billedSeconds" not in worklog:
            worklog["billedSeconds"] = worklog.get("timeSpentSeconds")
        if isinstance(sent.get("attributes"), dict):
            worklog["_attributes"] = copy.deepcopy(sent["attributes"])
            worklog["workAttributeValues"] = [
                {"workAttribute": {"id": a.get("workAttributeId"), "key": key, "name": a.get("name")},
                 "value": a.get("value")}
                for key, a in sent["attributes"].items() if isinstance(a, dict)]
        worklog["_updater"] = self.state.me().get("key")
        worklog["dateUpdated"] = dc_stamp()

    # ----- Data Center: plans

    def dc_plans(self, method, part, sent, matched, site):
        if part == "search":
            if method != "POST":
                return None
            workers = sent.get("worker") if isinstance(sent.get("worker"), list) else []
            since, until = day_of(sent.get("from")), day_of(sent.get("to"))
            items = [p for p in self.plans.values()
                     if (not workers or (p.get("assignee") or {}).get("key") in workers)
                     and overlaps(day_of(p.get("planStart") or p.get("start")),
                                  day_of(p.get("planEnd") or p.get("end")), since, until)]
            items.sort(key=lambda p: (str(p.get("planStart") or p.get("start")), p.get("id")))
            return answer_of(200, copy.deepcopy(items))
        if part is not None:
            ident = number(part)
            if ident not in self.plans:
                return self.unknown(matched, "Plan", ident)
            if method == "GET":
                return answer_of(200, copy.deepcopy(self.plans[ident]))
            if method == "DELETE":
                return self.remove(self.plans, "Plan", ident)
            return None
        if method == "POST":
            problem = self.plan_problem(sent, "start", "end", "secondsPerDay", site, True)
            if problem:
                return self.refused(problem)
            ident = self.next_id(self.plans, 700)
            plan = {"id": ident, "allocationId": ident, "includeNonWorkingDays": False}
            self.dc_plan_apply(plan, sent, site)
            self.plans[ident] = plan
            return answer_of(200, copy.deepcopy(plan))
        if method == "PUT":
            ident = number(sent.get("allocationId"))
            plan = self.plans.get(ident)
            if plan is None:
                return self.unknown(matched, "Plan", ident)
            problem = self.plan_problem(sent, "start", "end", "secondsPerDay", site, False)
            if problem:
                return self.refused(problem)
            self.dc_plan_apply(plan, sent, site)
            return answer_of(200, [copy.deepcopy(plan)])
        return None

    def dc_plan_apply(self, plan, sent, site):
        if sent.get("start"):
            plan["start"] = plan["planStart"] = str(day_of(sent["start"]))
        if sent.get("end") or "end" not in plan:
            plan["end"] = plan["planEnd"] = str(day_of(sent.get("end")) or plan["start"])
        if "secondsPerDay" in sent:
            plan["secondsPerDay"] = number(sent["secondsPerDay"])
        days = (day_of(plan["end"]) - day_of(plan["start"])).days + 1
        plan["timePlannedSeconds"] = (plan.get("secondsPerDay") or 0) * max(days, 1)
        if "description" in sent:
            plan["planDescription"] = sent["description"] or ""
        if isinstance(sent.get("includeNonWorkingDays"), bool):
            plan["includeNonWorkingDays"] = sent["includeNonWorkingDays"]
        if sent.get("assigneeKey"):
            plan["assignee"] = {"key": sent["assigneeKey"], "type": "USER"}
        plan.setdefault("assignee", {"key": self.state.me().get("key"), "type": "USER"})
        kind = sent.get("planItemType") or plan.get("planItemType")
        item = sent.get("planItemId", (plan.get("planItem") or {}).get("id"))
        if (kind, number(item)) != (plan.get("planItemType"), number((plan.get("planItem") or {}).get("id"))):
            plan["planItemType"] = kind
            plan["planItem"] = {"id": number(item), "type": kind}
            plan["planItemInfo"] = self.dc_plan_info(kind, item, site)

    def dc_plan_info(self, kind, ref, site):
        if kind == "PROJECT":
            project = self.project_of(ref) or {}
            return {"key": project.get("key"), "id": number(project.get("id")), "type": kind,
                    "name": project.get("name"), "avatarUrl": (project.get("avatarUrls") or {}).get("48x48")}
        issue = self.dc_issue(ref, site) or {}
        return {"key": issue.get("key"), "id": issue.get("id"), "type": kind, "summary": issue.get("summary"),
                "iconUrl": issue.get("iconUrl")}
