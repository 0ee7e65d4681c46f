#!/usr/bin/env python3
"""Local pages for the dashboard web view's tests.

Serves a fake Jira dashboard on "site" (with the header, footer, flag container
and tab strip the view strips, and links to an issue, an issue search and a page
of "other") and a plain page on "other", another port of the same host.
Prints one JSON line with the ports, then one JSON line per request received:
server, path and headers (lower-case names).
"""
import http.server
import json
import socketserver
import sys
import threading

lock = threading.Lock()

DASHBOARD = """<!doctype html><html><head><title>Dashboard</title>
<style>body{margin:0;font-family:sans-serif} #header{height:60px;background:#0747a6;color:#fff}
#footer{height:40px;background:#333;color:#fff} #aui-flag-container{background:#fc0;height:30px}
.dashboard-tabs{height:30px;background:#ddd} #dashboard-content{margin-left:120px;padding:12px}
.gadget{border:1px solid #ccc;border-radius:4px;padding:10px;margin:8px 0}</style></head><body>
<div id="header">Jira navigation</div>
<div id="aui-flag-container">A flag</div>
<div class="dashboard-tabs">Tabs</div>
<div id="dashboard-content">
  <div class="gadget"><h3>Assigned to me</h3>
    <a id="issue" href="/browse/ABC-1">ABC-1 Login fails</a></div>
  <div class="gadget"><h3>Filter results</h3>
    <a id="list" href="/issues/?jql=project%%3DABC">All ABC issues</a></div>
  <div class="gadget"><a id="away" href="http://127.0.0.1:%(other)d/elsewhere">Somewhere else</a></div>
</div>
<div id="footer">Footer</div>
</body></html>"""


def report(record):
    with lock:
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        report({"server": self.server.name, "path": self.path,
                "headers": {k.lower(): v for k, v in self.headers.items()}})
        if self.server.name == "site" and self.path.startswith("/secure/Dashboard.jspa"):
            body = (DASHBOARD % ports).encode()
        else:
            body = b"<html><body>ok</body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


servers = {}
for name in ("site", "other"):
    server = Server(("127.0.0.1", 0), Handler)
    server.name = name
    servers[name] = server
ports = {name: s.server_address[1] for name, s in servers.items()}
report({"ports": ports})
for s in servers.values():
    threading.Thread(target=s.serve_forever, daemon=True).start()
try:
    sys.stdin.read()  # ends when the test closes our input
except KeyboardInterrupt:
    pass
