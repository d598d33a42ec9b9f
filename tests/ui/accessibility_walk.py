"""Walks the accessibility tree of a running Tavik over AT-SPI, as a screen
reader does: every object's name, role, state and children, and every cell
of every table. Never introspects over D-Bus (Qt 6.4 crashes on that).

Usage: accessibility_walk.py LABEL
Prints one summary line; exits 1 when Tavik is not on the bus.
"""
import sys

import pyatspi

label = sys.argv[1]


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name in ("tavik", "Tavik", "爱尔兰表"):
            return app
    return None


def walk(node, depth, counts):
    if node is None or depth > 60:
        return
    counts["objects"] += 1
    node.name
    node.description
    role = node.getRoleName()
    state = node.getState()
    state.getStates()
    # A hidden table (overflow routing's parcels under another model) is
    # walked but not counted: a reader does not read it out.
    if role in ("table", "tree table") and state.contains(pyatspi.STATE_SHOWING):
        table = node.queryTable()
        counts["tables"] += 1
        for r in range(table.nRows):
            for c in range(table.nColumns):
                cell = table.getAccessibleAt(r, c)
                if cell is not None:
                    if r == 0:
                        counts["first row"].append(cell.name)
                    cell.getRoleName()
                    counts["cells"] += 1
        table.nSelectedRows
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, counts)


app = find_app()
if app is None:
    print(f"{label}: Tavik is not on the accessibility bus")
    sys.exit(1)
counts = {"objects": 0, "tables": 0, "cells": 0, "first row": []}
for i in range(app.childCount):
    walk(app.getChildAtIndex(i), 0, counts)
print(f"{label}: {app.childCount} windows, {counts['objects']} objects, "
      f"{counts['tables']} tables, {counts['cells']} cells, first row "
      f"{'|'.join(counts['first row'])}")
