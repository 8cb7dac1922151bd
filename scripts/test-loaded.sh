#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test command on a machine that is as busy as it gets: clones the
# committed state of this work tree into a fresh folder and, while stress-ng
# keeps every core busy (one worker per core), runs `bash scripts/test.sh`
# there the given number of times in a row (default 3). Beside the second and
# later runs (which reuse the first run's builds), the checks that put the
# real window on a desktop run again and again with the Release and with the
# sanitizer build of that clone. Stops at the first failure, with status 1.
# Not part of scripts/test.sh: it shows that no verdict depends on how fast
# the machine is.
#   test-loaded.sh [RUNS [WINDOW_REPEATS]]
# WINDOW_REPEATS (default 50) 0 skips the window checks. Each step's log and
# its time go to the clone's loaded-logs/. KENNLINIEN_LOADED_CLONE names a
# clone made by an earlier call, to go on there: a step whose log says that
# it passed is not run again.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
window_repeats="${2:-50}"

clone="${KENNLINIEN_LOADED_CLONE:-}"
if [ -z "$clone" ]; then
    clone="$(mktemp -d /tmp/kennlinien-loaded.XXXXXX)"
    git clone --quiet "$here" "$clone"
fi
logs="$clone/loaded-logs"
mkdir -p "$logs"
echo "clone of $(git -C "$clone" rev-parse --short HEAD) in $clone; logs in $logs"

# stress-ng comes with the test packages; the first run installs them, but
# the load must be there from its start.
command -v stress-ng >/dev/null || "$here/scripts/setup.sh" test
stress-ng --cpu "$(nproc)" --quiet &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null' EXIT

# Runs the command with its output in the log; prints the time, or the log's
# end and stops at a failure. A step that passed in this clone before is not
# run again.
logged()
{
    local name="$1"
    shift
    local log="$logs/$name.log"
    if [ -f "$log" ] && tail -n 1 "$log" | grep -q '^=== passed'; then
        echo "=== $name: passed before, not run again"
        return 0
    fi
    local start=$SECONDS
    if "$@" >"$log" 2>&1; then
        echo "=== passed in $((SECONDS - start)) s" >>"$log"
        echo "=== $name: passed in $((SECONDS - start)) s (load average $(cut -d' ' -f1 /proc/loadavg))"
    else
        echo "=== $name: FAILED after $((SECONDS - start)) s; the end of $log:"
        tail -n 60 "$log"
        return 1
    fi
}

# The real window under openbox and twm, with and without Qt's options, and
# the fake window managers' orders of answers, with one build.
window_checks()
{
    local build="$1"
    [ -f "$clone/$build/CTestTestfile.cmake" ] || { echo "$clone/$build is not built" >&2; return 1; }
    # The sanitizer build's options, as scripts/test-sanitizers.sh sets them.
    (
        cd "$clone/$build"
        # shellcheck source=lib/sanitizer_options.sh
        source "$clone/scripts/lib/sanitizer_options.sh"
        sanitizer_options "$clone"
        QT_QPA_PLATFORM=offscreen ctest -R '^(window_on_desktop[.](centred_frame_|arguments_have_no_effect)|platform[.]x11_unanswered_frame$)' \
                --repeat "until-fail:$window_repeats" --timeout 600 --output-on-failure
    )
}

all_window_checks()
{
    for build in build build-asan; do
        logged "window-checks-$build-x$window_repeats" window_checks "$build" || return 1
        grep -E '^[0-9]+% tests passed' "$logs/window-checks-$build-x$window_repeats.log"
    done
}

logged "run-1-of-$runs" bash "$clone/scripts/test.sh"
checks=""
if ((window_repeats > 0)); then
    all_window_checks &
    checks=$!
fi
failed=0
for ((run = 2; run <= runs; ++run)); do
    logged "run-$run-of-$runs" bash "$clone/scripts/test.sh" || { failed=1; break; }
done
if [ -n "$checks" ]; then
    wait "$checks" || failed=1
fi
((failed == 0)) || exit 1
echo "=== all loaded runs passed"
