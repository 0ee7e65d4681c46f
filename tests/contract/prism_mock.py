#!/usr/bin/env python3
"""One Prism mock of Jira Cloud's platform API for the contract tests.

  prism_mock.py start --dir D --prism P --document DOC
      Writes the document with every "/rest/api/3/" path also listed under
      "/rest/api/2/" into D, starts Prism on a free port of 127.0.0.1, waits
      until it listens and writes the port to D/port. Prism's output goes to
      D/prism.log. Prism is stopped when the process that ran this command
      ends (ctest, or the test program that started it), or by "stop".
  prism_mock.py stop --dir D
      Stops the mock started into D.

Jira Cloud serves version 2 of the REST API with the same parameters and
bodies as version 3 (only rich-text fields differ, and the description leaves
them untyped), and the document describes version 3 alone.

Without the Prism program, "start" writes no port and succeeds: the tests
then skip themselves, saying how to install it.
"""

import argparse
import json
import os
import select
import signal
import socket
import subprocess
import sys
import time

START_SECONDS = 240


def with_version2_paths(source, target):
    with open(source, "rb") as f:
        document = json.load(f)
    paths = document.get("paths", {})
    for key in list(paths):
        if key.startswith("/rest/api/3/"):
            paths.setdefault("/rest/api/2/" + key[len("/rest/api/3/"):], paths[key])
    with open(target, "w", encoding="utf-8") as f:
        json.dump(document, f, separators=(",", ":"))


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def stop_group(pid):
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(pid, sig)
        except ProcessLookupError:
            return
        for _ in range(50):
            try:
                if os.waitpid(pid, os.WNOHANG)[0] == pid:
                    return
            except ChildProcessError:
                if not alive(pid):
                    return
            time.sleep(0.1)


def launch(prism, document, log_path):
    """Starts Prism until one listens (a port taken between the probe and
    Prism's own bind makes it stop); gives (process, port) or (None, 0)."""
    for _ in range(4):
        port = free_port()
        with open(log_path, "wb") as log:
            process = subprocess.Popen(
                [prism, "mock", "--dynamic", "-h", "127.0.0.1", "-p", str(port), document],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        listening = ("Prism is listening on http://127.0.0.1:%d" % port).encode()
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline and process.poll() is None:
            with open(log_path, "rb") as log:
                if listening in log.read():
                    return process, port
            time.sleep(0.2)
        stop_group(process.pid)
    return None, 0


def watch(args, owner, report):
    """The detached keeper: starts Prism, reports the port on `report`, then
    stops Prism once its owner has ended."""
    document = os.path.join(args.dir, "platform.json")
    with_version2_paths(args.document, document)
    process, port = launch(args.prism, document, os.path.join(args.dir, "prism.log"))
    if process is None:
        os.write(report, b"0")
        os.close(report)
        return
    with open(os.path.join(args.dir, "pid"), "w") as f:
        f.write("%d %d\n" % (os.getpid(), process.pid))
    os.write(report, str(port).encode())
    os.close(report)

    def finish(*_):
        stop_group(process.pid)
        os._exit(0)

    signal.signal(signal.SIGTERM, finish)
    while process.poll() is None and alive(owner):
        time.sleep(1)
    finish()


def stop(folder):
    try:
        with open(os.path.join(folder, "pid")) as f:
            keeper, prism = (int(v) for v in f.read().split())
    except (OSError, ValueError):
        keeper = prism = 0
    for name in ("port", "pid"):
        try:
            os.remove(os.path.join(folder, name))
        except OSError:
            pass
    if keeper and alive(keeper):
        os.kill(keeper, signal.SIGTERM)
        for _ in range(100):
            if not alive(keeper):
                break
            time.sleep(0.1)
    if prism and alive(prism):
        stop_group(prism)


def start(args):
    os.makedirs(args.dir, exist_ok=True)
    stop(args.dir)
    if not os.access(args.prism, os.X_OK):
        print("Prism is not installed (%s is missing): the contract tests skip" % args.prism)
        return 0
    owner = os.getppid()
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        # Detached from the caller's session and output: ctest waits for the
        # output of a test to close, and the keeper outlives this command.
        os.close(read_end)
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        null = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(null, fd)
        try:
            watch(args, owner, write_end)
        finally:
            os._exit(0)
    os.close(write_end)
    os.waitpid(pid, 0)
    answer = b""
    deadline = time.monotonic() + 4 * START_SECONDS + 30
    while time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 1.0)
        if ready:
            chunk = os.read(read_end, 64)
            if not chunk:
                break
            answer += chunk
    os.close(read_end)
    port = int(answer or b"0")
    if port <= 0:
        log = os.path.join(args.dir, "prism.log")
        print("Prism did not start; its output:", file=sys.stderr)
        try:
            with open(log, encoding="utf-8", errors="replace") as f:
                sys.stderr.write(f.read()[-4000:])
        except OSError:
            pass
        return 1
    with open(os.path.join(args.dir, "port.new"), "w") as f:
        f.write("%d\n" % port)
    os.replace(os.path.join(args.dir, "port.new"), os.path.join(args.dir, "port"))
    print("Prism is listening on 127.0.0.1:%d" % port)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=("start", "stop"))
    parser.add_argument("--dir", required=True)
    parser.add_argument("--prism")
    parser.add_argument("--document")
    args = parser.parse_args()
    if args.command == "stop":
        stop(args.dir)
        return 0
    if not args.prism or not args.document:
        parser.error("start needs --prism and --document")
    return start(args)


if __name__ == "__main__":
    sys.exit(main())
