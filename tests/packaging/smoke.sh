#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed program and checks that it comes up and shows its window.
#   smoke.sh offscreen STAGE   Qt's offscreen platform: still running after 2 s
#   smoke.sh x11       STAGE   on Xvfb: the window is mapped, carries the desktop
#                              entry's name, its StartupWMClass and a 32 x 32 icon
#   smoke.sh wayland   STAGE   on a headless Weston: the window's app id is the
#                              desktop entry's file name (so the desktop finds the
#                              icon), its title the entry's name, and it draws
# STAGE is the DESTDIR of an installation with prefix /usr (check_install.sh).
# KENNLINIEN_EMULATOR, when set, is the command that runs the program (the
# user-mode emulator of a cross build).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
mode="$1" stage="$2"
if [ "$mode" = x11 ]; then
    # Again, inside a virtual X server of its own.
    source "$here/../../scripts/lib/own_display.sh"
    run_on_own_display 1024x768 "$@"
fi
program="$stage/usr/bin/kennlinien"
read -ra emulator <<<"${KENNLINIEN_EMULATOR:-}"
entry="$(ls "$stage"/usr/share/applications/*.desktop)"
name="$(desktop_value Name "$entry")"
wm_class="$(desktop_value StartupWMClass "$entry")"
app_id="$(basename "$entry" .desktop)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# Waits for the command "$@" to succeed while the program runs, however long
# the machine takes (ctest's time-out ends a hang); fails once it has ended.
wait_for()
{
    while :; do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
}

# Ends the program, which must still be running.
stop_program()
{
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid"
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        fail "the program ended by itself with status $?; its output:"
        cat "$log" >&2
    fi
}

case "$mode" in
offscreen)
    QT_QPA_PLATFORM=offscreen "${emulator[@]}" "$program" >"$log" 2>&1 &
    pid=$!
    sleep 2
    stop_program
    ;;

x11)
    QT_QPA_PLATFORM=xcb "${emulator[@]}" "$program" >"$log" 2>&1 &
    pid=$!
    # The top-level window with the entry's name and class, as xwininfo lists it:
    #   0x200006 "Kennlinien einer Tarvonel": ("kennlinien" "kennlinien")  644x585+190+91  +190+91
    find_window()
    {
        window="$(xwininfo -root -children 2>/dev/null |
            awk -v want="\"$name\": (\"$wm_class\" \"$wm_class\")" 'index($0, want) { print $1; exit }')"
        [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'
    }
    if wait_for find_window; then
        xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32 x 32 icon"
    else
        fail "the program ended without a mapped window \"$name\" of class \"$wm_class\""
        xwininfo -root -children >&2
    fi
    stop_program
    ;;

wayland)
    runtime="$(mktemp -d)"  # mode 700, as Wayland wants it
    trap 'rm -f "$log"; kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; rm -rf "$runtime"' EXIT
    XDG_RUNTIME_DIR="$runtime" weston --no-config --backend=headless-backend.so \
        --socket=wayland-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
    weston=$!
    while kill -0 "$weston" 2>/dev/null && [ ! -S "$runtime/wayland-test" ]; do sleep 0.1; done
    if [ ! -S "$runtime/wayland-test" ]; then
        echo "FAIL: Weston did not start:" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    # WAYLAND_DEBUG makes the client log each request it sends; the window's
    # toplevel shows its title and app id there, and the window is shown once a
    # buffer is attached to its surface.
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test WAYLAND_DEBUG=client \
        QT_QPA_PLATFORM=wayland "${emulator[@]}" "$program" >"$log" 2>&1 &
    pid=$!
    toplevel_report()
    {
        awk '
            match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
                split(substr($0, RSTART, RLENGTH), p, /[@,)]/); surfaceOf[p[2]] = p[4] }
            match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
                split(substr($0, RSTART, RLENGTH), p, /[@.)]/); toplevelSurface[p[4]] = surfaceOf[p[2]] }
            match($0, /xdg_toplevel@[0-9]+\.set_(title|app_id)\(".*"\)/) {
                s = substr($0, RSTART, RLENGTH); split(s, p, /[@.(]/)
                value = s; sub(/^[^"]*"/, "", value); sub(/"\)$/, "", value)
                if (p[3] == "set_title") title[p[2]] = value; else appId[p[2]] = value }
            match($0, /wl_surface@[0-9]+\.attach\(wl_buffer@/) {
                split(substr($0, RSTART, RLENGTH), p, /[@.]/); drawn[p[2]] = 1 }
            END {
                for (t in toplevelSurface)
                    printf "title=%s app_id=%s drawn=%d\n", title[t], appId[t], drawn[toplevelSurface[t]] }
            ' "$log"
    }
    want="title=$name app_id=$app_id drawn=1"
    shown() { toplevel_report | grep -qxF "$want"; }
    if ! wait_for shown; then
        fail "the program ended without a window \"$want\"; its windows:"
        toplevel_report >&2
    fi
    stop_program
    ;;

*)
    echo "usage: $0 offscreen|x11|wayland STAGE" >&2
    exit 2
    ;;
esac
finish
