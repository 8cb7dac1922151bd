# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test scripts: `step NAME COMMAND...` runs the command between
# a line that names it and a line with its time. The steps of the whole test
# command (scripts/test.sh) are marked "===", the steps inside one of them
# "---": a script sets STEP_MARK before it sources this file.
step()
{
    local name="$1"
    shift
    local start=$SECONDS
    echo "${STEP_MARK:----} $name"
    "$@"
    echo "${STEP_MARK:----} $name: done in $((SECONDS - start)) s"
}
