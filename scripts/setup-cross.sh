#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the cross builds, only those missing. Runs
# apt-get as root, or through sudo.
#   setup-cross.sh arm64     cross compiler, arm64 libraries and user-mode emulator
#                            (scripts/test-arm64.sh)
#   setup-cross.sh windows   MinGW-w64, GoogleTest's sources and Wine
#                            (scripts/test-windows-core.sh)
# The native packages come from scripts/setup.sh.
set -euo pipefail

# Packages of the build machine's own architecture, or NAME:arm64 for the arm64
# twins installed beside them (multiarch).
arm64_packages=(
  g++-aarch64-linux-gnu             # the cross compiler
  qemu-user-static                  # runs the arm64 programs and tests
  qt6-base-dev:arm64 libgl-dev:arm64
  qt6-base-private-dev:arm64        # Qt's platform interface (the Wayland window)
  libxcb1-dev:arm64                 # the X window manager's frame before mapping
  libwayland-dev:arm64              # libwayland-client for arm64 (the xdg-shell requests) ...
  libwayland-bin wayland-protocols  # ... with the native wayland-scanner and xdg-shell.xml
  qt6-wayland:arm64                 # the start-up check on Weston
  libgtest-dev:arm64 libgmock-dev:arm64
  libbenchmark-dev:arm64            # the benchmarks, built and run once as smoke tests
  libmpfr-dev:arm64                 # the portable arithmetic (no x87 on arm64)
)
windows_packages=(
  g++-mingw-w64-x86-64-posix        # the cross compiler
  googletest                        # GoogleTest's sources, built with it
  wine64                            # runs the tests
)

case "${1:-}" in
arm64) packages=("${arm64_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
*)
  echo "usage: $0 arm64|windows" >&2
  exit 2
  ;;
esac

source "$(dirname "$0")/lib/packages.sh"
if [ "$1" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the architecture arm64 to dpkg"
  as_root dpkg --add-architecture arm64
fi
install_missing_packages "${packages[@]}"
