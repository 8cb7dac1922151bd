#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs every test headless.
# The benchmarks are built too, and each runs once, briefly, as a smoke test
# (the measurements themselves: scripts/bench.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build" -DKENNLINIEN_BUILD_BENCHMARKS=ON
cd "$here/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
