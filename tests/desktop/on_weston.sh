#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a native Wayland client of a headless Weston (desktop shell,
# one output of WIDTHxHEIGHT pixels) started for it, and exits with the
# command's status.
#   on_weston.sh WIDTHxHEIGHT COMMAND [ARGUMENTS...]
set -uo pipefail
output="$1"
shift
# A cross build's program runs through the emulator that ctest names.
read -ra emulator <<<"${KENNLINIEN_EMULATOR:-}"
# Under the sanitizers, the Wayland plugin's known leaks (tests/sanitizer/lsan.supp)
# are told apart by their stacks; the fast unwinder can stop at the first frame
# (in a library without frame pointers) and leave nothing to match, so a
# Wayland client unwinds the slow way. Programs built without them ignore it.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"
runtime="$(mktemp -d)"  # mode 700, as Wayland wants it
weston_pid=""
cleanup()
{
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
printf '[core]\nidle-time=0\n[shell]\nclock-format=none\nlocking=false\n' >"$runtime/weston.ini"
XDG_RUNTIME_DIR="$runtime" weston --config="$runtime/weston.ini" --backend=headless-backend.so \
    --width="${output%x*}" --height="${output#*x}" --socket=wayland-test >"$runtime/weston.log" 2>&1 &
weston_pid=$!
while kill -0 "$weston_pid" 2>/dev/null && [ ! -S "$runtime/wayland-test" ]; do sleep 0.1; done
if [ ! -S "$runtime/wayland-test" ]; then
    echo "FAIL: Weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "${emulator[@]}" "$@"
