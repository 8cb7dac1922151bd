#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What Debian's screen reader Orca says while a student works the program by
# keyboard, on an X server and an AT-SPI bus of its own. Orca writes each
# utterance into its debug file; no sound device or speech server takes part.
#   screen_reader_orca.sh PROGRAM                  the desktop program
#   screen_reader_orca.sh --page CHROMIUM PAGE     the web page in Chromium
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# The system's Python, which has the AT-SPI bindings Orca uses too.
exec bash "$here/on_accessibility_bus.sh" /usr/bin/python3 -u "$here/screen_reader_orca.py" "$@"
