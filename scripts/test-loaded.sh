#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Release tests on a busy machine: builds like scripts/test.sh's first
# step, keeps every core busy with stress-ng, and runs the whole ctest the
# given number of times in a row (default 3). Exits 1 at the first run with a
# failure. Not part of scripts/test.sh: it shows that no verdict depends on
# how fast the machine is.
#   test-loaded.sh [runs]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
"$here/scripts/setup.sh" test
"$here/scripts/build.sh" "$here/build" -DKENNLINIEN_BUILD_TESTS=ON -DKENNLINIEN_BUILD_BENCHMARKS=ON
stress-ng --cpu "$(nproc)" --quiet &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null' EXIT
cd "$here/build"
for ((run = 1; run <= runs; ++run)); do
  start=$SECONDS
  echo "=== loaded run $run of $runs"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
  echo "=== loaded run $run of $runs: passed in $((SECONDS - start)) s"
done
