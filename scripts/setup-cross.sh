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

native="$(dpkg --print-architecture)"
# Whether a package is installed. With arm64 twins present, a name without an
# architecture would match both (and `dpkg -s` fails on it), so every check
# names one: the twin's, or the native one, or "all" for a package that has
# no architecture.
installed()
{
  local name="${1%%:*}" arch="${1#*:}"
  [ "$arch" = "$1" ] && arch="$native"
  dpkg-query -W -f='${Status}' "$name:$arch" 2>/dev/null | grep -q "install ok installed" ||
    [ "$(dpkg-query -W -f='${Architecture} ${Status}' "$name" 2>/dev/null)" = "all install ok installed" ]
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
((${#missing[@]})) || exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ "$1" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the architecture arm64 to dpkg"
  $sudo dpkg --add-architecture arm64
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# The arm64 libraries must have the same versions as their native twins, so
# this may also update native packages to the archive's current point release.
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
  --no-install-recommends "${missing[@]}"
