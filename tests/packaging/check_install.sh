#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into STAGE (as DESTDIR, prefix /usr) and checks what landed
# there: exactly the program, its desktop entry, its icons, its metainfo, its
# copyright file, changelog and manual page, with the right modes; each icon the
# picture of its size; the entry's icon name found in every size; and the tree
# as a whole passes appstreamcli validate-tree.
#   check_install.sh BUILD_DIR STAGE ID PICTURES_DIR
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
build="$1" stage="$2" id="$3" pictures="$4"

rm -rf "$stage"
if ! DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null; then
    echo "FAIL: cmake --install failed" >&2
    exit 1
fi
usr="$stage/usr"

if ! diff <(expected_files "$id") <(cd "$usr" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); then
    fail "installed files differ from the list (< expected, > installed)"
fi
[ -z "$(cd "$stage" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside the prefix"

[ "$(stat -c %a "$usr/bin/kennlinien")" = 755 ] || fail "bin/kennlinien is not mode 755"
while read -r f; do
    [ "$(stat -c %a "$usr/$f")" = 644 ] || fail "$f is not mode 644"
done < <(expected_files "$id" | grep -v '^bin/')

icons="$usr/share/icons/hicolor"
for size in 32 48 256; do
    icon="$icons/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || continue  # reported by the list above
    [ "$(png_size "$icon")" = "$size $size" ] || fail "$icon is $(png_size "$icon"), not $size x $size"
    cmp -s "$icon" "$pictures/icon$size.png" || fail "$icon is not icon$size.png"
done
cmp -s "$icons/scalable/apps/$id.svg" "$pictures/icon.svg" || fail "the scalable icon is not icon.svg"

# The desktop finds the icon by the entry's Icon= name in the icon theme.
entry="$usr/share/applications/$id.desktop"
icon_name="$(desktop_value Icon "$entry")"
for dir in 32x32 48x48 256x256; do
    [ -f "$icons/$dir/apps/$icon_name.png" ] || fail "Icon=$icon_name has no picture in $dir"
done
[ -f "$icons/scalable/apps/$icon_name.svg" ] || fail "Icon=$icon_name has no scalable picture"

# The entry starts a program that the installation holds.
[ -x "$usr/bin/$(desktop_value Exec "$entry")" ] || fail "Exec= names no installed program"

# The metainfo's launchable must be the installed entry (appstreamcli checks that
# in a tree only).
appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli validate-tree failed"

finish
