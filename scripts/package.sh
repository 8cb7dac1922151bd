#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: installs what is missing, builds in Release without
# the tests into build-package/ (or the folder given) and packs it with CPack.
# Install the result with `sudo apt install ./build-package/kennlinien_*.deb`.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-package}"
"$here/scripts/setup.sh" run
"$here/scripts/build.sh" "$build" -DKENNLINIEN_BUILD_TESTS=OFF
rm -f "$build"/kennlinien_*.deb
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build"
ls "$build"/kennlinien_*.deb
