#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds in Release and runs every test headless
# (the benchmarks are built too and each runs once, briefly, as a smoke test):
# the Release tests, a scripted session under valgrind, the same tests built
# with the sanitizers, the whole suite cross-built for arm64 under emulation,
# the fuzz targets for a bounded time, the core cross-built for Windows under
# Wine, and the web edition: its tools with their checks in a headless
# browser, the core and its tests compiled to WebAssembly and run under
# Node.js, the packed page checked in Chromium, the parity run of the page
# against the native core, and the page's checks and a long random session in
# Chromium, Firefox ESR and WebKit. Two steps run at a time, each as soon as
# the steps it needs have passed (scripts/lib/run_steps.sh).
# Any failing step fails the command.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" test
# The cross builds' and the web edition's packages too, so that every step
# below finds what it needs and no two steps run the package manager at once.
"$here/scripts/setup-cross.sh" arm64
"$here/scripts/setup-cross.sh" windows
"$here/scripts/setup.sh" web
"$here/scripts/setup.sh" webtest

STEP_MARK="==="
# shellcheck source=lib/step.sh
source "$here/scripts/lib/step.sh"

release_tests() (
  "$here/scripts/build.sh" "$here/build" -DKENNLINIEN_BUILD_TESTS=ON -DKENNLINIEN_BUILD_BENCHMARKS=ON
  cd "$here/build"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
)

# The steps in the order they start in when two are ready: the Release build
# and what the web edition's build needs first, as most steps wait for them;
# the long ones that need nothing before those that need little.
# shellcheck source=lib/run_steps.sh
source "$here/scripts/lib/run_steps.sh"
add_step release "Release build and tests" "" release_tests
add_step webtools "Web tools and browser harness" "" "$here/scripts/test-web-tools.sh"
add_step wasmdeps "MPFR for WebAssembly" "" "$here/scripts/web-deps.sh"
add_step asan "Sanitizer build and tests" "" "$here/scripts/test-sanitizers.sh"
# The valgrind session runs a program of build/; it and the web edition's
# checks build there, so they run one after the other.
add_step valgrind "Scripted session under valgrind" "release" "$here/scripts/memcheck.sh"
# The WebAssembly tests compare with a native program of build/; the web
# steps share the npm packages the web tools' step installs.
add_step wasm "Web edition: engine, page and the core's tests in WebAssembly" "release webtools wasmdeps" \
  "$here/scripts/web.sh" --tests
add_step parity "Web edition: parity with the native core" "wasm valgrind" "$here/scripts/test-web-parity.sh"
add_step engines "Web edition: the page in Chromium, Firefox ESR and WebKit" "parity" \
  "$here/scripts/test-web-engines.sh"
add_step page "Web edition: the page in Chromium" "wasm" env KENNLINIEN_PAGE_PREBUILT=1 "$here/scripts/test-web-page.sh"
add_step arm64 "ARM64 cross build and tests under qemu" "" "$here/scripts/test-arm64.sh"
add_step fuzz "Fuzz targets" "" "$here/scripts/fuzz.sh"
add_step windows "Windows core cross build and tests under Wine" "" "$here/scripts/test-windows-core.sh"

# A failure ends the command here (set -e).
run_steps 2
echo "=== all steps passed in $SECONDS s"
