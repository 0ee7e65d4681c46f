#!/usr/bin/env python3
"""Starts fake Jira sites without starting an interpreter for each.

  fake_jira_server.py start --dir D
      Starts the site server in the background and writes the name of its socket to D/socket (an
      abstract Unix socket, so the folder's length does not matter). It stops when the process that
      ran this command ends (ctest), or by "stop".
  fake_jira_server.py stop --dir D
      Stops the server started into D.

A program that would start fake_jira.py (tests/fake_jira/fake_jira.h) connects instead and sends one
JSON line: {"argv": [fake_jira.py's arguments], "env": {its environment}, "stderr": a file}. The server
has read fake_jira.py and the demo state's modules once; for each connection it forks a child that takes
that environment (the day and zone of ORVANE_NOW and TZ, FAKE_JIRA_UNANSWERED), runs fake_jira.py's
main with those arguments, writes the ports line to the connection and serves until the connection ends,
as a site started on its own does until its standard input ends. The server itself never answers a
request of a site: every site begins in a child of its own, from the routes its test writes.
"""

import argparse
import hashlib
import json
import os
import select
import signal
import socket
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def socket_name(folder):
    digest = hashlib.sha1(os.path.abspath(folder).encode()).hexdigest()[:16]
    return "orvane-fake-jira-" + digest


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # An ended process its parent has not reaped yet is no longer running.
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rpartition(")")[2].split()[0] != "Z"
    except (OSError, IndexError):
        return True


def read_line(connection, limit=4 << 20):
    data = b""
    while not data.endswith(b"\n"):
        chunk = connection.recv(65536)
        if not chunk:
            break
        data += chunk
        if len(data) > limit:
            raise ValueError("request too long")
    return json.loads(data.decode("utf-8"))


def run_site(connection):
    """In the child: the site the connection asks for, until the connection ends."""
    request = read_line(connection)
    os.environ.clear()
    os.environ.update(request.get("env", {}))
    time.tzset()
    import demo_clock
    demo_clock.OFFSET = demo_clock._offset()
    null = os.open(os.devnull, os.O_RDONLY)
    os.dup2(null, 0)
    os.close(null)
    err = os.open(request.get("stderr") or os.devnull, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
    os.dup2(err, 2)
    os.close(err)
    sys.stderr = os.fdopen(2, "w", buffering=1)
    import fake_jira
    fake_jira.main(request.get("argv", []), control=connection)


def serve(listener, owner):
    # Children are reaped by the system; they end with their connection.
    signal.signal(signal.SIGCHLD, signal.SIG_IGN)
    while alive(owner):
        ready, _, _ = select.select([listener], [], [], 1.0)
        if not ready:
            continue
        try:
            connection, _ = listener.accept()
        except OSError:
            continue
        pid = os.fork()
        if pid == 0:
            listener.close()
            signal.signal(signal.SIGCHLD, signal.SIG_DFL)
            signal.signal(signal.SIGTERM, signal.SIG_DFL)
            code = 0
            try:
                run_site(connection)
            except BaseException as e:  # the test reads the reason from the site's stderr file
                try:
                    sys.stderr.write("fake Jira site failed: %r\n" % (e,))
                    sys.stderr.flush()
                except Exception:
                    pass
                code = 1
            finally:
                os._exit(code)
        connection.close()


def keeper(folder, owner, report):
    """The detached server: reads the modules, listens, reports, serves until its owner ends."""
    sys.path.insert(0, HERE)
    import fake_jira  # noqa: F401  (read once, for every child)
    import demo_state  # noqa: F401
    name = socket_name(folder)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        listener.bind("\0" + name)
        listener.listen(64)
    except OSError as e:
        os.write(report, ("!" + str(e)).encode())
        os.close(report)
        return
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write("%d\n" % os.getpid())
    os.write(report, name.encode())
    os.close(report)

    def finish(*_):
        os._exit(0)

    signal.signal(signal.SIGTERM, finish)
    serve(listener, owner)


def stop(folder):
    for name in ("socket",):
        try:
            os.remove(os.path.join(folder, name))
        except OSError:
            pass
    try:
        with open(os.path.join(folder, "pid")) as f:
            pid = int(f.read().strip())
    except (OSError, ValueError):
        return
    try:
        os.remove(os.path.join(folder, "pid"))
    except OSError:
        pass
    if pid and alive(pid):
        os.kill(pid, signal.SIGTERM)
        for _ in range(50):
            if not alive(pid):
                break
            time.sleep(0.1)


def start(folder):
    os.makedirs(folder, exist_ok=True)
    stop(folder)
    owner = os.getppid()
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        # Detached from the caller's session and output: ctest waits for the
        # output of a test to close, and the server outlives this command.
        os.close(read_end)
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        null = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(null, fd)
        try:
            keeper(folder, owner, write_end)
        finally:
            os._exit(0)
    os.close(write_end)
    os.waitpid(pid, 0)
    answer = b""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 1.0)
        if ready:
            chunk = os.read(read_end, 256)
            if not chunk:
                break
            answer += chunk
    os.close(read_end)
    text = answer.decode()
    if not text or text.startswith("!"):
        print("the fake Jira site server did not start: %s" % (text[1:] or "no answer"), file=sys.stderr)
        return 1
    with open(os.path.join(folder, "socket.new"), "w") as f:
        f.write(text + "\n")
    os.replace(os.path.join(folder, "socket.new"), os.path.join(folder, "socket"))
    print("fake Jira site server listening on @%s" % text)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=("start", "stop"))
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    if args.command == "stop":
        stop(args.dir)
        return 0
    return start(args.dir)


if __name__ == "__main__":
    sys.exit(main())
