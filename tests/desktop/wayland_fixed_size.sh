#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a native Wayland client of Weston (desktop shell, X11
# backend inside Xvfb), driven with the pointer as a user would: in every round
# it clicks where a title bar keeps its maximize button, double-clicks the
# title and drags the window's bottom right corner, then clicks into the
# window. After each action the program must still run at its size; after each
# round its window must have the same place and show the same picture; at the
# end the compositor must have been told the window's size as its minimum and
# maximum.
#   wayland_fixed_size.sh PROGRAM SCREEN_PROBE [ROUNDS]
# With KEEP_PICTURES=DIR it leaves its pictures and logs in DIR.
set -uo pipefail
# Again, inside a virtual X server of its own.
source "$(dirname "$0")/../../scripts/lib/own_display.sh"
run_on_own_display 1280x1024 "$@"
program="$1" probe="$2" rounds="${3:-6}"
# A cross build's program runs through the emulator that ctest names.
read -ra emulator <<<"${KENNLINIEN_EMULATOR:-}"
work="$(mktemp -d)"  # mode 700, as Wayland wants its runtime directory
weston_pid="" pid=""
cleanup()
{
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    [ -n "${KEEP_PICTURES:-}" ] && cp "$work"/*.png "$work"/*.log "$KEEP_PICTURES"/; rm -rf "$work"
}
trap cleanup EXIT

fail()
{
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- the program's output:" >&2
        grep -v '^\[' "$work/program.log" | tail -n 20 >&2
    fi
    exit 1
}

grab() { QT_QPA_PLATFORM=xcb "${emulator[@]}" "$probe" grab "$1" || fail "cannot take a picture of the screen"; }
box() { QT_QPA_PLATFORM=offscreen "${emulator[@]}" "$probe" box "$@"; }
# Where windows can be: Weston's output below its panel. The panel holds the
# pointer between actions (see park).
windows_box() { box "$1" "$2" 0 32 1024 736; }
differ() { QT_QPA_PLATFORM=offscreen "${emulator[@]}" "$probe" differ "$@"; }
# Weston draws the pointer into its output, also when the pointer has left it:
# between actions it rests on the empty right end of the panel, where no window
# can be and where the pictures are not compared.
park() { xdotool mousemove 1000 2; }

# No clock, animations or screen lock: the pictures change only with the window.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff204060
clock-format=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
XDG_RUNTIME_DIR="$work" weston --config="$work/weston.ini" --backend=x11-backend.so \
    --width=1024 --height=768 --socket=wayland-test >"$work/weston.log" 2>&1 &
weston_pid=$!

# Waits for the command "$@" to succeed, up to two minutes: far longer than a
# slow machine needs, so that only a wrong result fails.
wait_for()
{
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
# The desktop shell has drawn its background, and the picture stays put.
desktop_ready()
{
    grab "$work/a.png"
    [ "$(QT_QPA_PLATFORM=offscreen "${emulator[@]}" "$probe" pixel "$work/a.png" 900 700)" = "#204060" ] || return 1
    sleep 0.3
    grab "$work/b.png"
    [ "$(box "$work/a.png" "$work/b.png")" = none ]
}
wait_for desktop_ready || { cat "$work/weston.log" >&2; fail "Weston did not start"; }
# Weston learns where the pointer is from its motion.
xdotool mousemove 990 4
park
sleep 0.3
grab "$work/desktop.png"

# WAYLAND_DEBUG makes the program log each request it sends to Weston.
XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "${emulator[@]}" "$program" >"$work/program.log" 2>&1 &
pid=$!
alive() { kill -0 "$pid" 2>/dev/null; }
# The window is drawn and stays put: its rectangle is where the picture
# differs from the bare desktop.
window_shown()
{
    alive || fail "the program ended at start"
    grab "$work/a.png"
    frame="$(windows_box "$work/desktop.png" "$work/a.png")"
    [ "$frame" != none ] || return 1
    sleep 0.5
    grab "$work/b.png"
    [ "$(box "$work/a.png" "$work/b.png")" = none ]
}
wait_for window_shown || fail "no window within two minutes"
read -r fx fy fw fh <<<"$frame"
((fw > 600 && fh > 550)) || fail "the window is $fw x $fh, too small"
echo "window at $fx,$fy, $fw x $fh"

# A spot in the window where a click changes nothing: the empty lower part of
# the legend, at the bottom left.
neutral_x=$((fx + 60)) neutral_y=$((fy + fh - 25))
# Draw curves into the plot: the slider has the focus at start.
xdotool mousemove "$neutral_x" "$neutral_y" click 1
sleep 0.3
xdotool key --delay 20 $(printf 'Right %.0s' $(seq 40))
park
wait_for window_shown || fail "the window did not settle after drawing"
cp "$work/b.png" "$work/start.png"
[ "$(windows_box "$work/desktop.png" "$work/start.png")" = "$frame" ] || fail "the window moved while drawing"

# The window's content below its title bar and inside its border, where the
# plot and the displays are.
content=("$((fx + 4))" "$((fy + 40))" "$((fw - 8))" "$((fh - 44))")
# The size of the window as the program last told Weston: "W, H".
last_request()
{
    grep -o "\.$1([0-9, ]*)\$" "$work/program.log" | tail -n 1 | sed 's/.*(\(0, 0, \)\{0,1\}\(.*\))/\2/'
}
start_geometry="$(last_request set_window_geometry)"
# After each action: the program still runs and has not changed its size.
check_action()
{
    sleep 0.4
    if ! alive; then
        wait "$pid"
        status=$?
        pid=""
        fail "the program ended with status $status after $1 (round $round)"
    fi
    geometry="$(last_request set_window_geometry)"
    [ "$geometry" = "$start_geometry" ] ||
        fail "after $1 (round $round) the window is $geometry, was $start_geometry"
}
# After each round: the window shows the same picture at the same place, once
# the compositor and the program have finished drawing.
same_window()
{
    grab "$work/now.png"
    now="$(windows_box "$work/desktop.png" "$work/now.png")"
    changed="$(differ "$work/start.png" "$work/now.png" "${content[@]}")"
    [ "$now" = "$frame" ] && [ "$changed" = 0 ]
}
check_window()
{
    park
    if ! wait_for same_window; then
        [ "$now" = "$frame" ] || fail "after round $round the window is at \"$now\", was \"$frame\""
        [ "$changed" = 0 ] || fail "after round $round $changed pixels of the window's content changed"
    fi
}

for round in $(seq "$rounds"); do
    # Where a title bar of Qt's own decoration has its maximize button: the
    # second of the three buttons at the right.
    xdotool mousemove "$((fx + fw - 40))" "$((fy + 15))" click 1
    check_action "a click on the maximize button's place"

    xdotool mousemove "$((fx + 150))" "$((fy + 12))" click --repeat 2 --delay 80 1
    check_action "a double-click on the title"

    xdotool mousemove "$((fx + fw - 2))" "$((fy + fh - 2))" mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove "$((fx + fw - 2 + 15 * step))" "$((fy + fh - 2 + 10 * step))"
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 0.3
    xdotool mousemove "$neutral_x" "$neutral_y" click 1
    check_action "a drag at the bottom right corner and a click into the window"
    check_window
done

# The size limits the compositor was told last are the window's own size.
limits="min $(last_request set_min_size), max $(last_request set_max_size)"
geometry="$(last_request set_window_geometry)"
[ "$limits" = "min $geometry, max $geometry" ] ||
    fail "the compositor was told \"$limits\" for a window of $geometry"

echo "$rounds rounds: the program runs, its window keeps its place, size and picture"
