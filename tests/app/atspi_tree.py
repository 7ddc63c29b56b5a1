#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the game's window through AT-SPI, as a screen reader does, and fails
on any focusable control or card area without a name.

    atspi_tree.py APP_NAME DONE_FILE
The window is expected to show the table during a deal; DONE_FILE is written
when the reading is over, so that the program can close.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

app_name, done_file = sys.argv[1], sys.argv[2]


def pump():
    # The library learns of new applications and changed children from bus
    # signals, which arrive only while its main context runs.
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def find_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        try:
            app = desktop.get_child_at_index(i)
            if app.get_name() == app_name:
                return app
        except GLib.Error:
            continue
    return None


def walk(node, path, out):
    # A node may go while it is read (a card flies, a hint closes): it is passed by.
    try:
        states = node.get_state_set()
        # The application itself shows nothing; below it only what is on screen counts.
        if path and not states.contains(Atspi.StateType.SHOWING):
            return
        role = node.get_role_name()
        name = (node.get_name() or "").strip()
        count = node.get_child_count()
    except GLib.Error:
        return
    here = path + "/" + role
    out.append((here, name, states.contains(Atspi.StateType.FOCUSABLE)))
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            walk(child, here, out)


def main():
    try:
        nodes = []
        app = None
        for _ in range(150):
            pump()
            app = find_app()
            if app is not None:
                nodes = []
                walk(app, "", nodes)
                if any("Your hand" in n for _, n, _ in nodes):
                    break
            time.sleep(0.2)
        if app is None:
            print("the program did not appear on the accessibility bus")
            return 1
        failures = [p for p, n, focusable in nodes
                    if not n and (focusable or p.endswith("/list") or p.endswith("/label"))]
        for p, n, f in nodes:
            print(("F " if f else "  ") + p + ": " + n)
        # The chosen card first, then the whole hand by its keys.
        hand = [n for _, n, _ in nodes if "Your hand, 3 cards: 1 " in n]
        trump = [n for _, n, _ in nodes if n.startswith("Trump: ")]
        if failures:
            print("unnamed:", *failures, sep="\n  ")
        if not hand:
            print("no hand of three named cards")
        if not trump:
            print("no trump named")
        return 1 if failures or not hand or not trump else 0
    finally:
        with open(done_file, "w") as f:
            f.write("read\n")
        print("reading done:", done_file, file=sys.stderr)


sys.exit(main())
