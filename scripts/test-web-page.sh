#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the web edition's page: builds the engine and the packed page
# (scripts/web.sh: build-web/kennlinien.html), type-checks the web JavaScript
# and runs tests/web/page.test.mjs in headless Chromium with the network
# refused: the page from file:// and in iframes, the accessibility check, the
# keyboard, the mouse, touch, the decimal separators, the error report and
# "Beenden"; then what Orca says while the page is worked by keyboard.
#
# KENNLINIEN_PAGE_PREBUILT=1 skips the build and tests the page that is there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" webtest
# shellcheck source=lib/web_npm.sh
source "$here/scripts/lib/web_npm.sh"

# shellcheck source=lib/step.sh
source "$here/scripts/lib/step.sh"

if [ -z "${KENNLINIEN_PAGE_PREBUILT:-}" ]; then
  step "Engine and packed page" bash "$here/scripts/web.sh"
fi
step "npm packages" web_npm_packages "$here"
step "Type check of the web JavaScript" node "$here/web/node_modules/typescript/bin/tsc" -p "$here/web"
step "The layout's JSON against the page's type for it" node --test "$here/tests/web/layout-types.test.mjs"
step "The page in Chromium" node --test "$here/tests/web/page.test.mjs"
step "The page in Chromium at scaled screens" node --test "$here/tests/web/device_scale.test.mjs"
step "The page in Chromium filling browser windows of every size" node --test "$here/tests/web/window_zoom.test.mjs"
step "The page in Chromium with Orca" bash "$here/tests/desktop/screen_reader_orca.sh" --page \
  "${KENNLINIEN_CHROMIUM:-/usr/bin/chromium}" "${KENNLINIEN_PAGE:-$here/build-web/kennlinien.html}"
