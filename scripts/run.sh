#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need and is missing, builds the program in
# Release (into build/, or the folder in KENNLINIEN_BUILD_DIR) and starts it.
# On a build that is up to date it starts the program at once and prints
# nothing of its own: the build runs only when a file of the source tree is
# newer than the last build made here.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KENNLINIEN_BUILD_DIR:-$here/build}"
program="$build/app/kennlinien"
stamp="$build/.run-stamp"  # the sources as of the last build made here

"$here/scripts/setup.sh" run

changed() {
  [ -x "$program" ] && [ -f "$stamp" ] || return 0
  [ -n "$(find "$here" \( -path "$here/.git" -o -path "$here/build*" -o -path "$build" \) -prune \
            -o -newer "$stamp" -print -quit)" ]
}

if changed; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    # Without the tests, which need packages of the test list; scripts/test.sh
    # switches them on in the same folder.
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKENNLINIEN_BUILD_TESTS=OFF >/dev/null
  fi
  touch "$build/.run-stamp.new"  # before the build: a file saved meanwhile counts as changed
  # The compile lines show the progress; the lines for targets that were
  # already up to date say nothing.
  cmake --build "$build" --parallel "$(nproc)" --target kennlinien |
    sed -u -E '/^\[ *[0-9]+%\] (Built target|Automatic MOC)/d'
  mv "$build/.run-stamp.new" "$stamp"
fi
exec "$program" "$@"
