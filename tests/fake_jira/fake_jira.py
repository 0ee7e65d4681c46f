#!/usr/bin/env python3
"""A local stand-in for a Jira site, for the REST client's tests.

Listens on 127.0.0.1 (plain HTTP, and HTTPS when given a certificate; with
--client-ca the HTTPS listener demands a client certificate signed by that CA, with --accept-client-ca
it asks for one but also serves clients that send none; --tls12 caps it at
TLS 1.2, where a refusal is part of the handshake rather than an alert that may
race with the connection's closing).
Answers from a routes file that the test writes and may rewrite at any time:

  {"routes": [{"method": "GET", "path": "/rest/api/3/myself",
               "status": 200, "headers": {"Content-Type": "application/json"},
               "body": "...", "bodyFile": "/abs/path", "delayMs": 0,
               "drop": false, "paceMs": 0}]}

A route matches on method ("*" for any) and path (without the query), and,
when it has "bodyMatch" (an object), on the request body too: the body must be
a JSON object holding each of those members with an equal value, so one path
can serve several GraphQL operations ("bodyMatch": {"operationName": "..."}),
and, when it has "queryMatch" (an object of texts), on the query: each named
parameter must be present with that decoded value ("queryMatch": {"username":
"ann"}); other parameters may be there too; and, when it has "query" (a text),
on the raw query string. The first matching route wins. A path with no route answers 404 with a Jira
error body (and, when the environment names a file in
FAKE_JIRA_UNANSWERED, is appended to it as a JSON line: method, path, query). Every request is appended,
before it is answered, as one JSON line to the requests file: method, path,
query, headers (lower-case names), body (text) and the listener ("http" or
"https"), and the common name of the client certificate the connection presented ("clientCertificate",
empty when none).

With --state (a JSON file: {"shape": "cloud" or "datacenter", "credentials":
{...}}) the routes marked "seed" are where a remembered state begins: the calls
on issues, comments, worklogs, watchers, votes, links and searches are answered
from it (demo_state.py), and so are the Tempo add-on's worklogs and plans
(demo_tempo.py), the Assets objects and Product Discovery ideas and views
(demo_apps.py) and the favourite filters and dashboards (demo_favourites.py); a route without "seed" still answers first, and a
call to Jira's REST API (/rest/, but not an add-on's own /rest/tempo…) whose Authorization
header names no demo credential gets the site's 401.

On start it prints one line: {"http": PORT, "https": PORT or null}, and it runs until its standard input
ends. A site started by the site server (fake_jira_server.py) writes that line to its control connection
instead, and runs until that connection ends.
"""

import argparse
import json
import os
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

LOCK = threading.Lock()


# The routes as last read, with the text they were read from: a demo site's file is a megabyte of JSON,
# read on every request, and reading its text again costs a fraction of parsing it. The routes are only
# read from, never changed, by the requests that share them.
ROUTES_READ = {}


def load_routes(path):
    try:
        with open(path, "rb") as f:
            text = f.read()
    except OSError:
        return []
    kept = ROUTES_READ.get(path)
    if kept is not None and kept[0] == text:
        return kept[1]
    try:
        routes = json.loads(text).get("routes", [])
    except ValueError:
        return []
    ROUTES_READ[path] = (text, routes)
    return routes


def body_matches(route, body):
    wanted = route.get("bodyMatch")
    if not wanted:
        return True
    try:
        sent = json.loads(body.decode("utf-8"))
    except (UnicodeDecodeError, ValueError):
        return False
    if not isinstance(sent, dict):
        return False
    return all(k in sent and sent[k] == v for k, v in wanted.items())


def query_matches(route, query):
    wanted = route.get("queryMatch")
    if not wanted:
        return True
    sent = parse_qs(query, keep_blank_values=True)
    return all(k in sent and str(v) in sent[k] for k, v in wanted.items())


def site_of(handler, listener):
    host = handler.headers.get("Host") or "127.0.0.1"
    return "%s://%s" % (listener, host)


def parsed(route):
    if route is None:
        return None
    text = route.get("body")
    if text is None and "bodyFile" in route:
        try:
            with open(route["bodyFile"], "r", encoding="utf-8") as f:
                text = f.read()
        except (OSError, UnicodeDecodeError):
            return None
    try:
        return json.loads(text or "null")
    except ValueError:
        return None


def make_handler(routes_path, requests_path, listener, state=None):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def read_body(self):
            length = self.headers.get("Content-Length")
            if length is not None:
                return self.rfile.read(int(length))
            if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
                data = b""
                while True:
                    size = int(self.rfile.readline().strip() or b"0", 16)
                    if size == 0:
                        self.rfile.readline()
                        return data
                    data += self.rfile.read(size)
                    self.rfile.readline()
            return b""

        def client_common_name(self):
            getpeercert = getattr(self.connection, "getpeercert", None)
            peer = getpeercert() if getpeercert else None
            for rdn in (peer or {}).get("subject", ()):
                for key, value in rdn:
                    if key == "commonName":
                        return value
            return ""

        def handle_any(self):
            body = self.read_body()
            parts = urlsplit(self.path)
            record = {
                "method": self.command,
                "path": parts.path,
                "query": parts.query,
                "headers": [[k.lower(), v] for k, v in self.headers.items()],
                "body": body.decode("utf-8", errors="replace"),
                "listener": listener,
                "clientCertificate": self.client_common_name(),
            }
            with LOCK:
                with open(requests_path, "a", encoding="utf-8") as f:
                    f.write(json.dumps(record) + "\n")

            routes = load_routes(routes_path)
            route = None
            for r in routes:
                if (r.get("method", "GET") in ("*", self.command) and r.get("path") == parts.path
                        and query_matches(r, parts.query)
                        and ("query" not in r or r["query"] == parts.query)
                        and body_matches(r, body)):
                    route = r
                    break
            # A write the site takes and keeps, whose answer is then lost on
            # the way (a proxy that closes the connection on a slow write):
            # the state answers it as always, and the connection closes
            # before that answer is sent.
            store_then_drop = bool(route and route.get("storeThenDrop"))
            # A write the site takes and keeps at once, whose answer is slow
            # to come back (a slow proxy): the state answers, and that answer
            # is sent after the delay.
            store_then_delay = int(route.get("storeThenDelayMs") or 0) if route else 0
            if store_then_drop or store_then_delay:
                route = None
            if state is not None and not state.authorized(parts.path, self.headers):
                route = {"status": 401, "headers": {"Content-Type": "application/json;charset=UTF-8",
                                                    "X-Seraph-LoginReason": "AUTHENTICATED_FAILED"},
                         "body": json.dumps({"errorMessages": ["Client must be authenticated to access this resource."],
                                             "errors": {}})}
            elif state is not None and (route is None or route.get("seed")):
                answer = state.respond(self.command, parts.path, parts.query, body, self.headers, routes, route,
                                      parsed(route), site_of(self, listener))
                if answer is not None:
                    status, headers, payload = answer
                    timing = {k: route[k] for k in ("delayMs", "drop", "paceMs") if route and k in route}
                    # The payload as the state made it: a picture or a file is bytes, not text.
                    route = dict(timing, status=status, headers=headers, payload=payload)
            if route is None:
                unanswered = os.environ.get("FAKE_JIRA_UNANSWERED")
                if unanswered:
                    with LOCK:
                        with open(unanswered, "a", encoding="utf-8") as f:
                            f.write(json.dumps({"method": self.command, "path": parts.path, "query": parts.query}) + "\n")
                route = {"status": 404, "headers": {"Content-Type": "application/json"},
                         "body": json.dumps({"errorMessages": ["No route for " + parts.path], "errors": {}})}

            if store_then_drop:
                route = {"drop": True}
            elif store_then_delay:
                route = dict(route, delayMs=store_then_delay)
            if route.get("delayMs"):
                time.sleep(route["delayMs"] / 1000.0)
            if route.get("drop"):
                self.close_connection = True
                try:
                    self.connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                return

            if "payload" in route:
                payload = route["payload"]
            elif "bodyFile" in route:
                with open(route["bodyFile"], "rb") as f:
                    payload = f.read()
            else:
                payload = route.get("body", "").encode("utf-8")
            status = int(route.get("status", 200))
            # An answer of 204 or 304 ends at its headers whatever a route
            # holds: bytes after them would be read as the start of the next
            # answer on the kept-alive connection and break it, which a real
            # server never does.
            bodiless = status in (204, 304) or status < 200
            if bodiless:
                payload = b""
            self.send_response(status)
            for k, v in route.get("headers", {}).items():
                self.send_header(k, v)
            if not bodiless:
                self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            if self.command != "HEAD" and not bodiless:
                pace = route.get("paceMs", 0)
                if pace:
                    # The body in parts with a pause after each, so the client
                    # sees it arrive in several reads however busy the machine.
                    step = 256 * 1024
                    for at in range(0, len(payload), step):
                        self.wfile.write(payload[at:at + step])
                        self.wfile.flush()
                        time.sleep(pace / 1000.0)
                else:
                    self.wfile.write(payload)

        do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = handle_any

    return Handler


def serve(server):
    try:
        server.serve_forever(poll_interval=0.05)
    except Exception:
        pass


def main(argv=None, control=None):
    """Serves until standard input ends, or with `control` (a connected socket) until it does."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--routes", required=True)
    parser.add_argument("--requests", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--client-ca")
    parser.add_argument("--accept-client-ca",
                        help="asks for a client certificate signed by this CA without demanding one")
    parser.add_argument("--state", help="a demo site's settings: its routes marked seed begin a remembered state")
    parser.add_argument("--tls12", action="store_true",
                        help="TLS 1.2 at most: a missing client certificate then fails the handshake itself")
    args = parser.parse_args(argv)

    open(args.requests, "a").close()
    state = None
    if args.state:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from demo_state import DemoState
        with open(args.state, "r", encoding="utf-8") as f:
            state = DemoState(json.load(f))
    http = ThreadingHTTPServer(("127.0.0.1", 0), make_handler(args.routes, args.requests, "http", state))
    http.daemon_threads = True
    threading.Thread(target=serve, args=(http,), daemon=True).start()

    https_port = None
    if args.cert:
        https = ThreadingHTTPServer(("127.0.0.1", 0), make_handler(args.routes, args.requests, "https", state))
        https.daemon_threads = True
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        if args.tls12:
            context.maximum_version = ssl.TLSVersion.TLSv1_2
        if args.client_ca:
            context.verify_mode = ssl.CERT_REQUIRED
            context.load_verify_locations(args.client_ca)
        elif args.accept_client_ca:
            context.verify_mode = ssl.CERT_OPTIONAL
            context.load_verify_locations(args.accept_client_ca)
        https.socket = context.wrap_socket(https.socket, server_side=True)
        https_port = https.server_address[1]
        threading.Thread(target=serve, args=(https,), daemon=True).start()

    ports = json.dumps({"http": http.server_address[1], "https": https_port})
    if control is None:
        print(ports, flush=True)
        # Runs until the test closes stdin or ends the process.
        try:
            sys.stdin.read()
        except Exception:
            pass
        return
    control.sendall(ports.encode() + b"\n")
    # Runs until the test closes its end of the connection or ends.
    try:
        while control.recv(4096):
            pass
    except OSError:
        pass


if __name__ == "__main__":
    main()
