#!/usr/bin/env python3
"""The same questions asked by erlangb's options and by a --batch row.

Core builds and checks both, so they must give the same answers, blame the
same input and exit with the same status. Each case is a command and its
inputs; the batch asks them as one row whose header names the options."""
import json
import re
import subprocess
import sys

erlangb = sys.argv[1]

CASES = [
    # Every model and direction.
    ("channels", {"traffic": "10"}),
    ("channels", {"traffic": "1000", "loss": "0.01"}),
    ("channels", {"users": "50", "per-user": "0.2", "loss": "0.02"}),
    ("channels", {"calls": "300", "hold": "120", "period": "1800"}),
    ("channels", {"ccs": "360"}),
    ("channels", {"traffic": "20", "retry": "0.5"}),
    ("channels", {"traffic": "5", "sources": "30", "loss": "0.01"}),
    ("traffic", {"channels": "10", "per-user": "0.1"}),
    ("traffic", {"channels": "32.4", "loss": "0.01", "retry": "0.3"}),
    ("traffic", {"channels": "12", "sources": "40"}),
    ("blocking", {"channels": "15", "traffic": "10"}),
    ("blocking", {"channels": "0x0F", "traffic": "10"}),
    ("blocking", {"channels": "40", "traffic": "35", "retry": "0.6"}),
    ("blocking", {"channels": "10", "traffic": "5", "sources": "20"}),
    ("agents", {"traffic": "10", "hold": "180", "answer-time": "20", "service-level": "0.8"}),
    ("agents", {"traffic": "10", "hold": "180", "asa": "25"}),
    ("agents", {"calls": "400", "period": "1800", "hold": "240", "max-occupancy": "0.85",
                "shrinkage": "0.3"}),
    ("agents", {"traffic": "10", "hold": "180", "answer-time": "20", "service-level": "0.8",
                "patience": "300", "max-abandon": "0.02"}),
    ("queue", {"agents": "12", "traffic": "10", "hold": "180", "answer-time": "20"}),
    ("queue", {"agents": "12.5", "ccs": "360", "hold": "180", "answer-time": "20"}),
    ("queue", {"agents": "11", "traffic": "10", "hold": "180", "answer-time": "20",
               "patience": "120"}),
    ("traffic", {"agents": "10", "hold": "180", "answer-time": "20", "service-level": "0.8"}),
    ("traffic", {"agents": "12.5", "hold": "180", "asa": "15", "max-occupancy": "0.85",
                 "period": "1800", "shrinkage": "0.2"}),
    ("traffic", {"agents": "13", "hold": "180", "answer-time": "20", "service-level": "0.8",
                 "patience": "300", "max-abandon": "0.03"}),
    ("traffic", {"agents": "3", "hold": "200", "patience": "20", "max-abandon": "0.5"}),
    ("patience", {"abandoned": "0.05", "mean-wait": "12"}),
    ("overflow", {"channels": "10", "traffic": "8"}),
    ("offered", {"carried": "8", "channels": "10", "retry": "0.4"}),
    # Refused: each front end blames the same input with the same status.
    ("blocking", {"channels": "1", "traffic": "9e7", "retry": "0.999999"}),
    ("blocking", {"channels": "12", "traffic": "5", "sources": "10"}),
    ("queue", {"agents": "10", "traffic": "10", "hold": "180", "answer-time": "20"}),
    ("offered", {"carried": "10", "channels": "10"}),
    ("channels", {"traffic": "-1"}),
    ("channels", {"traffic": "1e309"}),
    ("channels", {"traffic": "10", "retry": "0.5", "sources": "20"}),
    ("channels", {"calls": "300"}),
    ("agents", {"traffic": "10", "hold": "180", "service-level": "0.8"}),
    ("agents", {"traffic": "10", "hold": "180", "answer-time": "20"}),
    ("agents", {"traffic": "10", "hold": "180", "asa": "20", "max-abandon": "0.01"}),
    ("agents", {"traffic": "10", "answer-time": "20", "service-level": "0.8"}),
    ("agents", {"traffic": "10", "hold": "180", "answer-time": "20", "service-level": "1"}),
    ("patience", {"abandoned": "1.5", "mean-wait": "12"}),
    ("traffic", {"agents": "10", "hold": "180"}),
    ("traffic", {"agents": "10", "hold": "180", "service-level": "0.8"}),
    ("traffic", {"agents": "10", "answer-time": "20", "service-level": "0.8"}),
    ("traffic", {"agents": "7.5", "hold": "180", "patience": "300", "asa": "20"}),
    ("traffic", {"agents": "10", "hold": "180", "asa": "20", "max-abandon": "0.01"}),
    ("traffic", {"agents": "10", "channels": "10", "hold": "180", "asa": "20"}),
    ("traffic", {"agents": "10", "hold": "180", "patience": "60", "max-occupancy": "1"}),
    ("traffic", {"agents": "10", "hold": "180", "max-occupancy": "1"}),
    ("channels", {"traffic": "99900000", "loss": "1e-300"}),
]


def run(args, stdin=None):
    p = subprocess.run([erlangb] + args, input=stdin, capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


def blamed(text, pattern):
    m = re.search(pattern, text)
    return m.group(1) if m else None


failures = 0
for command, inputs in CASES:
    args = [command]
    for name, value in inputs.items():
        args += ["--" + name, value]
    status, out, err = run(args + ["--json"])
    csv = ",".join(inputs) + "\n" + ",".join(inputs.values()) + "\n"
    bstatus, bout, berr = run([command, "--batch", "-", "--json"], csv)
    what = " ".join(args)
    problems = []
    if status != bstatus:
        problems.append(f"status {status} by options, {bstatus} by a row")
    if status == 0:
        single, row = json.loads(out), json.loads(bout)[0]
        for key, value in single.items():
            if row.get(key) != value:
                problems.append(f"{key}: {value} by options, {row.get(key)} by a row")
    else:
        # The option named first, against the column a file fault or a
        # row's failure names.
        option = blamed(err, r"--([a-z-]+)")
        rows = json.loads(bout) if bout.strip() else []
        if rows:
            column = blamed(rows[0]["error"] or "", r"^([a-z-]+):")
        else:
            column = blamed(berr, r"column ([a-z-]+)")
        if option != column:
            problems.append(f"blames --{option} by options, column {column} by a row "
                            f"({err.strip()!r} / {berr.strip()!r} {bout.strip()!r})")
    if problems:
        failures += 1
        print(f"FAIL: erlangb {what}")
        for p in problems:
            print("  " + p)

print(f"{len(CASES) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
