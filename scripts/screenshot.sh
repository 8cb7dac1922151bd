#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the real window on a virtual X server and saves it as
# docs/screenshot.png (or the path given).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/docs/screenshot.png}"
"$here/scripts/setup.sh" test
"$here/scripts/build.sh" "$here/build" -DKENNLINIEN_BUILD_TESTS=ON window_screenshot
mkdir -p "$(dirname "$out")"
LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$here/scripts/with-xvfb.sh" 1024x768 \
  "$here/build/tests/desktop/window_screenshot" "$out"
echo "saved $out"
