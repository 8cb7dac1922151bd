#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build" kennlinien
exec "$here/build/app/kennlinien" "$@"
