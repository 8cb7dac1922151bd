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
run_client()
{
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "${emulator[@]}" "$@" \
        2>"$runtime/client.err"
    local status=$?
    cat "$runtime/client.err" >&2
    return "$status"
}
run_client "$@"
status=$?
# libwayland now and then aborts a Qt 6.4 client in wl_proxy_unref, while it
# frees a queued event whose object is gone already: a race between the
# threads of Qt's Wayland plugin, reported upstream for other programs too
# (seen here once, in the scaled window's test). That abort, and only it,
# gets one more run.
if [ "$status" -eq 134 ] && grep -qF "wl_proxy_unref: Assertion \`proxy->refcount > 0' failed" "$runtime/client.err"; then
    echo "NOTE: the Wayland client library aborted in wl_proxy_unref (a race in Qt's Wayland plugin); once more" >&2
    run_client "$@"
    status=$?
fi
exit "$status"
