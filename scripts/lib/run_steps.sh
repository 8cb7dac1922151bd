# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/test.sh: runs named steps, each once the steps it needs
# have passed, a given number at a time.
#
#   add_step KEY "NAME" "KEYS IT NEEDS" COMMAND [ARGUMENT...]
#   run_steps HOW_MANY_AT_ONCE
#
# Whenever fewer steps run than allowed, the first ready step in the order
# they were added starts. Each step's output goes to a log of its own and is
# printed whole when it ends, between the lines `step` (lib/step.sh) writes.
# After a failure no further step starts; the running ones are waited for.
# run_steps returns 0 when every step passed. Call it as a command of its
# own, not in a condition (`if`, `!`, `||`, `&&`): there bash ignores
# `set -e` in everything it runs, the steps too, and a step would go on past
# a failing command.

step_keys=()
declare -A step_names=() step_needs=() step_commands=()

add_step()
{
    local key="$1" name="$2" needs="$3"
    shift 3
    step_keys+=("$key")
    step_names[$key]="$name"
    step_needs[$key]="$needs"
    printf -v "step_commands[$key]" '%q ' "$@"
}

run_steps()
{
    local at_once="$1"
    if ((BASH_VERSINFO[0] * 100 + BASH_VERSINFO[1] < 501)); then
        echo "run_steps needs bash 5.1 or later (wait -n -p)" >&2
        return 1
    fi
    local logs key need ready pid status running=0 failed=0
    logs="$(mktemp -d)"
    local -A state=() key_of=()
    for key in "${step_keys[@]}"; do
        state[$key]=waiting
        for need in ${step_needs[$key]}; do
            if [ -z "${state[$need]:-}" ]; then
                echo "run_steps: step $key needs $need, which is not added before it" >&2
                return 1
            fi
        done
    done
    while :; do
        if ((failed == 0)); then
            for key in "${step_keys[@]}"; do
                ((running < at_once)) || break
                [ "${state[$key]}" = waiting ] || continue
                ready=1
                for need in ${step_needs[$key]}; do
                    [ "${state[$need]}" = passed ] || ready=0
                done
                ((ready)) || continue
                echo "${STEP_MARK:----} started: ${step_names[$key]}"
                (eval "step \"\${step_names[\$key]}\" ${step_commands[$key]}") >"$logs/$key.log" 2>&1 &
                key_of[$!]="$key"
                state[$key]=running
                running=$((running + 1))
            done
        fi
        ((running > 0)) || break
        status=0
        wait -n -p pid || status=$?
        key="${key_of[$pid]}"
        running=$((running - 1))
        cat "$logs/$key.log"
        if ((status == 0)); then
            state[$key]=passed
        else
            state[$key]=failed
            failed=1
            echo "${STEP_MARK:----} failed with status $status: ${step_names[$key]}"
        fi
    done
    local not_run=()
    for key in "${step_keys[@]}"; do
        [ "${state[$key]}" = waiting ] && not_run+=("${step_names[$key]}")
    done
    if ((failed)); then
        # The failing checks' own words once more, at the end, where a
        # shortened log still shows them.
        echo "${STEP_MARK:----} the failures:"
        for key in "${step_keys[@]}"; do
            [ "${state[$key]}" = failed ] || continue
            grep -E '^(FAIL|\[  FAILED  \]|not ok)|\*\*\*Failed|gave up' "$logs/$key.log" | tail -n 30 || true
        done
    fi
    if ((${#not_run[@]} > 0)); then
        echo "${STEP_MARK:----} not run:$(printf ' "%s"' "${not_run[@]}")"
        failed=1
    fi
    rm -rf "$logs"
    if ((failed)); then
        echo "${STEP_MARK:----} failed after $SECONDS s"
    fi
    return "$failed"
}
