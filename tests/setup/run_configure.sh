#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first scripts/run.sh in a new build folder configures the project with
# only the run list installed: CMake is made blind to the packages of the test
# list that it looks for (GoogleTest, Google Benchmark). A stand-in for cmake
# passes the configure step through and stops at the build step, so nothing
# is compiled.
#   run_configure.sh RUN_SCRIPT
set -uo pipefail
run="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
real_cmake="$(command -v cmake)"
mkdir "$work/bin"
cat >"$work/bin/cmake" <<SHIM
#!/usr/bin/env bash
if [ "\$1" = --build ]; then
    touch "$work/build-step-reached"
    exit 3
fi
exec "$real_cmake" "\$@" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
SHIM
chmod +x "$work/bin/cmake"

PATH="$work/bin:$PATH" KENNLINIEN_BUILD_DIR="$work/build" bash "$run" >"$work/log" 2>&1
if [ ! -f "$work/build-step-reached" ]; then
    cat "$work/log" >&2
    echo "FAIL: run.sh did not get past the configure step without the test packages" >&2
    exit 1
fi
echo "configured without the test packages; the build step was reached"
