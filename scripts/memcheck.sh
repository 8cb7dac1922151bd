#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the scripted session of tests/memcheck (start, 200 slider steps, level
# changes, new diagrams, overlay toggles, close) under valgrind's memcheck,
# using the Release build in build/ (or the folder given as $1). A memory
# error, a definite leak or a failed session fails the run (a race inside Qt at
# exit is let through: tests/memcheck/qt_thread_pool.supp); the full report
# is kept in <build>/memcheck.log.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/build.sh" "$build" -DKENNLINIEN_BUILD_TESTS=ON >/dev/null
log="$build/memcheck.log"
memcheck=(valgrind --tool=memcheck --leak-check=full
          --show-leak-kinds=definite,possible --errors-for-leak-kinds=definite
          --error-exitcode=99 --num-callers=40
          --suppressions="$here/tests/memcheck/qt_thread_pool.supp")

# The suppressions let through only a race inside Qt; a leak of the program's
# own must still fail: a probe that leaks one block must be reported.
if "${memcheck[@]}" --log-file="$build/leak_probe.log" "$build/tests/memcheck/leak_probe" >/dev/null; then
  cat "$build/leak_probe.log"
  echo "memcheck FAILED: the suppressions hide the probe's leak"
  exit 1
fi

if ! QT_QPA_PLATFORM=offscreen "${memcheck[@]}" --log-file="$log" \
     "$build/tests/memcheck/scripted_session"; then
  cat "$log"
  echo "memcheck FAILED (report: $log)"
  exit 1
fi
grep -E "LEAK SUMMARY|lost:|still reachable:|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== *//'
