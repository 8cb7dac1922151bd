#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a screen reader's check needs it: on a virtual X server of
# its own, in a D-Bus session of its own with the AT-SPI bus started for this
# check alone. The runtime directory holds the AT-SPI bus socket; a fresh one
# keeps other sessions on this machine apart.
#   on_accessibility_bus.sh COMMAND [ARGUMENT ...]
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
"$@"
