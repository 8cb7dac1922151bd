#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the build as a Debian package with CPack and checks the package: exactly
# the files of an installation (owned by root), version, architecture, the
# dependencies on the Qt 6 libraries, the C++ run-time, a sans-serif font and
# Qt's translations, and a changelog whose newest entry is this version, signed
# by the package's maintainer.
#   check_deb.sh BUILD_DIR OUT_DIR ID VERSION [ARCH]
# ARCH is the Debian architecture the program is built for (default: dpkg's own).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
build="$1" out="$2" id="$3" version="$4" arch="${5:-$(dpkg --print-architecture)}"

rm -rf "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1; then
    cat "$out.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
debs=("$out"/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one package in $out, found: ${debs[*]}" >&2
    exit 1
fi
deb="${debs[0]}"
[ "$(basename "$deb")" = "kennlinien_${version}_$arch.deb" ] || fail "package file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kennlinien ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Depends is a comma-separated list; each entry below must be one of its items,
# the libraries with a version bound from dpkg-shlibdeps.
depends="$(field Depends)"
echo "Depends: $depends"
IFS=',' read -ra items <<<"$depends"
has_item()
{
    local item
    for item in "${items[@]}"; do
        item="${item# }"
        [[ "$item" =~ ^$1$ ]] && return 0
    done
    return 1
}
for want in 'libqt6widgets6 \(>= [0-9.]+\)' 'libqt6gui6 \(>= [0-9.]+\)' 'libqt6core6 \(>= [0-9.]+\)' \
            'libstdc\+\+6 \(>= [0-9.]+\)' 'libc6 \(>= [0-9.]+\)' 'fonts-liberation2 \| fonts-dejavu-core' \
            'qt6-translations-l10n'; do
    has_item "$want" || fail "Depends lacks /$want/"
done

# The files: those of an installation under /usr, owned by root, binary executable.
listing="$(dpkg-deb -c "$deb")"
if ! diff <(expected_files "$id" | sed 's|^|./usr/|') \
          <(awk '$6 !~ /\/$/ { print $6 }' <<<"$listing" | LC_ALL=C sort); then
    fail "packed files differ from the list (< expected, > packed)"
fi
awk '$2 != "root/root" { print "not owned by root: " $6; bad = 1 } END { exit bad }' <<<"$listing" >&2 ||
    fail "files not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/bin/kennlinien$' <<<"$listing" || fail "usr/bin/kennlinien is not mode 755"

# The packed program is stripped.
dpkg-deb -x "$deb" "$out/contents"
if readelf -S "$out/contents/usr/bin/kennlinien" | grep -q '\.symtab'; then
    fail "usr/bin/kennlinien is not stripped"
fi

# The changelog's newest entry: this version, signed by the maintainer.
changelog="$out/contents/usr/share/doc/kennlinien/changelog.gz"
if [ -f "$changelog" ]; then
    newest="$(zcat "$changelog" | head -1)"
    [[ "$newest" == "kennlinien ($version) "* ]] ||
        fail "the changelog's newest entry is '$newest', not version $version"
    signer="$(zcat "$changelog" | sed -n 's/^ -- \(.*>\)  .*/\1/p' | head -1)"
    [ "$signer" = "$(field Maintainer)" ] ||
        fail "the changelog is signed by '$signer', the package's maintainer is '$(field Maintainer)'"
fi

finish
