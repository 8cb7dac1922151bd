#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the desktop entry and the AppStream metainfo as written in packaging/.
#   check_entries.sh desktop  ENTRY               the desktop entry passes desktop-file-validate
#   check_entries.sh metainfo METAINFO            the metainfo passes appstreamcli validate
#   check_entries.sh agree    ENTRY METAINFO ID VERSION
#                                                 both name the same program, id and version
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"

case "$1" in
desktop)
    # Errors and warnings fail; hints pass: "Education;Science;Physics;" names two
    # main categories on purpose (the program belongs to both menus), which the
    # validator reports as a hint.
    out="$(desktop-file-validate "$2" 2>&1)" || fail "desktop-file-validate failed"
    [ -n "$out" ] && echo "$out"
    grep -E ': (error|warning): ' <<<"$out" >/dev/null && fail "errors or warnings above"
    ;;
metainfo)
    # appstreamcli fails on errors and warnings; the one pedantic note (an id with
    # capitals) is reverse-DNS style.
    appstreamcli validate --no-net "$2" || fail "appstreamcli validate failed"
    ;;
agree)
    entry="$2" metainfo="$3" id="$4" version="$5"
    tag() { sed -n "s:^ *<$1>\(.*\)</$1>.*:\1:p" "$metainfo" | head -1; }
    newest_release="$(sed -n 's:.*<release [^>]*version="\([^"]*\)".*:\1:p' "$metainfo" | head -1)"
    title="Kennlinien einer Tarvonel"  # the window title the program sets
    checks=(
        "entry file name|$(basename "$entry")|$id.desktop"
        "metainfo file name|$(basename "$metainfo")|$id.metainfo.xml"
        "metainfo id|$(tag id)|$id"
        "metainfo launchable|$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")|$id.desktop"
        "entry icon|$(desktop_value Icon "$entry")|$id"
        "entry name|$(desktop_value Name "$entry")|$title"
        "metainfo name|$(tag name)|$title"
        "entry command|$(desktop_value Exec "$entry")|kennlinien"
        "metainfo binary|$(tag binary)|kennlinien"
        "newest release|$newest_release|$version"
    )
    for c in "${checks[@]}"; do
        IFS='|' read -r what got want <<<"$c"
        [ "$got" = "$want" ] || fail "$what: '$got', expected '$want'"
    done
    ;;
*)
    echo "usage: $0 desktop|metainfo|agree ..." >&2
    exit 2
    ;;
esac
finish
