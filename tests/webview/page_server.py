#!/usr/bin/env python3
"""Local pages for the embedded web view's tests.

Makes a test CA, a server certificate for 127.0.0.1 and a client certificate
(PKCS#12) with the openssl command-line tool in the given folder, then serves:
  site  (http)   the account's site
  other (http)   the same host on another port
  tls   (https)  a site that asks for a client certificate (optional)
/page links an image and a frame on "other"; /redirect sends to other's
/landing; /chain sends to other's /bounce, which sends back to site's /home;
/auth answers 401 (Basic) until a request carries authorization.
Prints one JSON line with the ports and the PKCS#12 path, then one JSON line
per request received: server, path, headers (lower-case names) and, on tls,
the common name of the client certificate presented.
"""
import http.server
import json
import os
import socketserver
import ssl
import subprocess
import sys
import threading

folder = sys.argv[1]
P12_PASSWORD = "client-secret"
lock = threading.Lock()


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, cwd=folder,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates():
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    with open(os.path.join(folder, "client.ext"), "w") as f:
        f.write("extendedKeyUsage=clientAuth\n")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.crt",
            "-subj", "/CN=Orvane Test CA", "-days", "2")
    for name in ("server", "client"):
        cn = "127.0.0.1" if name == "server" else "orvane-client"
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
                "-subj", "/CN=" + cn)
        openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", name + ".crt", "-days", "2", "-extfile", name + ".ext")
    openssl("pkcs12", "-export", "-inkey", "client.key", "-in", "client.crt", "-out", "client.p12",
            "-passout", "pass:" + P12_PASSWORD)


def report(record):
    with lock:
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()


PAGE = """<!doctype html><html><head><title>loaded</title></head><body>
<p>page</p>
<img src="http://127.0.0.1:%(other)d/pixel.png">
<iframe src="http://127.0.0.1:%(other)d/frame"></iframe>
<a id="next" href="/next">next</a>
</body></html>"""


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        record = {"server": self.server.name, "path": self.path,
                  "headers": {k.lower(): v for k, v in self.headers.items()}}
        if self.server.name == "tls":
            cert = self.connection.getpeercert()
            cn = None
            if cert:
                for rdn in cert.get("subject", ()):
                    for key, value in rdn:
                        if key == "commonName":
                            cn = value
            record["clientCert"] = cn
        report(record)
        if self.path.startswith("/auth") and "Authorization" not in self.headers:
            body = b"<html><body>who?</body></html>"
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="site"')
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        hops = {"/redirect": ("other", "/landing"), "/chain": ("other", "/bounce"), "/bounce": ("site", "/home")}
        hop = hops.get(self.path.split("?")[0])
        if hop:
            query = self.path[len(self.path.split("?")[0]):]
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d%s%s" % (ports[hop[0]], hop[1], query))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = (PAGE % ports).encode() if self.path.startswith("/page") else b"<html><body>ok</body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


make_certificates()
servers = {}
for name in ("site", "other", "tls"):
    server = Server(("127.0.0.1", 0), Handler)
    server.name = name
    if name == "tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(folder, "server.crt"), os.path.join(folder, "server.key"))
        context.load_verify_locations(os.path.join(folder, "ca.crt"))
        context.verify_mode = ssl.CERT_OPTIONAL
        server.socket = context.wrap_socket(server.socket, server_side=True)
    servers[name] = server
ports = {name: s.server_address[1] for name, s in servers.items()}
report({"ports": ports, "p12": os.path.join(folder, "client.p12"), "p12Password": P12_PASSWORD})
for s in servers.values():
    threading.Thread(target=s.serve_forever, daemon=True).start()
try:
    sys.stdin.read()  # ends when the test closes our input
except KeyboardInterrupt:
    pass
