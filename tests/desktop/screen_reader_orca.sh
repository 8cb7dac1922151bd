#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What Debian's screen reader Orca says while a student works the program by
# keyboard: on a virtual X server of its own, with a D-Bus session and the
# AT-SPI bus started here for this check alone. Orca writes each utterance
# into its debug file; no sound device or speech server takes part.
#   screen_reader_orca.sh PROGRAM                  the desktop program
#   screen_reader_orca.sh --page CHROMIUM PAGE     the web page in Chromium
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${KENNLINIEN_ON_SESSION_BUS:-}" ]; then
    runtime="$(mktemp -d)"
    trap 'rm -rf "$runtime"' EXIT
    KENNLINIEN_ON_SESSION_BUS=1 XDG_RUNTIME_DIR="$runtime" \
        "$here/../../scripts/with-xvfb.sh" 1280x1024 dbus-run-session -- bash "$0" "$@"
    exit
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null; wait "$bus" 2>/dev/null' EXIT
# The system's Python, which has the AT-SPI bindings Orca uses too.
/usr/bin/python3 -u "$here/screen_reader_orca.py" "$@"
