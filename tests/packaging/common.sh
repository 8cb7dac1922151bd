# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the packaging checks: the file list of an installation and small helpers.

failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish()
{
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# Every file an installation holds, relative to the prefix, sorted; nothing else
# may be installed. $1 is the program's id.
expected_files()
{
    local id="$1"
    LC_ALL=C sort <<LIST
bin/kennlinien
share/applications/$id.desktop
share/doc/kennlinien/changelog.gz
share/doc/kennlinien/copyright
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/kennlinien.1.gz
share/metainfo/$id.metainfo.xml
LIST
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value()
{
    local key="$1" file="$2"
    awk -F= -v key="$key" '
        /^\[/ { inEntry = ($0 == "[Desktop Entry]"); next }
        inEntry && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$file"
}

# Width and height of a PNG file, from its IHDR chunk: "W H".
png_size()
{
    local bytes
    bytes=($(od -An -tu1 -j16 -N8 "$1"))
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))" \
         "$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}
