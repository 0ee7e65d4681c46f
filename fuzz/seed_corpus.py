#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs from the rich-text fixtures.

Each fixture gives an HTML seed and a delta seed; the first byte of a seed
selects the site kind (1 for Cloud), as the entry points read it.
"""
import pathlib
import sys


def sections(text):
    out, name, lines = {}, None, []
    for line in text.split("\n"):
        if line.startswith("=== "):
            if name:
                out[name] = "\n".join(lines)
            name, lines = line[4:].strip(), []
        elif name:
            lines.append(line)
    if name:
        out[name] = "\n".join(lines)
    return out


def main(fixtures, seeds):
    fixtures, seeds = pathlib.Path(fixtures), pathlib.Path(seeds)
    for kind in ("html", "delta", "markdown"):
        (seeds / kind).mkdir(parents=True, exist_ok=True)
    for path in sorted(fixtures.glob("*.txt")):
        text = path.read_text(encoding="utf-8")
        cloud = b"\x01" if "\nsite: cloud\n" in text else b"\x00"
        parts = sections(text)
        for kind in ("html", "delta", "markdown"):
            if kind in parts:
                (seeds / kind / path.stem).write_bytes(cloud + parts[kind].encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
