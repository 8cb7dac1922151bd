# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the program with its accessibility bridge on and checks what AT-SPI
tells a screen reader: roles, names and descriptions of the window's parts.

Usage: screen_reader_atspi.py PROGRAM (inside an X server and a D-Bus session
with the AT-SPI bus, as screen_reader_atspi.sh provides)."""

import os
import subprocess
import sys
import time

import pyatspi

from atspi_tree import walk, window_named

TITLE = "Kennlinien einer Tarvonel"
# Qt announces a grouping as an AT-SPI panel; newer bridges say grouping.
GROUPING = {"panel", "grouping"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def find_window(program):
    """The program's application node once its window is in the tree; waits
    up to two minutes, far longer than a slow machine needs."""
    for _ in range(600):
        if program.poll() is not None:
            sys.exit(f"FAIL: the program ended with status {program.returncode}")
        found = window_named(TITLE)
        if found:
            return found
        time.sleep(0.2)
    sys.exit("FAIL: no window named " + repr(TITLE) + " in the AT-SPI tree within two minutes")


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    # A cross build's program runs through the emulator that ctest names.
    emulator = os.environ.get("KENNLINIEN_EMULATOR", "").split()
    program = subprocess.Popen([*emulator, sys.argv[1]], env=env)
    try:
        app, window = find_window(program)
        nodes = list(walk(window))

        def named(name, role=None):
            return [n for n in nodes if n.name == name and (role is None or n.getRoleName() == role)]

        def one(name, role=None):
            found = named(name, role)
            check(len(found) == 1, f"{len(found)} parts named {name!r} with role {role!r}, not one")
            return found[0] if found else None

        # The window: a frame named by the title, the only frame of the tree.
        check(window.getRoleName() == "frame", f"the window is a {window.getRoleName()!r}, not a frame")
        frames = [n for n in nodes if n.getRoleName() == "frame"]
        check(frames == [window], f"{len(frames)} frames; the panels must not be announced as windows")

        # Group boxes are groupings named by their captions.
        for caption in ("Legende", "Daten", "Beleuchtungsstärke"):
            box = one(caption)
            if box is not None:
                check(box.getRoleName() in GROUPING, f"{caption!r} is a {box.getRoleName()!r}")

        # The plot and the circuit picture: pictures with a name and a description.
        pictures = {name: one(name, "image") for name in ("Diagramm", "Schaltplan")}
        for name, picture in pictures.items():
            if picture is not None:
                check(len(picture.description) > 20, f"{name!r} has no description")
        # Their panel and the top panel: unnamed groupings.
        plot = pictures["Diagramm"]
        if plot is not None:
            panel = plot.parent
            check(panel.getRoleName() in GROUPING and panel.name == "",
                  f"the plot's panel is a {panel.getRoleName()!r} named {panel.name!r}")
        levels = one("Beleuchtungsstärke")
        if levels is not None:
            panel = levels.parent
            check(panel.getRoleName() in GROUPING and panel.name == "",
                  f"the top panel is a {panel.getRoleName()!r} named {panel.name!r}")

        # The legend reads three labels, the third with its subscript.
        legend = one("Legende")
        if legend is not None:
            entries = [(legend.getChildAtIndex(i).getRoleName(), legend.getChildAtIndex(i).name)
                       for i in range(legend.childCount)]
            check(entries == [("label", "Generatorkennlinie"), ("label", "Lastwiderstand"),
                              ("label", "Leistung P ab")], f"the legend reads {entries}")
        check(not named("ab"), "the subscript \"ab\" is read on its own")

        # The names that equal a visible label stay.
        for name, role in [("UL in V", "text"), ("Ik in A", "text"), ("MPP in W", "text"),
                           ("U in V", "text"), ("I in A", "text"), ("P in W", "text"),
                           ("R in Ohm", "text"), ("Beenden", "push button"),
                           ("Diagramm Neu", "push button"), ("Schaltplan", "push button"),
                           ("Last verändern", "slider")] + [(str(i), "radio button") for i in range(1, 7)]:
            one(name, role)

        # Sizes as the window has them (at the scale of 1 used here).
        extents = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        check((extents.width, extents.height) == (644, 585),
              f"the window's extents are {extents.width} x {extents.height}")
    finally:
        program.terminate()
        program.wait()

    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"all checks passed ({len(nodes)} parts read)")


if __name__ == "__main__":
    main()
