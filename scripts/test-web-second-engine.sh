#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The page in a second browser engine: Debian's Firefox ESR, headless, driven
# through WebDriver BiDi, its own remote agent (tests/web/firefox.test.mjs).
# The packed page opens from file:// with the network refused and must show
# every control, its fonts, the empty plot and the focus on the slider with
# no console error; then the parity script is played there by real keys,
# clicks, mouse drags and touch, and the page must show the native run's
# texts after every line and its plot pixels at every checkpoint.
#
#   bash scripts/test-web-second-engine.sh [build folder] [page]
#
# Defaults: build/ (configured with the tests; parity_runner is built if it is
# not up to date) and build-web/kennlinien.html (scripts/web.sh makes it).
# Firefox ESR is installed with the web checks' packages (setup.sh webtest).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
page="${2:-$here/build-web/kennlinien.html}"
"$here/scripts/setup.sh" webtest
# shellcheck source=lib/web_npm.sh
source "$here/scripts/lib/web_npm.sh"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

if [ ! -f "$page" ]; then
  echo "test-web-second-engine.sh: no $page (bash scripts/web.sh makes it)" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "test-web-second-engine.sh: $build is not configured (bash scripts/build.sh $build -DKENNLINIEN_BUILD_TESTS=ON)" >&2
  exit 1
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# shellcheck source=lib/step.sh
source "$here/scripts/lib/step.sh"

step "npm packages" web_npm_packages "$here"
step "Native runner" cmake --build "$build" --parallel 2 --target parity_runner
step "Native parity run" "$build/tests/web/parity_runner" "$here/tests/web/parity/script.txt" "$out/native"
step "The page in Firefox ESR" env KENNLINIEN_PARITY_NATIVE="$out/native" KENNLINIEN_PAGE="$page" \
  node --test "$here/tests/web/firefox.test.mjs"
