#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program through scripts/run.sh on a build that is up to date, on a
# virtual X server of its own, and measures each time from the start of run.sh
# to the program's window being shown. The median of five starts must stay
# within half a second, and run.sh must print nothing of its own (the program
# prints nothing when it starts normally).
#   run_start.sh RUN_SCRIPT BUILD_DIR
set -uo pipefail
if [ -z "${KENNLINIEN_ON_XVFB:-}" ]; then
    KENNLINIEN_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi
run="$1" build="$2"
title="Kennlinien einer Tarvonel"
budget_ms=500
starts=5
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

shown()
{
    local window
    window="$(xwininfo -root -children 2>/dev/null |
        awk -v want="\"$title\": (\"kennlinien\" \"kennlinien\")" 'index($0, want) { print $1; exit }')"
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Starts run.sh, waits up to 120 s for the window and ends the program; prints
# the milliseconds to the window, or nothing when none came.
start_once()
{
    local log="$1" start pid
    start=$(date +%s%N)
    bash "$run" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 12000); do
        if shown; then
            echo $((($(date +%s%N) - start) / 1000000))
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# The first start brings the build up to date, should anything need it.
first="$(start_once "$work/first.log")"
if [ -z "$first" ]; then
    cat "$work/first.log" >&2
    echo "FAIL: the first start showed no window" >&2
    exit 1
fi

times=()
for i in $(seq "$starts"); do
    ms="$(start_once "$work/run$i.log")"
    if [ -z "$ms" ]; then
        fail "start $i showed no window"
        ms=999999
    fi
    times+=("$ms")
    if [ -s "$work/run$i.log" ]; then
        fail "start $i printed:"
        cat "$work/run$i.log" >&2
    fi
done
median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((starts + 1) / 2))p")"
echo "first start: $first ms; then to the window: ${times[*]} ms, median $median ms (budget $budget_ms ms)"
((median <= budget_ms)) || fail "the median start took $median ms, more than $budget_ms ms"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
