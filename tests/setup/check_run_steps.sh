#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks scripts/lib/run_steps.sh, which runs the test command's steps: a step
# starts only once the steps it needs have passed, never more than the given
# number run at once, a failing command inside a step fails that step, and
# after a failure no further step starts and the run fails.
#   check_run_steps.sh RUN_STEPS_SCRIPT STEP_SCRIPT
set -uo pipefail
run_steps_script="$1"
step_script="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# One run of the scheduler in a shell of its own, as scripts/test.sh runs it
# (set -e, run_steps as a command of its own). The steps are given as lines
# "KEY|NEEDS|COMMANDS", the commands run in the step's own shell as a
# function's would; every step writes "start KEY" and "end KEY" to the
# journal around its command. Prints the run's output; returns its status.
schedule()
{
    local at_once="$1" steps="$2"
    : >"$work/journal"
    bash -c '
        set -euo pipefail
        source "$1"; source "$2"
        journal="$3"; at_once="$4"
        enter() { local key="$1"; shift; echo "start $key" >>"$journal"; "$@"; echo "end $key" >>"$journal"; }
        while IFS="|" read -r key needs command; do
            [ -n "$key" ] || continue
            add_step "$key" "step $key" "$needs" enter "$key" eval "$command"
        done <<<"$5"
        run_steps "$at_once"
    ' schedule "$step_script" "$run_steps_script" "$work/journal" "$at_once" "$steps"
}

# Steps that need others, two at a time; the longer ones first.
out="$(schedule 2 '
a||sleep 0.4
b|a|true
c||sleep 0.2
d|b c|true
e||true')"
status=$?
[ "$status" -eq 0 ] || fail "a run of passing steps ended with $status: $out"
journal="$(cat "$work/journal")"
before() { awk -v a="$1" -v b="$2" '$0 == a { x = NR } $0 == b { y = NR } END { exit !(x && y && x < y) }' <<<"$journal"; }
before "end a" "start b" || fail "b started before a, which it needs, had ended: $journal"
before "end b" "start d" || fail "d started before b had ended: $journal"
before "end c" "start d" || fail "d started before c had ended: $journal"
for key in a b c d e; do
    grep -qx "end $key" <<<"$journal" || fail "step $key did not run: $journal"
done
most="$(awk '/^start/ { ++n; if (n > m) m = n } /^end/ { --n } END { print m }' <<<"$journal")"
[ "$most" -le 2 ] || fail "$most steps ran at once, more than 2: $journal"
[ "$most" -eq 2 ] || fail "never two steps at once: $journal"

# A failing command inside a step ends that step, which fails the run; its
# output is shown; the step that needs it and the steps not yet started do not run.
out="$(schedule 1 '
a||echo shown-output; false; echo went-on
b|a|true
c||true')"
status=$?
[ "$status" -ne 0 ] || fail "a run with a failing step passed: $out"
journal="$(cat "$work/journal")"
grep -q went-on <<<"$out" && fail "a step went on past its failing command: $out"
grep -q shown-output <<<"$out" || fail "the failing step's output is not shown: $out"
grep -qx "start b" <<<"$journal" && fail "a step ran whose needed step failed: $journal"
grep -qx "start c" <<<"$journal" && fail "a step started after a failure: $journal"
grep -q 'not run: "step b" "step c"' <<<"$out" || fail "the steps not run are not named: $out"

# A step that needs a step not added before it is refused before anything runs.
out="$(schedule 2 '
a|nothing|true')"
status=$?
[ "$status" -ne 0 ] || fail "a step needing an unknown step was accepted: $out"
[ -s "$work/journal" ] && fail "a step ran although the steps were refused: $(cat "$work/journal")"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "steps start when what they need has passed, two at a time at most, and a failure stops the run"
