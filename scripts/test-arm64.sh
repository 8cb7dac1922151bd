#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds everything for 64-bit ARM Linux (the program, the tests and the
# benchmarks) in Release with Debian's cross compiler and arm64 libraries, and
# runs the whole test suite under user-mode emulation (qemu-aarch64-static),
# headless. Installs what is missing first.
#   test-arm64.sh [BUILD_DIR]     default: build-arm64/
# The machine needs no binfmt_misc: ctest runs every arm64 program through the
# emulator named in the tool-chain file.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-arm64}"
"$here/scripts/setup.sh"
"$here/scripts/setup-cross.sh" arm64

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-aarch64-linux-gnu.cmake" \
  -DKENNLINIEN_BUILD_BENCHMARKS=ON -DKENNLINIEN_TEST_EACH_CASE=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

cd "$build"
# Emulated, the tests run some ten times slower than natively: hence the longer
# time limit per test, each test program run once for all its cases (a start
# under the emulator takes seconds), and the desktop's random session a tenth
# as long as in the native builds, which play all of it (2,000 of 20,000
# actions; under the emulator beside the web checks 5,000 took a minute).
KENNLINIEN_SESSION_ACTIONS=2000 QT_QPA_PLATFORM=offscreen \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 1800
