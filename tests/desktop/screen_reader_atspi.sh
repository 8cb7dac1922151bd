#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program's accessibility tree as a screen reader does,
# through AT-SPI: on a virtual X server of its own, with a D-Bus session bus
# and the AT-SPI bus started here for this check alone.
#   screen_reader_atspi.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${KENNLINIEN_ON_SESSION_BUS:-}" ]; then
    # Again, inside a virtual X server and a D-Bus session of its own. The
    # runtime directory holds the AT-SPI bus socket; a fresh one keeps other
    # sessions on this machine apart.
    runtime="$(mktemp -d)"
    trap 'rm -rf "$runtime"' EXIT
    KENNLINIEN_ON_SESSION_BUS=1 XDG_RUNTIME_DIR="$runtime" \
        "$here/../../scripts/with-xvfb.sh" 1280x1024 dbus-run-session -- bash "$0" "$@"
    exit
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null; wait "$bus" 2>/dev/null' EXIT
# The system's Python, which has the AT-SPI bindings (python3-pyatspi).
/usr/bin/python3 "$here/screen_reader_atspi.py" "$1"
