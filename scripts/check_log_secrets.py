#!/usr/bin/env python3
"""Fails when a log holds a secret of the demo sites.

Reads the demo sites' credentials (tests/e2e/demo_site/credentials.json) and
looks in each log named on the command line for every password and token, and
for the authorization header values built from them (Basic with the base64 of
"user:secret", Bearer with the token). User names and e-mail addresses are not
secrets and are not looked for.

    scripts/check_log_secrets.py LOG...
"""
import base64
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CREDENTIALS = ROOT / "tests" / "e2e" / "demo_site" / "credentials.json"


def secrets():
    c = json.loads(CREDENTIALS.read_text(encoding="utf-8"))
    dc, cloud = c["datacenter"], c["cloud"]
    pairs = [(dc["user"], dc["password"]), (cloud["email"], cloud["apiToken"])]
    found = {}
    for user, secret in pairs:
        found[secret] = "a demo password or token"
        encoded = base64.b64encode(f"{user}:{secret}".encode()).decode()
        found[encoded] = "a Basic authorization value"
    found[dc["personalAccessToken"]] = "the demo personal access token"
    return found


def main(paths):
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    wanted = secrets()
    bad = 0
    for path in paths:
        p = pathlib.Path(path)
        if not p.exists():
            print(f"check_log_secrets: no log at {p}", file=sys.stderr)
            bad += 1
            continue
        for number, line in enumerate(p.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            for value, what in wanted.items():
                if value in line:
                    # The value itself is not repeated here.
                    print(f"{p}:{number}: {what} appears in the log", file=sys.stderr)
                    bad += 1
    if bad:
        return 1
    print(f"check_log_secrets: no demo secret in {len(paths)} log(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
