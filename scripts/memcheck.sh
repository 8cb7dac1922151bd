#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the scripted session of tests/memcheck (start, 200 slider steps, level
# changes, new diagrams, overlay toggles, close) under valgrind's memcheck,
# using the Release build in build/ (or the folder given as $1). A memory
# error, a definite leak or a failed session fails the run; the full report
# is kept in <build>/memcheck.log.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/build.sh" "$build" -DKENNLINIEN_BUILD_TESTS=ON >/dev/null
log="$build/memcheck.log"

if ! QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
     --show-leak-kinds=definite,possible --errors-for-leak-kinds=definite \
     --error-exitcode=99 --num-callers=40 --log-file="$log" \
     "$build/tests/memcheck/scripted_session"; then
  cat "$log"
  echo "memcheck FAILED (report: $log)"
  exit 1
fi
grep -E "LEAK SUMMARY|lost:|still reachable:|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== *//'
