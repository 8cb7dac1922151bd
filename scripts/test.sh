#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds in Release and runs every test headless
# (the benchmarks are built too and each runs once, briefly, as a smoke test).
# Then two lanes side by side: the native one runs the same tests built with
# the sanitizers, the whole suite cross-built for arm64 under emulation and the
# core cross-built for Windows under Wine; the other a scripted session under
# valgrind, the web edition's tools with their checks in a headless browser,
# the core and its tests compiled to WebAssembly and run under Node.js, the
# packed page checked in Chromium, the parity run of the page against the
# native core, the page's checks and a long random session in Chromium,
# Firefox ESR and WebKit, and last the fuzz targets for a bounded time.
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

release_tests() {
  "$here/scripts/build.sh" "$here/build" -DKENNLINIEN_BUILD_TESTS=ON -DKENNLINIEN_BUILD_BENCHMARKS=ON
  cd "$here/build"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
}

# The other native builds, each in a folder of its own.
native_lane() {
  step "Sanitizer build and tests" "$here/scripts/test-sanitizers.sh"
  step "ARM64 cross build and tests under qemu" "$here/scripts/test-arm64.sh"
  step "Windows core cross build and tests under Wine" "$here/scripts/test-windows-core.sh"
}

# What needs the Release build: the valgrind session runs one of its programs
# (first, as it brings build/ up to date, which the web edition's checks then
# only read), the web edition's checks compare with its native runs. The fuzz
# targets come last: they take the same time on any machine and use what the
# other lane leaves of the cores, 20 s each where the default is 30, which
# keeps the two lanes about as long as each other on two cores.
web_lane() {
  step "Scripted session under valgrind" "$here/scripts/memcheck.sh"
  step "Web tools and browser harness" "$here/scripts/test-web-tools.sh"
  step "Web edition: engine, page and the core's tests in WebAssembly" "$here/scripts/web.sh" --tests
  step "Web edition: the page in Chromium" env KENNLINIEN_PAGE_PREBUILT=1 "$here/scripts/test-web-page.sh"
  step "Web edition: parity with the native core" "$here/scripts/test-web-parity.sh"
  step "Web edition: the page in Chromium, Firefox ESR and WebKit" "$here/scripts/test-web-engines.sh"
  step "Fuzz targets" env KENNLINIEN_FUZZ_SECONDS="${KENNLINIEN_FUZZ_SECONDS:-20}" "$here/scripts/fuzz.sh"
}

step "Release build and tests" release_tests

# The two lanes side by side: the browser checks mostly wait for the
# browsers, and the native builds use the cores meanwhile. The web lane
# writes as it goes; the native lane's output follows when both have ended.
# Each lane stops at its first failing step.
native_log="$(mktemp)"
web_log="$(mktemp)"
trap 'rm -f "$native_log" "$web_log"' EXIT
(native_lane) >"$native_log" 2>&1 &
native_pid=$!
echo "=== (the native lane runs beside the web lane; its output follows at the end)"
web_status=0
# In the background too, and waited for: a subshell run as `(web_lane) || ...`
# would ignore `set -e` and go on past a failing step. The web lane's output
# is kept as well, for the summary of its failures at the end.
(web_lane 2>&1 | tee "$web_log") &
wait "$!" || web_status=$?
native_status=0
wait "$native_pid" || native_status=$?
cat "$native_log"

# The step a lane stopped in, its failing checks' own words and its last
# lines: once more at the end, where a shortened log still shows them.
lane_failures() {
  local lane="$1" log="$2"
  echo "=== the $lane lane's failures:"
  grep -E '^=== ' "$log" | grep -v ': done in ' | tail -n 1 | sed 's/^=== /=== stopped in: /' || true
  grep -E '^(FAIL|\[  FAILED  \]|not ok)|\*\*\*Failed|gave up|Error:|error:' "$log" | tail -n 20 || true
  echo "=== the $lane lane's last lines:"
  tail -n 25 "$log"
}
if [ "$web_status" -ne 0 ] || [ "$native_status" -ne 0 ]; then
  if [ "$native_status" -ne 0 ]; then lane_failures native "$native_log"; fi
  if [ "$web_status" -ne 0 ]; then lane_failures web "$web_log"; fi
  echo "=== failed: the web lane with status $web_status, the native lane with status $native_status"
  exit 1
fi
echo "=== all steps passed in $SECONDS s"
