#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server under a window manager.
#   window_on_desktop.sh placement PROGRAM WxH [openbox|twm]
#       the window's frame (title bar and border included) is centred on a
#       WxH screen; where it is larger than the screen, its top (or left) is 0.
#       openbox (the default) tells the frame before the window is mapped;
#       twm cannot, so the window is moved once it is shown.
#   window_on_desktop.sh arguments PROGRAM
#       Qt's command-line options have no effect: the window's title, frame
#       rectangle and picture are the same as without them
#   window_on_desktop.sh no-display PROGRAM
#       without a display that can be opened the program ends with status 1
#       and one German message on standard error, not with an abort
# The first two start Xvfb (on a free display) and the window manager themselves.
set -uo pipefail
mode="$1" program="$2" size="${3:-1024x768}" manager="${4:-openbox}"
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

if [ -z "${KENNLINIEN_ON_XVFB:-}" ]; then
    KENNLINIEN_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 ${size}x24 -noreset" bash "$0" "$@"
fi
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
# window, or once twm has created its own windows there. Now and then it
# cannot open a display that has only just come up; it is then started again.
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
    for _ in $(seq 50); do
        wm_ready && break
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    wm_ready && break
    kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; wm=""
    sleep 0.5
done
wm_ready || { echo "FAIL: $manager did not start:" >&2; cat "$work/wm.log" >&2; exit 1; }

# Starts the program with the given arguments and waits up to 20 s for its
# mapped window; sets pid and window.
start_program()
{
    QT_QPA_PLATFORM=xcb "${emulator[@]}" "$program" "$@" >"$work/program.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)"
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if [ -z "$window" ]; then
        echo "FAIL: no window within 20 s; the program's output:" >&2
        cat "$work/program.log" >&2
        exit 1
    fi
    sleep 1  # let the window manager and the first paint settle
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
    [ "$frame" != "$window" ] || fail "the window manager gave the window no frame"
    read -r x y w h bw < <(xwininfo -id "$frame" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } /Border width/ { b = $NF }
        END { print x, y, w, h, b }')
    echo "$x $y $((w + 2 * bw)) $((h + 2 * bw))"
}

case "$mode" in
placement)
    screen_w="${size%x*}" screen_h="${size#*x}"
    start_program
    read -r fx fy fw fh < <(frame_rect)
    want_x=$(((screen_w - fw) / 2)) want_y=$(((screen_h - fh) / 2))
    ((want_x < 0)) && want_x=0
    ((want_y < 0)) && want_y=0
    echo "$manager, screen ${size}: frame ${fw}x${fh} at ${fx},${fy}; centred it is at ${want_x},${want_y}"
    [ "$fx,$fy" = "$want_x,$want_y" ] || fail "frame at $fx,$fy instead of $want_x,$want_y"
    ((fh > 500)) || fail "the frame is only $fh pixels high"
    stop_program
    ;;

arguments)
    # The window as it looks: title, frame rectangle and picture.
    look()
    {
        xprop -id "$window" _NET_WM_NAME
        frame_rect
        xwd -silent -id "$window" | convert xwd:- rgb:- | md5sum
    }
    start_program
    look >"$work/plain"
    stop_program
    options=(-reverse -qwindowtitle Fremd -title Fremd -geometry 300x200+5+5 -qwindowgeometry 300x200+5+5
             -style windows -stylesheet "$work/none.qss" -platform offscreen -display :987 -name fremd
             -session x -widgetcount -nograb -qwindowicon "$work/none.png" -fontengine freetype)
    start_program "${options[@]}"
    look >"$work/with_options"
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
