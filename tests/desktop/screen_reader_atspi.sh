#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program's accessibility tree as a screen reader does,
# through AT-SPI, on an X server and an AT-SPI bus of its own.
#   screen_reader_atspi.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# The system's Python, which has the AT-SPI bindings (python3-pyatspi).
exec bash "$here/on_accessibility_bus.sh" /usr/bin/python3 "$here/screen_reader_atspi.py" "$1"
