#!/usr/bin/env python3
"""Prints what the failed tests of a ctest run printed that matters most.

ctest --output-on-failure prints a failed test's output when the test ends,
amid the progress lines of a parallel run, so a run's end shows only the
names. This reads the run's log (Testing/Temporary/LastTest.log) and prints,
for each failed test, its failed checks (GoogleTest's and QtTest's) and the
last lines of its output, where a crash or a hang shows.
"""

import re
import sys

CHECK = re.compile(r": Failure$|^FAIL! |^\[  FAILED  \]")
TAIL = 12
CONTEXT = 6
WIDTH = 300
LIMIT = 400


def blocks(text):
    """(name, output lines, whether it failed) of every test in the log."""
    for part in re.split(r"\n(?=\d+/\d+ Testing: )", text):
        head = re.search(r"^\d+/\d+ Testing: (.*)$", part, re.MULTILINE)
        if not head:
            continue
        output = part.split("\nOutput:\n" + "-" * 58 + "\n", 1)
        body = output[1] if len(output) == 2 else ""
        body = body.split("<end of output>", 1)[0]
        failed = re.search(r"^Test Failed\.$", part, re.MULTILINE) is not None
        yield head.group(1), body.splitlines(), failed


def main():
    log = sys.argv[1] if len(sys.argv) > 1 else "Testing/Temporary/LastTest.log"
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError as error:
        print(f"failed_tests: {error}")
        return
    printed = 0
    for name, lines, failed in blocks(text):
        if not failed:
            continue
        shown = [f"==== {name}"]
        picked = set()
        for i, line in enumerate(lines):
            if CHECK.search(line):
                picked.update(range(i, min(i + CONTEXT + 1, len(lines))))
        shown.extend(lines[i][:WIDTH] for i in sorted(picked))
        shown.append(f"---- the last {TAIL} lines of its output:")
        shown.extend(l[:WIDTH] for l in lines[-TAIL:])
        for line in shown:
            if printed >= LIMIT:
                print("failed_tests: output cut")
                return
            print(line)
            printed += 1


if __name__ == "__main__":
    main()
