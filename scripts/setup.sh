#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, but
# only those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev          # Qt 6 Widgets
  libmpfr-dev                     # the portable 64-bit-significand arithmetic
  libgtest-dev libgmock-dev       # unit tests
  libbenchmark-dev                # benchmarks
  fonts-liberation2               # a plain sans-serif face for the window
  xvfb xauth x11-utils            # the real window on a virtual X server
  weston qt6-wayland              # ... and on a headless Wayland compositor
  desktop-file-utils appstream    # checks of the desktop entry and metainfo
  locales                         # a German locale for the number-text tests
  clang libclang-rt-14-dev        # libFuzzer targets (scripts/fuzz.sh)
  llvm-14                         # llvm-symbolizer: readable sanitizer stack traces
  libgmp-dev                      # exact arithmetic in the fuzz targets' checks
  valgrind                        # memcheck run of a scripted session (scripts/memcheck.sh)
)

# Once arm64 twins are installed beside the native packages (scripts/setup-cross.sh),
# a bare name matches both: ask for the native package, or for one that has no
# architecture ("all").
native="$(dpkg --print-architecture)"
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p:$native" 2>/dev/null | grep -q "install ok installed" &&
     ! dpkg-query -W -f='${Architecture} ${Status}' "$p" 2>/dev/null | grep -qx "all install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number texts must not depend on the process locale: the tests run one
# case under a German locale with a decimal comma, so make sure it exists.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi
