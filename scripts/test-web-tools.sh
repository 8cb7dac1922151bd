#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the web edition's tooling: the font subsets, the one-file packer and
# the browser harness, and type-checks the web JavaScript.
#
# Installs the Debian packages that are missing (scripts/setup.sh webtest) and
# the npm packages of web/package-lock.json into web/node_modules, but only
# when they are missing or the lock file changed since the last install, so
# that a second run needs no network. The browser is Debian's Chromium; no
# npm package downloads one.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" webtest

# shellcheck source=lib/web_npm.sh
source "$here/scripts/lib/web_npm.sh"

export PYTHONDONTWRITEBYTECODE=1
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

# shellcheck source=lib/step.sh
source "$here/scripts/lib/step.sh"

step "npm packages" web_npm_packages "$here"
step "Type check of the web JavaScript" node "$here/web/node_modules/typescript/bin/tsc" -p "$here/web"
step "The page's base64 decoding" node --test "$here/tests/web/assets.test.mjs"
step "Font subsets and packer" /usr/bin/python3 -m unittest discover -s "$here/tests/web" -p 'test_*.py' -v
step "Pages in Chromium" node --test "$here/tests/web/browser.test.mjs"
