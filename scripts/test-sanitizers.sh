#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every test with AddressSanitizer (leak detection included) and
# UndefinedBehaviorSanitizer into build-asan/ (or the folder given as $1) and
# runs them headless. Any report ends the process that made it with an error,
# so a single finding fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-asan}"

# Reports must fail the test, not scroll by: stop at the first one.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
# Qt's own leaks at exit, each named with its reason in the file.
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# The test executables run once while building, to list their tests; they
# run under the same options.
"$here/scripts/build.sh" "$build" -DKENNLINIEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
