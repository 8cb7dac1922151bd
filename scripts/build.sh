#!/usr/bin/env bash
# Configures and builds in Release into build/ (or the folder given as $1).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release "${@:2}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
