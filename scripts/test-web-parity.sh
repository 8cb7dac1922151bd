#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The parity run's native side and the engine's: the scripted session played
# natively through the page's C functions (parity_runner of the Release
# build) and through the WebAssembly engine under Node.js, which must give the
# same texts after every event and the same plot pixels at every checkpoint,
# so that a difference of the page's can be told from one of the engine's.
# The packed page plays the same script in three browser engines
# (scripts/test-web-engines.sh).
#
#   bash scripts/test-web-parity.sh [build folder] [engine folder]
#
# Defaults: build/ (configured with the tests; parity_runner is built if it is
# not up to date) and build-web/engine (scripts/web.sh makes it).
# The npm packages are those of scripts/test-web-tools.sh, installed the same
# way when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
engine="${2:-$here/build-web/engine}"
"$here/scripts/setup.sh" webtest
# shellcheck source=lib/web_npm.sh
source "$here/scripts/lib/web_npm.sh"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

if [ ! -f "$engine/kennlinien_engine.mjs" ]; then
  echo "test-web-parity.sh: no $engine/kennlinien_engine.mjs (bash scripts/web.sh makes it)" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "test-web-parity.sh: $build is not configured (bash scripts/build.sh $build -DKENNLINIEN_BUILD_TESTS=ON)" >&2
  exit 1
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# shellcheck source=lib/step.sh
source "$here/scripts/lib/step.sh"

step "npm packages" web_npm_packages "$here"
step "Native runner" cmake --build "$build" --parallel "$(nproc)" --target parity_runner
step "Native parity run" "$build/tests/web/parity_runner" "$here/tests/web/parity/script.txt" "$out/native"
step "Parity comparison" node --test "$here/tests/web/parity-compare.test.mjs"
step "Parity run of the engine in Node.js" env KENNLINIEN_PARITY_NATIVE="$out/native" \
  KENNLINIEN_PARITY_ENGINE="$engine" node --test "$here/tests/web/parity-engine.test.mjs"
step "The engine through a long lesson in Node.js" env KENNLINIEN_PARITY_ENGINE="$engine" \
  node --test "$here/tests/web/engine-memory.test.mjs"
