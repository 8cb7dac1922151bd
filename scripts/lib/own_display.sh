# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by a script that must run on a virtual X server of its own:
#   run_on_own_display WIDTHxHEIGHT "$@"
# runs the calling script again inside scripts/with-xvfb.sh and ends with its
# status; inside, it returns at once.
run_on_own_display()
{
    local size="$1"
    shift
    if [ -z "${KENNLINIEN_ON_XVFB:-}" ]; then
        KENNLINIEN_ON_XVFB=1 exec bash "$(dirname "${BASH_SOURCE[0]}")/../with-xvfb.sh" "$size" bash "$0" "$@"
    fi
}
