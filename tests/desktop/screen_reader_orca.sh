#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What Debian's screen reader Orca says while a student works the program by
# keyboard, on an X server and an AT-SPI bus of its own. Orca writes each
# utterance into its debug file; no sound device or speech server takes part.
#   screen_reader_orca.sh PROGRAM                  the desktop program
#   screen_reader_orca.sh --page CHROMIUM PAGE     the web page in Chromium
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Orca does not start while another Orca of the same user runs anywhere on
# the machine (it looks for one by name and ends with status 1), and the test
# command runs several builds' checks side by side: the checks that run Orca
# take turns, on a lock of the user's. KENNLINIEN_ORCA_LOCK_WAIT says how
# many seconds a check waits for its turn (300); waiting longer fails it.
# KENNLINIEN_ORCA_LOCK names another lock file (for the check of the lock).
lock="${KENNLINIEN_ORCA_LOCK:-/tmp/kennlinien-orca-$(id -u).lock}"
wait_for_turn="${KENNLINIEN_ORCA_LOCK_WAIT:-300}"
status=0
# -o: the lock is flock's own, not inherited by what the check starts, so a
# helper left running after the check cannot keep it.
# The system's Python, which has the AT-SPI bindings Orca uses too.
flock -o -w "$wait_for_turn" -E 75 "$lock" \
  bash "$here/on_accessibility_bus.sh" /usr/bin/python3 -u "$here/screen_reader_orca.py" "$@" || status=$?
if [ "$status" -eq 75 ]; then
  echo "FAIL: another check running Orca held $lock for more than $wait_for_turn s" >&2
fi
exit "$status"
