#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of one purpose, but only those that are missing.
# Runs apt-get as root, or through sudo.
#
#   setup.sh [run]          building and running the program (scripts/run.sh)
#   setup.sh test           that, and everything the tests, the benchmarks and
#                           the reliability checks need, and a German locale
#   setup.sh web            building the web edition (scripts/web.sh)
#   setup.sh webtest        the web edition's tools and browser checks
#                           (scripts/test-web-tools.sh)
#   setup.sh --list PURPOSE print the packages of PURPOSE, one a line, and
#                           install nothing
#
# Each package goes into the one list of the purpose that needs it; a purpose
# that builds the program gets the run list too.
set -euo pipefail

# Building and running the program.
run_packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev          # Qt 6 Widgets
  fonts-liberation2               # a plain sans-serif face for the window
  qt6-translations-l10n           # Qt's own texts in German (qtbase_de.qm)
  libxcb1-dev                     # asks the X window manager for the frame before mapping
  qt6-base-private-dev            # Qt's platform interface: the window's Wayland toplevel
  libwayland-dev libwayland-bin   # libwayland-client and wayland-scanner: the xdg-shell requests
  wayland-protocols               # xdg-shell.xml, from which the scanner writes the client code
)

# The tests, benchmarks and reliability checks (scripts/test.sh).
test_packages=(
  libgtest-dev libgmock-dev       # unit tests
  libbenchmark-dev                # benchmarks
  xvfb xauth x11-utils            # the real window on a virtual X server
  openbox twm xdotool             # ... under real window managers (placement checks)
  weston qt6-wayland              # ... and on a headless Wayland compositor
  at-spi2-core dbus-daemon python3-pyatspi  # what a screen reader reads (AT-SPI bus, its Python bindings)
  orca xkbset                     # ... and what it says: Debian's screen reader, its speech in a debug file; a slow key repeat
  desktop-file-utils appstream    # checks of the desktop entry and metainfo
  lintian                         # checks of the Debian package
  locales                         # a German locale for the number-text tests
  clang libclang-rt-14-dev        # libFuzzer targets (scripts/fuzz.sh)
  llvm-14                         # llvm-symbolizer: readable sanitizer stack traces
  clang-tidy                      # the naming check of the sources (tests/style)
  libgmp-dev                      # exact arithmetic in the fuzz targets' checks
  valgrind                        # memcheck run of a scripted session (scripts/memcheck.sh)
  python3                         # reads the benchmarks' JSON reports (scripts/bench.sh)
  stress-ng                       # loads the machine while the suite's steadiness is checked
)

# Building the web edition (scripts/web.sh): the core compiled to WebAssembly,
# with GMP and MPFR built for wasm32 from Debian's source packages, packed
# into one page with its font subsets.
web_packages=(
  emscripten                      # the compiler to WebAssembly, with its C library
  build-essential m4              # configure and make of GMP and MPFR
  dpkg-dev                        # dpkg-source: apt's source command unpacks with it
  googletest                      # GoogleTest's sources: the core's tests built for wasm
  python3 python3-fonttools python3-brotli  # the packer and WOFF2 font subsets
  esbuild                         # bundles the page's modules into one
  fonts-liberation2               # the window's face
)

# The web edition's tools and its checks in a headless browser
# (scripts/test-web-tools.sh); the npm packages of the checks come from
# web/package-lock.json.
webtest_packages=(
  chromium                        # the browser the page checks run in
  firefox-esr                     # ... and the other engines (scripts/test-web-engines.sh):
  webkit2gtk-driver               # WebKit's WebDriver and MiniBrowser
  iproute2 util-linux             # ip and unshare: the engines run off the network
  locales                         # the German locale WebKit takes the page's language from
  python3 python3-fonttools python3-brotli  # WOFF2 subsets of the window's face
  esbuild                         # the packer's bundler, for the packer's tests
  fonts-liberation2               # ... made from Liberation Sans
  orca at-spi2-core dbus-daemon python3-pyatspi  # what Orca says of the page in Chromium
  xvfb xauth xdotool xkbset       # ... on a virtual X server of its own, worked by keys
)
# Node.js and npm only where there are none: a Node.js that is there already,
# perhaps a newer one from elsewhere, is used as it is.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  webtest_packages+=(nodejs npm)
  web_packages+=(nodejs)
fi

# Where the compiler has no x87 extended type, the program computes with GNU
# MPFR; on x86 only the tests build that back end, beside the native one.
case "$(dpkg --print-architecture 2>/dev/null)" in
  amd64|i386) test_packages+=(libmpfr-dev) ;;
  *) run_packages+=(libmpfr-dev) ;;
esac

list_only=0
if [ "${1:-}" = --list ]; then
  list_only=1
  shift
fi
purpose="${1:-run}"
case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  webtest) packages=("${webtest_packages[@]}") ;;
  *)
    echo "usage: $0 [--list] [run|test|web|webtest]" >&2
    exit 2
    ;;
esac

if ((list_only)); then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

source "$(dirname "$0")/lib/packages.sh"
install_missing_packages "${packages[@]}"

# The number texts must not depend on the process locale: the tests run one
# case under a German locale with a decimal comma, and WebKit takes the page's
# language from the locale, so make sure it exists.
if { [ "$purpose" = test ] || [ "$purpose" = webtest ]; } && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  as_root locale-gen >/dev/null
fi
