#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window system's own headers stay in their part of platform/: xcb and
# Xlib only in platform/x11/, Wayland, the xdg-shell client code and Qt's
# private platform headers only in platform/wayland/; <dlfcn.h> nowhere (the
# program links what it uses). Lists every include out of place.
#   check_platform_includes.sh ROOT    the source tree (or a tree laid out like it)
set -uo pipefail
root="$1"
found=0
while IFS= read -r -d '' file; do
    relative="${file#"$root"/}"
    while IFS=: read -r line text; do
        header="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")"
        allowed=""
        case "$header" in
        dlfcn.h) allowed="" ;;
        xcb/* | X11/* | xcb.h) allowed="platform/x11/" ;;
        wayland-* | *-client-protocol.h | qpa/* | private/* | Qt*/private/*) allowed="platform/wayland/" ;;
        *) continue ;;
        esac
        if [ -z "$allowed" ] || [[ "$relative" != "$allowed"* ]]; then
            echo "$relative:$line: #include <$header> out of place${allowed:+ (belongs in $allowed)}"
            found=$((found + 1))
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find "$root"/app "$root"/desktop "$root"/core "$root"/sim "$root"/resources "$root"/platform \
              -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 2>/dev/null)
# No run-time loading of libraries either.
while IFS= read -r hit; do
    echo "$hit: loads a library at run time"
    found=$((found + 1))
done < <(grep -rnE '\bdl(open|sym)[[:space:]]*\(' "$root"/app "$root"/desktop "$root"/core "$root"/sim \
             "$root"/resources "$root"/platform 2>/dev/null | sed "s|^$root/||")
echo "$found platform include(s) out of place"
((found == 0))
