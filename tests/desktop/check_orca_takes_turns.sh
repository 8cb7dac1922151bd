#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Orca checks take turns: while another check holds the lock, a check
# waits for it, and once its wait is over it fails without starting Orca.
#   check_orca_takes_turns.sh SCREEN_READER_ORCA_SH
set -uo pipefail
check="$1"
work="$(mktemp -d)"
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
lock="$work/orca.lock"

# Another check's turn: the lock held by a process of its own.
flock "$lock" sleep 60 &
holder=$!
for _ in $(seq 1 100); do
    flock -n "$lock" true || break
    sleep 0.1
done
if flock -n "$lock" true; then
    echo "FAIL: the stand-in for another check did not take the lock" >&2
    exit 1
fi

# A program that would say it was started, in place of the desktop program.
printf '#!/bin/sh\ntouch "%s/started"\n' "$work" >"$work/program"
chmod +x "$work/program"
out="$(KENNLINIEN_ORCA_LOCK="$lock" KENNLINIEN_ORCA_LOCK_WAIT=1 bash "$check" "$work/program" 2>&1)"
status=$?
failed=0
if [ "$status" -eq 0 ]; then
    echo "FAIL: the check passed while another held the lock: $out" >&2
    failed=1
fi
if ! grep -q "held $lock for more than 1 s" <<<"$out"; then
    echo "FAIL: the check did not say that it waited for its turn: $out" >&2
    failed=1
fi
if [ -e "$work/started" ] || grep -qi "orca said" <<<"$out"; then
    echo "FAIL: the check went on without its turn: $out" >&2
    failed=1
fi
[ "$failed" -eq 0 ] || exit 1
echo "a check waits for its turn and fails when the wait is over, without starting Orca"
