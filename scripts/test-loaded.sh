#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test command on a machine that is as busy as it gets: clones the
# committed state of this work tree into a fresh folder and, while stress-ng
# keeps every core busy (one worker per core), runs `bash scripts/test.sh`
# there the given number of times in a row (default 3; the later runs reuse
# the first run's builds). Then, under the same load, the checks that put the
# real window on a desktop run again and again with the Release and with the
# sanitizer build of that clone. Stops at the first failure, with status 1.
# Not part of scripts/test.sh: it shows that no verdict depends on how fast
# the machine is.
#   test-loaded.sh [RUNS [WINDOW_REPEATS]]
# RUNS 0 skips the whole runs where the clone has been built already
# (KENNLINIEN_LOADED_CLONE names it); WINDOW_REPEATS (default 50) 0 skips the
# window checks. Each step's log and its time go to the clone's loaded-logs/.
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
# end and stops at a failure.
logged()
{
    local name="$1"
    shift
    local start=$SECONDS
    if "$@" >"$logs/$name.log" 2>&1; then
        echo "=== $name: passed in $((SECONDS - start)) s (load average $(cut -d' ' -f1 /proc/loadavg))"
    else
        echo "=== $name: FAILED after $((SECONDS - start)) s; the end of $logs/$name.log:"
        tail -n 60 "$logs/$name.log"
        exit 1
    fi
}

for ((run = 1; run <= runs; ++run)); do
    logged "run-$run-of-$runs" bash "$clone/scripts/test.sh"
done

if ((window_repeats > 0)); then
    # The real window under openbox and twm, with and without Qt's options,
    # and the fake window managers' orders of answers.
    window_checks='^(window_on_desktop\.(centred_frame_|arguments_have_no_effect)|platform\.x11_unanswered_frame$)'
    for build in build build-asan; do
        [ -f "$clone/$build/CTestTestfile.cmake" ] || { echo "$clone/$build is not built" >&2; exit 1; }
        # The sanitizer build's options, as scripts/test-sanitizers.sh sets them.
        logged "window-checks-$build-x$window_repeats" env -C "$clone/$build" QT_QPA_PLATFORM=offscreen \
            ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1" \
            LSAN_OPTIONS="suppressions=$clone/tests/sanitizer/lsan.supp:print_suppressions=0" \
            UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
            ctest -R "$window_checks" --repeat "until-fail:$window_repeats" --timeout 600 --output-on-failure
        grep -E '^[0-9]+% tests passed' "$logs/window-checks-$build-x$window_repeats.log"
    done
fi
echo "=== all loaded runs passed"
