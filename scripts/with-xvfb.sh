#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X server of its own and ends the server when the
# command ends; exits with the command's status.
#   with-xvfb.sh WIDTHxHEIGHT COMMAND [ARGUMENT ...]
# Xvfb chooses a free display number itself and writes it to a pipe once it
# accepts connections (-displayfd), so nothing guesses a display number and
# nothing waits for a signal. (xvfb-run waits for Xvfb's readiness signal with
# the shell's `wait`; when the signal comes before the shell reaches `wait`,
# which happens when the machine is busy, it waits forever.)
# The server never resets between clients (-noreset): a client connecting
# while it resets would be refused. Only clients that read the cookie in
# XAUTHORITY may connect.
set -euo pipefail
if [ "$#" -lt 2 ]; then
    echo "usage: $0 WIDTHxHEIGHT COMMAND [ARGUMENT ...]" >&2
    exit 2
fi
size="$1"
shift
work="$(mktemp -d)"
server=""
cleanup()
{
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# One cookie for whichever display Xvfb picks: an entry of the wildcard
# family (ffff) with no address and no display number matches every display.
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
auth="$work/Xauthority"
touch "$auth"
name="MIT-MAGIC-COOKIE-1"
name_hex="$(printf %s "$name" | od -An -tx1 | tr -d ' \n')"
printf 'ffff 0000  0000  %04x %s %04x %s\n' "${#name}" "$name_hex" 16 "$cookie" | xauth -f "$auth" nmerge -

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp -auth "$auth" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
# Xvfb writes the number once it accepts connections; if it fails first, the
# pipe closes without one.
display=""
read -r display <"$work/display" || true
if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
status=0
DISPLAY=":$display" XAUTHORITY="$auth" "$@" || status=$?
exit "$status"
