#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Qt-free core (sim/ and its tests) for 64-bit Windows with
# MinGW-w64, in the native arithmetic (MinGW's long double is the x87 format),
# with GoogleTest from Debian's sources, and runs the tests under Wine,
# headless. Installs what is missing first.
#   test-windows-core.sh [BUILD_DIR]     default: build-windows/
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-windows}"
"$here/scripts/setup.sh"
"$here/scripts/setup-cross.sh" windows

# Wine with a prefix of its own in the build folder, without a display, without
# its debug messages and without offering to install Mono or Gecko.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine_dir=/usr/lib/wine  # Debian's Wine keeps wine64 and wineserver here, out of PATH
mkdir -p "$WINEPREFIX"
# The Wine server and the prefix are started once, up front, with their output
# going nowhere: started by the first test instead, Wine's helper processes
# would keep ctest's output pipe open (seconds per test, or for ever). The
# build needs them too: it lists each test program's tests by running it.
"$wine_dir/wineserver" -p >/dev/null 2>&1 </dev/null
trap '"$wine_dir/wineserver" -k >/dev/null 2>&1 || true' EXIT
"$wine_dir/wine64" wineboot >/dev/null 2>&1 </dev/null

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-x86_64-w64-mingw32.cmake" \
  -DKENNLINIEN_CORE_ONLY=ON -DKENNLINIEN_GTEST_SOURCE_DIR=/usr/src/googletest \
  "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

cd "$build"
# Now and then (seen twice, once in CI) Wine fails to start one of the test
# programs: it ends at once, before the program prints a line. Our tests are
# deterministic, so each failing test runs once more: a fault of ours fails
# again, a failed start does not. Wine's own error messages are let through
# here so that such a start shows why in the failing test's output.
WINEDEBUG=err+all ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
