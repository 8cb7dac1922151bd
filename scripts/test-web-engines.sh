#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The page in the three browser engines, the same checks in each
# (tests/web/engines.test.mjs): Chromium and Firefox ESR through
# puppeteer-core, WebKit through WebKitWebDriver and selenium-webdriver, the
# browsers Debian's, none downloaded. The packed page opens from file:// and
# must show every control, its fonts, the empty plot and the focus on the
# slider; the parity script is played there by real keys, clicks and drags,
# and the page must show the native run's texts after every line and its plot
# and circuit pixels at every checkpoint; the access keys, the end and a new
# run; no axe-core violation; nothing loaded but the file.
#
# The browsers run in a network namespace of their own that has only the
# loopback device, so that no request can leave the machine whatever an
# engine's driver lets through, and on a virtual X server of their own
# (WebKitGTK needs one). The three engines run side by side, each with its
# checks and then its long random session.
#
#   bash scripts/test-web-engines.sh [build folder] [page]
#
# Defaults: build/ (configured with the tests; parity_runner is built if it is
# not up to date) and build-web/kennlinien.html (scripts/web.sh makes it).
# KENNLINIEN_ENGINES (default chromium,firefox,webkit) chooses engines.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
page="${2:-$here/build-web/kennlinien.html}"
"$here/scripts/setup.sh" webtest
# shellcheck source=lib/web_npm.sh
source "$here/scripts/lib/web_npm.sh"

if [ ! -f "$page" ]; then
  echo "test-web-engines.sh: no $page (bash scripts/web.sh makes it)" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "test-web-engines.sh: $build is not configured (bash scripts/build.sh $build -DKENNLINIEN_BUILD_TESTS=ON)" >&2
  exit 1
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# shellcheck source=lib/step.sh
source "$here/scripts/lib/step.sh"

# Off the network: a namespace with the loopback device only (the drivers
# talk to their browsers over it). Where the machine allows no namespace, the
# run says so and goes on: Chromium and Firefox still refuse every request but
# the file's, and what WebKit loaded is still read from the page's own list.
offline()
{
  if unshare --net true 2>/dev/null; then
    unshare --net bash -c 'ip link set lo up && exec "$@"' offline "$@"
  else
    echo "test-web-engines.sh: no network namespace here; the browsers run on the machine's network" >&2
    "$@"
  fi
}

step "npm packages" web_npm_packages "$here"
step "Native runner" cmake --build "$build" --parallel 2 --target parity_runner
step "Native parity run" "$build/tests/web/parity_runner" "$here/tests/web/parity/script.txt" "$out/native"
# A long random session (tests/web/parity/random_script.mjs), played natively
# and then in each engine, compared after every action
# (tests/web/random_session.test.mjs). KENNLINIEN_RANDOM_SEED (default 1) and
# KENNLINIEN_RANDOM_ACTIONS (default 10000) choose the session; a failure
# names both, and the same two play the same session again.
step "Random scripts the native runner plays" env KENNLINIEN_PARITY_RUNNER="$build/tests/web/parity_runner" \
  node --test "$here/tests/web/random_script.test.mjs"
random_seed="${KENNLINIEN_RANDOM_SEED:-1}"
random_actions="${KENNLINIEN_RANDOM_ACTIONS:-10000}"
step "Random script (seed $random_seed, $random_actions actions)" \
  bash -c 'node "$1" "$2" "$3" > "$4"' random "$here/tests/web/parity/random_script.mjs" \
  "$random_seed" "$random_actions" "$out/random.txt"
step "Native random run" "$build/tests/web/parity_runner" "$out/random.txt" "$out/random-native"

# One engine's checks, then its long random session, each on an X server of
# its own.
engine_checks()
{
  local engine="$1"
  step "The page in $engine" offline env LANG=de_DE.UTF-8 LANGUAGE=de_DE:de \
    KENNLINIEN_ENGINES="$engine" KENNLINIEN_PARITY_NATIVE="$out/native" KENNLINIEN_PAGE="$page" \
    KENNLINIEN_PAGE_STAGING="$(dirname "$page")/page-staging" \
    "$here/scripts/with-xvfb.sh" 1280x1024x24 node --test "$here/tests/web/engines.test.mjs"
  step "A random session in $engine" offline env LANG=de_DE.UTF-8 LANGUAGE=de_DE:de \
    KENNLINIEN_ENGINES="$engine" KENNLINIEN_RANDOM_NATIVE="$out/random-native" \
    KENNLINIEN_RANDOM_SEED="$random_seed" KENNLINIEN_RANDOM_ACTIONS="$random_actions" \
    KENNLINIEN_PAGE="$page" \
    "$here/scripts/with-xvfb.sh" 1280x1024x24 node --test "$here/tests/web/random_session.test.mjs"
}

# The engines side by side: much of a browser check is waiting for the
# browser's answer, so three of them share two cores with a third less time
# than one after the other. Each engine's output is kept apart and shown
# whole when all have ended.
IFS=, read -r -a engines <<<"${KENNLINIEN_ENGINES:-chromium,firefox,webkit}"
run_side_by_side()
{
  local pids=() engine i status=0
  for engine in "${engines[@]}"; do
    (engine_checks "$engine") >"$out/$engine.log" 2>&1 &
    pids+=("$!")
  done
  for i in "${!engines[@]}"; do
    if ! wait "${pids[$i]}"; then
      status=1
    fi
  done
  for i in "${!engines[@]}"; do
    echo "--- ${engines[$i]}:"
    cat "$out/${engines[$i]}.log"
  done
  return "$status"
}
step "The page and a random session in ${engines[*]}, side by side" run_side_by_side
