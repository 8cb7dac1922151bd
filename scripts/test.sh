#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds in Release and runs every test headless
# (the benchmarks are built too and each runs once, briefly, as a smoke test);
# then runs the same tests built with the sanitizers, the fuzz targets for a
# bounded time, a scripted session under valgrind, the whole suite cross-built
# for arm64 under emulation, the core cross-built for Windows under Wine, and
# the web edition's tools with their checks in a headless browser, and the web
# edition itself: the core and its tests compiled to WebAssembly and run under
# Node.js, the packed page checked in Chromium, the parity run of the page
# against the native core, and its main paths in Firefox ESR.
# Any failing step fails the command.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" test
# The cross builds' packages too, so that every step below finds what it needs.
"$here/scripts/setup-cross.sh" arm64
"$here/scripts/setup-cross.sh" windows

STEP_MARK="==="
# shellcheck source=lib/step.sh
source "$here/scripts/lib/step.sh"

release_tests() {
  "$here/scripts/build.sh" "$here/build" -DKENNLINIEN_BUILD_TESTS=ON -DKENNLINIEN_BUILD_BENCHMARKS=ON
  cd "$here/build"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
}

step "Release build and tests" release_tests
step "Sanitizer build and tests" "$here/scripts/test-sanitizers.sh"
step "Fuzz targets" "$here/scripts/fuzz.sh"
step "Scripted session under valgrind" "$here/scripts/memcheck.sh"
step "ARM64 cross build and tests under qemu" "$here/scripts/test-arm64.sh"
step "Windows core cross build and tests under Wine" "$here/scripts/test-windows-core.sh"
step "Web tools and browser harness" "$here/scripts/test-web-tools.sh"
step "Web edition: engine, page and the core's tests in WebAssembly" "$here/scripts/web.sh" --tests
step "Web edition: the page in Chromium" env KENNLINIEN_PAGE_PREBUILT=1 "$here/scripts/test-web-page.sh"
step "Web edition: parity with the native core" "$here/scripts/test-web-parity.sh"
step "Web edition: the page in Chromium, Firefox ESR and WebKit" "$here/scripts/test-web-engines.sh"
echo "=== all steps passed in $SECONDS s"
