#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds GNU MPFR for WebAssembly (wasm32, emscripten) on mini-gmp, the small
# C version of GNU GMP's functions that GMP's source comes with, from Debian's
# own source packages of both, once, into a cache inside the build folder:
#
#   web-deps.sh [BUILD_WEB_DIR]     (default: build-web)
#
# leaves BUILD_WEB_DIR/deps/prefix/{include,lib} with mpfr.h, mini-gmp.h and
# libmpfr.a (mini-gmp's code included). MPFR rounds every result correctly
# whichever GMP it runs on; the whole of GMP would take its configure script
# and some 500 sources through the compiler, about ten minutes, for the few
# functions on numbers of one or two limbs that the arithmetic here uses.
# The sources come through apt's `source` command with a private sources
# list and state folder inside BUILD_WEB_DIR/deps/apt, made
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

if [ -f "$stamp" ] && [ -f "$prefix/lib/libmpfr.a" ] && [ -f "$prefix/include/mini-gmp.h" ]; then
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
# Limbs of 64 bits, unsigned long long, instead of unsigned long (32 bits in
# wasm32): a number of the arithmetic's 64-bit precision is then one limb,
# which MPFR's fastest paths take, and WebAssembly multiplies 64-bit words
# itself. MPFR's build copies this header and installs it with mpfr.h, so
# the library and the code that includes it agree.
sed -i 's/^#define MINI_GMP_LIMB_TYPE long$/#define MINI_GMP_LIMB_TYPE long long/' "$gmp_src/mini-gmp/mini-gmp.h"
grep -q '^#define MINI_GMP_LIMB_TYPE long long$' "$gmp_src/mini-gmp/mini-gmp.h" ||
  { echo "web-deps.sh: mini-gmp.h does not name its limb type as expected" >&2; exit 1; }
echo "Building MPFR for wasm32 on mini-gmp ($(basename "$mpfr_src"), $(basename "$gmp_src"))"
(
  cd "$mpfr_src"
  emconfigure ./configure --host=none --enable-static --disable-shared --disable-thread-safe \
    --with-mini-gmp="$gmp_src/mini-gmp" --prefix="$prefix" CFLAGS="-O2" >"$out/mpfr-configure.log" 2>&1 ||
    { tail -n 40 "$out/mpfr-configure.log"; exit 1; }
  emmake make -j"$jobs" -C src >"$out/mpfr-make.log" 2>&1 || { tail -n 40 "$out/mpfr-make.log"; exit 1; }
  emmake make -C src install >>"$out/mpfr-make.log" 2>&1
)
{
  echo "gmp $(basename "$gmp_src")"
  echo "mpfr $(basename "$mpfr_src")"
} >"$stamp"
echo "MPFR on mini-gmp for wasm32 is in $prefix"
