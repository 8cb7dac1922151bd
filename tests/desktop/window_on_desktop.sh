#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server under a window manager.
#   window_on_desktop.sh placement PROGRAM WxH [openbox|twm [ARGUMENT...]]
#       the window's frame (title bar and border included) is centred on a
#       WxH screen; where it is larger than the screen, its top (or left) is 0.
#       openbox (the default) tells the frame before the window is mapped;
#       twm cannot, so the window is moved once it is shown. The program
#       gets the arguments that follow the window manager.
#   window_on_desktop.sh arguments PROGRAM SCREEN_PROBE
#       Qt's command-line options have no effect: the window's title, frame
#       rectangle and the screen's picture are the same as without them
#   window_on_desktop.sh no-display PROGRAM
#       without a display that can be opened the program ends with status 1
#       and one German message on standard error, not with an abort
# The first two start Xvfb (on a free display) and the window manager themselves.
set -uo pipefail
mode="$1" program="$2" size="${3:-1024x768}" manager="${4:-openbox}"
program_arguments=("${@:5}")
# How many tenths of a second a wait may last before the check fails: far
# beyond what a slow machine needs. Only the check of the check itself, which
# must fail, shortens it.
wait_limit="${KENNLINIEN_WAIT_TENTHS:-600}"
if [ "$mode" = arguments ]; then
    probe="$3" size=1024x768
fi
# A cross build's program runs through the emulator that ctest names.
read -ra emulator <<<"${KENNLINIEN_EMULATOR:-}"

if [ "$mode" = no-display ]; then
    failures=0
    runtime="$(mktemp -d)"  # a Wayland runtime directory without a socket
    trap 'rm -rf "$runtime"' EXIT
    if [ -e /tmp/.X11-unix/X987 ]; then
        echo "display :987 exists here; this check needs it to be absent" >&2
        exit 1
    fi
    base=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$runtime")
    cases=(
        "DISPLAY=:987|QT_QPA_PLATFORM=xcb"
        "DISPLAY=:987"
        "(nothing set)"
        "WAYLAND_DISPLAY=wayland-none|QT_QPA_PLATFORM=wayland"
        "WAYLAND_DISPLAY=wayland-none|DISPLAY=:987|QT_QPA_PLATFORM=wayland;xcb"
        "QT_QPA_PLATFORM=bogus"
    )
    for c in "${cases[@]}"; do
        settings=()
        [ "$c" != "(nothing set)" ] && IFS='|' read -r -a settings <<<"$c"
        # The command line cannot rescue it either.
        (ulimit -c 0; "${base[@]}" "${settings[@]}" timeout 20 "${emulator[@]}" "$program" -platform offscreen \
            >"$runtime/out" 2>"$runtime/err")
        status=$?
        message="$(cat "$runtime/err")"
        if [ "$status" -ne 1 ]; then
            echo "FAIL: $c: exit status $status instead of 1; standard error: $message" >&2
            failures=$((failures + 1))
        elif ! grep -q '^Kennlinien einer Tarvonel: Das Fenster kann nicht geöffnet werden' "$runtime/err" ||
             [ "$(wc -l <"$runtime/err")" -ne 1 ]; then
            echo "FAIL: $c: not the one German message on standard error: $message" >&2
            failures=$((failures + 1))
        else
            echo "$c: status 1, $message"
        fi
    done
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
    exit 0
fi

source "$(dirname "$0")/../../scripts/lib/own_display.sh"
run_on_own_display "$size" "$@"
title="Kennlinien einer Tarvonel"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work="$(mktemp -d)"
pid="" wm=""
cleanup()
{
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The window manager, ready once openbox has announced itself on the root
# window, or once twm has created its own windows there. Should it end before
# that, it is started again, up to five times.
case "$manager" in
openbox)
    wm_command=(openbox --sm-disable)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    ;;
twm)
    wm_command=(twm)
    wm_ready() { xwininfo -root -children 2>/dev/null | grep -q '^ *0x'; }
    ;;
*)
    echo "unknown window manager $manager" >&2
    exit 2
    ;;
esac
for _ in 1 2 3 4 5; do
    "${wm_command[@]}" >"$work/wm.log" 2>&1 &
    wm=$!
    until wm_ready; do
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    wm_ready && break
    wait "$wm" 2>/dev/null; wm=""
done
wm_ready || { echo "FAIL: $manager did not start:" >&2; cat "$work/wm.log" >&2; exit 1; }

# Starts the program with the given arguments and waits for its mapped
# window, however long the machine takes (ctest's time-out ends a hang); sets
# pid and window.
start_program()
{
    QT_QPA_PLATFORM=xcb "${emulator[@]}" "$program" "$@" >"$work/program.log" 2>&1 &
    pid=$!
    window=""
    while kill -0 "$pid" 2>/dev/null; do
        window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "FAIL: the program ended without a window; its output:" >&2
        cat "$work/program.log" >&2
        exit 1
    fi
}

# Runs the command every tenth of a second until it succeeds, at most `limit`
# times; a limit far beyond what a slow machine needs, so that only a wrong
# result fails. When it never succeeds the check ends at once, failed, with
# what the command saw last (`seen`).
eventually()
{
    local limit="$1"
    shift
    for _ in $(seq "$limit"); do
        "$@" && return 0
        sleep 0.1
    done
    echo "FAIL: after waiting, $(seen)" >&2
    exit 1
}

stop_program()
{
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

# The frame rectangle "x y width height": the window manager's frame window
# that holds the program's window, border included (xwininfo gives its outer
# top left corner and its size inside the border).
frame_rect()
{
    local frame="$window" parent root x y w h bw
    while :; do
        parent="$(xwininfo -id "$frame" -tree | awk '/Parent window id/ { print $4 }')"
        root="$(xwininfo -id "$frame" -tree | awk '/Root window id/ { print $4 }')"
        [ "$parent" = "$root" ] && break
        frame="$parent"
    done
    [ "$frame" != "$window" ] || return 1  # not framed (yet)
    read -r x y w h bw < <(xwininfo -id "$frame" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } /Border width/ { b = $NF }
        END { print x, y, w, h, b }')
    echo "$x $y $((w + 2 * bw)) $((h + 2 * bw))"
}

# Whether the frame is centred on the screen; sets fx fy fw fh and want_x want_y.
screen_w="${size%x*}" screen_h="${size#*x}"
centred()
{
    fx="" fy="" fw="" fh=""
    read -r fx fy fw fh < <(frame_rect)
    if [ -z "$fh" ]; then
        seen() { echo "the window has no frame"; }
        return 1
    fi
    want_x=$(((screen_w - fw) / 2)) want_y=$(((screen_h - fh) / 2))
    ((want_x < 0)) && want_x=0
    ((want_y < 0)) && want_y=0
    seen() { echo "the frame ${fw}x${fh} is at ${fx},${fy}, not centred at ${want_x},${want_y}"; }
    [ "$fx,$fy" = "$want_x,$want_y" ]
}

case "$mode" in
placement)
    start_program "${program_arguments[@]}"
    # The window manager may still move the frame after mapping, and twm
    # needs the program's one move: wait until the frame is where it belongs.
    eventually "$wait_limit" centred
    echo "$manager, screen ${size}: frame ${fw}x${fh} at ${fx},${fy}; centred it is at ${want_x},${want_y}"
    ((fh > 500)) || fail "the frame is only $fh pixels high"
    stop_program
    ;;

arguments)
    # The window as it looks: title, frame rectangle and picture.
    look()
    {
        xprop -id "$window" _NET_WM_NAME
        frame_rect
        if QT_QPA_PLATFORM=xcb "${emulator[@]}" "$probe" grab "$work/screen.png" >/dev/null 2>&1; then
            md5sum <"$work/screen.png"
        else
            fail "cannot take a picture of the screen"
        fi
    }
    # The look once it no longer changes (the first paint and the window
    # manager's frame done).
    settled_look()
    {
        last_look="$1"
        seen() { echo "the window's title, frame or picture still changes; last seen:"; cat "$last_look"; }
        look >"$1"
        ! cmp -s "$1" "$1.before" && { cp "$1" "$1.before"; return 1; }
        return 0
    }
    start_program
    eventually "$wait_limit" centred
    eventually "$wait_limit" settled_look "$work/plain"
    stop_program
    options=(-reverse -qwindowtitle Fremd -title Fremd -geometry 300x200+5+5 -qwindowgeometry 300x200+5+5
             -style windows -stylesheet "$work/none.qss" -platform offscreen -display :987 -name fremd
             -session x -widgetcount -nograb -qwindowicon "$work/none.png" -fontengine freetype)
    start_program "${options[@]}"
    eventually "$wait_limit" centred
    eventually "$wait_limit" settled_look "$work/with_options"
    stop_program
    if ! cmp -s "$work/plain" "$work/with_options"; then
        fail "the window differs with Qt's options:"
        diff "$work/plain" "$work/with_options" >&2
    fi
    ;;

*)
    echo "usage: $0 placement PROGRAM WxH [openbox|twm] | arguments PROGRAM | no-display PROGRAM" >&2
    exit 2
    ;;
esac
if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
