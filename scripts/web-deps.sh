#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds GNU GMP and GNU MPFR for WebAssembly (wasm32, emscripten) from
# Debian's own source packages, once, into a cache inside the build folder:
#
#   web-deps.sh [BUILD_WEB_DIR]     (default: build-web)
#
# leaves BUILD_WEB_DIR/deps/prefix/{include,lib} with gmp.h, mpfr.h, libgmp.a
# and libmpfr.a. The sources come through apt's `source` command with a
# private sources list and state folder inside BUILD_WEB_DIR/deps/apt, made
# from the machine's own configured Debian archives (as deb-src), so the
# machine's apt configuration is not touched and no archive address is
# written into the project. A second run with the stamp present does nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$here/build-web}")/deps"
prefix="$out/prefix"
stamp="$prefix/.built"
# shellcheck source=lib/emscripten.sh
source "$here/scripts/lib/emscripten.sh"

if [ -f "$stamp" ] && [ -f "$prefix/lib/libmpfr.a" ] && [ -f "$prefix/lib/libgmp.a" ]; then
  exit 0
fi

apt_dir="$out/apt"
src_dir="$out/src"
rm -rf "$apt_dir" "$src_dir" "$prefix"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$src_dir" "$prefix"
touch "$apt_dir/status"

# The machine's archives, as source archives: one-line lists get deb-src
# lines, deb822 files get "Types: deb-src".
: >"$apt_dir/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$apt_dir/sources.list"
done
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
done

apt_private=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State=$apt_dir"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::State::status=$apt_dir/status"
  -o "Dir::Cache=$apt_dir"
  -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)
echo "Fetching the sources of gmp and mpfr4 (private apt state in $apt_dir)"
apt-get "${apt_private[@]}" -qq update
(cd "$src_dir" && apt-get "${apt_private[@]}" -qq source gmp mpfr4 >/dev/null)

gmp_src="$(find "$src_dir" -maxdepth 1 -type d -name 'gmp-*' | head -n1)"
mpfr_src="$(find "$src_dir" -maxdepth 1 -type d -name 'mpfr4-*' | head -n1)"
[ -n "$gmp_src" ] && [ -n "$mpfr_src" ] || { echo "web-deps.sh: sources not unpacked" >&2; exit 1; }

jobs="$(nproc)"

# Debian's GMP source leaves out the manual, but its configure still writes
# doc/Makefile; an empty one stands in for it.
if [ ! -f "$gmp_src/doc/Makefile.in" ]; then
  mkdir -p "$gmp_src/doc"
  printf 'all install install-data install-exec uninstall check clean distclean mostlyclean maintainer-clean installcheck dvi pdf ps info html install-dvi install-pdf install-ps install-info install-html tags ctags distdir:\n\n.PHONY: all\n' \
    >"$gmp_src/doc/Makefile.in"
fi

echo "Building GMP for wasm32 ($(basename "$gmp_src"))"
(
  cd "$gmp_src"
  # No assembly and no known CPU: the portable C code, with 32-bit limbs.
  emconfigure ./configure --host=none --disable-assembly --enable-static --disable-shared \
    --prefix="$prefix" CFLAGS="-O2" >"$out/gmp-configure.log" 2>&1 ||
    { tail -n 40 "$out/gmp-configure.log"; exit 1; }
  emmake make -j"$jobs" >"$out/gmp-make.log" 2>&1 || { tail -n 40 "$out/gmp-make.log"; exit 1; }
  emmake make install >>"$out/gmp-make.log" 2>&1
)

echo "Building MPFR for wasm32 ($(basename "$mpfr_src"))"
(
  cd "$mpfr_src"
  emconfigure ./configure --host=none --enable-static --disable-shared --disable-thread-safe \
    --with-gmp="$prefix" --prefix="$prefix" CFLAGS="-O2" >"$out/mpfr-configure.log" 2>&1 ||
    { tail -n 40 "$out/mpfr-configure.log"; exit 1; }
  emmake make -j"$jobs" -C src >"$out/mpfr-make.log" 2>&1 || { tail -n 40 "$out/mpfr-make.log"; exit 1; }
  emmake make -C src install >>"$out/mpfr-make.log" 2>&1
)

{
  echo "gmp $(basename "$gmp_src")"
  echo "mpfr $(basename "$mpfr_src")"
} >"$stamp"
echo "GMP and MPFR for wasm32 are in $prefix"
