#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks scripts/with-xvfb.sh, on which every test with a real X window runs:
# the command sees a display of the asked size that only it may use, the
# command's status comes back, the server is gone afterwards, starts at the
# same time get displays of their own, and a helper that is held up while
# its server comes up, as on a busy machine, still gets the display once it
# goes on.
#   check_with_xvfb.sh WITH_XVFB
set -uo pipefail
helper="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The display, its size, and whether a client without the cookie got in.
probe='echo "$DISPLAY"
xdpyinfo | awk "/dimensions:/ { print \$2 }"
if XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1; then echo open; else echo closed; fi
exit 7'
bash "$helper" 320x200 sh -c "$probe" >"$work/out" 2>"$work/err"
status=$?
mapfile -t seen <"$work/out"
[ "$status" = 7 ] || fail "the command's status 7 came back as $status"
[[ "${seen[0]:-}" =~ ^:[0-9]+$ ]] || fail "no display given: '${seen[0]:-}'"
[ "${seen[1]:-}" = 320x200 ] || fail "the screen is '${seen[1]:-}' instead of 320x200"
[ "${seen[2]:-}" = closed ] || fail "a client without the cookie could connect"
if [ -n "${seen[0]:-}" ] && xdpyinfo -display "${seen[0]}" >/dev/null 2>&1; then
    fail "the server of ${seen[0]} still runs after the command ended"
fi

# Three at once: three displays.
for i in 1 2 3; do
    bash "$helper" 320x200 sh -c 'echo "$DISPLAY"; sleep 1' >"$work/at-once-$i" 2>&1 &
done
wait
distinct="$(cat "$work"/at-once-* | sort -u | grep -c '^:')"
[ "$distinct" = 3 ] || fail "three starts at once got $distinct distinct displays: $(cat "$work"/at-once-*)"

# Held up while the server comes up: the helper is stopped as soon as its
# Xvfb runs and goes on once the server has had ample time to be ready. It
# must still run the command (ctest's time-out ends a hang).
bash "$helper" 320x200 sh -c 'xdpyinfo >/dev/null && echo reached' >"$work/held" 2>&1 &
pid=$!
for _ in $(seq 2000); do
    pgrep -P "$pid" -x Xvfb >/dev/null && break
    sleep 0.005
done
kill -STOP "$pid"
pgrep -P "$pid" -x Xvfb >/dev/null || fail "the helper's Xvfb was not seen before the helper was stopped"
sleep 2
kill -CONT "$pid"
wait "$pid"
status=$?
[ "$status" = 0 ] && grep -qx reached "$work/held" ||
    fail "held up at its start, the helper ended with $status: $(cat "$work/held")"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
