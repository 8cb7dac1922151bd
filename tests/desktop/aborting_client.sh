#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stands in for a Wayland client that aborts on its first run, for the checks
# of on_weston.sh: the first run under a compositor writes MESSAGE to standard
# error and ends by SIGABRT; a second one under the same compositor passes.
#   aborting_client.sh MESSAGE
set -u
marker="$XDG_RUNTIME_DIR/aborted_once"  # on_weston.sh's own new folder
if [ ! -e "$marker" ]; then
    : >"$marker"
    echo "$1" >&2
    kill -ABRT $$
fi
echo "the second run passes"
