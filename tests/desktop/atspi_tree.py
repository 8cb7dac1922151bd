# SPDX-License-Identifier: GPL-3.0-or-later
"""What both screen-reader checks read of the AT-SPI tree: the top-level
windows by their names, and every node below one."""

import pyatspi


def window_named(title):
    """The application node and the window named `title`, or None while no
    application shows one."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == title:
                return app, window
    return None


def walk(node):
    """The node and every node below it, depth first."""
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)
