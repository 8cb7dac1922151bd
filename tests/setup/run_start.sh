#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program through scripts/run.sh on a build that is up to date, on a
# virtual X server of its own, and checks what a start on an up-to-date tree
# does: the packages are checked with one query and nothing is installed, the
# build is neither configured nor rebuilt (the program file stays the same),
# the window is shown, and run.sh prints nothing of its own (the program prints
# nothing when it starts normally). How long a start takes is measured by
# scripts/bench.sh, not here.
#   run_start.sh RUN_SCRIPT BUILD_DIR
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/own_display.sh"
run_on_own_display 1024x768 "$@"
run="$1" build="$2"
title="Kennlinien einer Tarvonel"
starts=3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export KENNLINIEN_BUILD_DIR="$build" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Stand-ins in front of the real tools: each notes its call in calls.log and
# then runs the real tool, so that the starts behave as they would anyway.
mkdir "$work/bin"
for tool in dpkg-query apt-get sudo cmake; do
    real="$(command -v "$tool")" || continue
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls.log"\nexec "%s" "$@"\n' "$tool" "$work" "$real" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
export PATH="$work/bin:$PATH"

shown()
{
    local window
    window="$(xwininfo -root -children 2>/dev/null |
        awk -v want="\"$title\": (\"kennlinien\" \"kennlinien\")" 'index($0, want) { print $1; exit }')"
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Starts run.sh, waits for the window (or for run.sh to end) and ends the
# program; returns 1 when no window came.
start_once()
{
    local log="$1" pid seen=1
    bash "$run" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if shown; then
            seen=0
            break
        fi
        sleep 0.05
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return "$seen"
}

# The first start brings the build up to date, should anything need it.
if ! start_once "$work/first.log"; then
    cat "$work/first.log" >&2
    echo "FAIL: the first start showed no window" >&2
    exit 1
fi
program="$build/app/kennlinien"
before="$(stat -c '%i %Y %s' "$program")"

for i in $(seq "$starts"); do
    rm -f "$work/calls.log"
    start_once "$work/run$i.log" || fail "start $i showed no window"
    if [ -s "$work/run$i.log" ]; then
        fail "start $i printed:"
        cat "$work/run$i.log" >&2
    fi
    queries="$(grep -c '^dpkg-query ' "$work/calls.log" 2>/dev/null)"
    [ "$queries" = 1 ] || fail "start $i checked the packages with ${queries:-0} queries instead of one"
    if grep -E '^(apt-get|sudo|cmake) ' "$work/calls.log"; then
        fail "start $i installed or built something on an up-to-date tree"
    fi
    [ "$(stat -c '%i %Y %s' "$program")" = "$before" ] || fail "start $i changed the program file"
done
echo "$starts starts on an up-to-date build: one package query each, no install, no build, no output"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
