#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every test with AddressSanitizer (leak detection included) and
# UndefinedBehaviorSanitizer into build-asan/ (or the folder given as $1) and
# runs them headless. Any report ends the process that made it with an error,
# so a single finding fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-asan}"

# shellcheck source=lib/sanitizer_options.sh
source "$here/scripts/lib/sanitizer_options.sh"
sanitizer_options "$here"
export QT_QPA_PLATFORM=offscreen

# The test executables run once while building, to list their tests; they
# run under the same options. Optimised lightly and with line tables only: the
# reports still name file and line, and the build takes half the compiler's
# time of -O2 -g.
"$here/scripts/build.sh" "$build" -DKENNLINIEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
