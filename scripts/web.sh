#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition: one self-contained page, build-web/kennlinien.html,
# that holds every script, the WebAssembly engine, the fonts and the pictures.
# Installs what is missing first (scripts/setup.sh web).
#
#   web.sh [--tests]     --tests: also build the core's unit tests for wasm
#                        and run them under Node.js, each test program once
#                        for all its cases (a start of Node.js is slow)
#
# KENNLINIEN_WEB_BUILD names another build folder (default build-web);
# KENNLINIEN_WEB_DEPS a folder whose deps/ holds MPFR for wasm
# already (default: the build folder), so that a second build folder need
# not build them again.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${KENNLINIEN_WEB_BUILD:-$here/build-web}")"
deps="$(realpath -m "${KENNLINIEN_WEB_DEPS:-$out}")"
run_tests=0
[ "${1:-}" = --tests ] && run_tests=1

"$here/scripts/setup.sh" web
# shellcheck source=lib/emscripten.sh
source "$here/scripts/lib/emscripten.sh"
"$here/scripts/web-deps.sh" "$deps"

tests=OFF
((run_tests)) && tests=ON
# The wasm build's numbers are compared with a native build's, where there is
# one (scripts/test.sh builds build/ first).
native_dump=()
if [ -x "$here/build/tests/agreement/float_dump_native" ]; then
  native_dump=(-DKENNLINIEN_NATIVE_FLOAT_DUMP="$here/build/tests/agreement/float_dump_native")
fi
# The toolchain's flags reach only a tree configured afresh: one configured
# with older flags (emscripten's -fexceptions, no -flto) keeps those in its
# cache, so it is configured again.
toolchain="$here/cmake/toolchain-wasm32-emscripten.cmake"
flags="$(sed -n 's/^set(CMAKE_CXX_FLAGS_INIT "\(.*\)")$/\1/p' "$toolchain")"
if [ -f "$out/wasm/CMakeCache.txt" ] &&
  ! grep -qsxF "CMAKE_CXX_FLAGS:STRING=$flags" "$out/wasm/CMakeCache.txt"; then
  rm -rf "$out/wasm/CMakeCache.txt" "$out/wasm/CMakeFiles"
fi
cmake -S "$here" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKENNLINIEN_WASM_DEPS="$deps/deps/prefix" -DKENNLINIEN_CORE_ONLY=ON \
  -DKENNLINIEN_PORTABLE_FLOAT=ON -DKENNLINIEN_BUILD_TESTS=$tests -DKENNLINIEN_TEST_EACH_CASE=OFF \
  -DKENNLINIEN_GTEST_SOURCE_DIR=/usr/src/googletest "${native_dump[@]}" >/dev/null
cmake --build "$out/wasm" --parallel "$(nproc)"

mkdir -p "$out/engine"
cp "$out/wasm/web/kennlinien_engine.mjs" "$out/wasm/web/kennlinien_engine.wasm" "$out/engine/"

if ((run_tests)); then
  (cd "$out/wasm" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
fi

if [ -f "$here/scripts/lib/web_page.sh" ]; then
  bash "$here/scripts/lib/web_page.sh" "$out/engine" "$out/kennlinien.html"
  echo "Written: $out/kennlinien.html ($(stat -c %s "$out/kennlinien.html") bytes)"
fi
