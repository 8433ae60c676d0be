#!/usr/bin/env python3
"""Reads the lines the named procedures printed (a file, or standard input)
and prints a small table: each figure, what it measures, its goal and
whether it met it. ./run.sh calls it after the procedures have run.

    scripts/procedure_table.py LOG

Lines it does not know are skipped, so a procedure that adds a line, or a
runner message, never breaks the table; a figure whose line is missing
shows "not printed". The goals are the engine's own: frame times are held
to a quarter of a 60 Hz frame, the router figures to the router's goals.
"""

import re
import sys

DURATION = r"([0-9]+(?:\.[0-9]+)?)(ns|\u00b5s|us|ms|s)"
TO_MS = {"ns": 1e-6, "\u00b5s": 1e-3, "us": 1e-3, "ms": 1.0, "s": 1e3}

# One row per timed figure: the pattern of its line (the duration is the
# first group), a name, what it measures, and its goal in milliseconds.
TIMED = [
    (r"^scale 10x10 closed load took " + DURATION,
     "10x10 load", "open a 10x10 sheet and lay its 310 wires", 4.0),
    (r"^N=25 drag-preview frame time: " + DURATION,
     "25x25 drag frame", "one frame dragging a block, wires re-solved", 4.0),
    (r"^N=25 RouteTool preview frame \(scratch_closed_router\): " + DURATION,
     "25x25 route-tool frame", "one route-tool frame: a router for the sheet", 2.6),
    (r"^==== whole sheet: " + DURATION,
     "50x50 sheet router", "build a router around every block", 10.0),
    (r"^==== raising one block: " + DURATION,
     "50x50 raise one block", "find the wires a dragged block disturbs", 1.0),
    (r"^==== 3\u00d73 region:  " + DURATION,
     "50x50 region router", "build a router for a 3x3 region of blocks", 1.0),
]

FINGERPRINT = re.compile(r"^(\S+) routed-geometry fingerprint: (0x[0-9a-f]{16}) \((\d+) edges\)")
PORTS = re.compile(r"^the sheet has (\d+) ports")
PORT_LINE = re.compile(r"^port .*: edges incr==full\? (true|false)  crossings incr==full\? (true|false)")


def milliseconds(value, unit):
    return float(value) * TO_MS[unit]


def goal_text(ms):
    return f"< {ms:g} ms"


def table(lines):
    rows = []
    for pattern, name, what, goal in TIMED:
        found = None
        for line in lines:
            m = re.match(pattern, line)
            if m:
                found = milliseconds(m.group(1), m.group(2))
                break
        if found is None:
            rows.append((name, what, goal_text(goal), "not printed", "-"))
        else:
            rows.append((name, what, goal_text(goal), f"{found:.3f} ms", "met" if found < goal else "MISSED"))

    # The fingerprints are compared by hand between two builds; the lines
    # above the table hold them.
    prints = sum(1 for line in lines if FINGERPRINT.match(line))
    rows.append(("wire fingerprints", "one number for all wires of a sheet", "same in every build",
                 f"{prints} printed above" if prints else "not printed", "compare" if prints else "-"))

    ports = next((int(m.group(1)) for m in (PORTS.match(line) for line in lines) if m), None)
    checks = [m for m in (PORT_LINE.match(line) for line in lines) if m]
    unequal = sum(1 for m in checks if m.group(1) != "true" or m.group(2) != "true")
    what = "wires after a port move vs a full refresh"
    if ports is None:
        rows.append(("port moves", what, "equal for every port", "not printed", "-"))
    else:
        rows.append(("port moves", what, "equal for every port",
                     f"{ports - unequal} of {ports} equal", "met" if unequal == 0 else "MISSED"))
    return rows


def main():
    source = open(sys.argv[1], encoding="utf-8", errors="replace") if len(sys.argv) > 1 else sys.stdin
    lines = [line.rstrip("\n") for line in source]
    rows = table(lines)
    header = ("figure", "what it measures", "goal", "measured", "result")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  " + "  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    print("  (times depend on the machine: a loaded one misses goals a quiet one meets)")


if __name__ == "__main__":
    main()
