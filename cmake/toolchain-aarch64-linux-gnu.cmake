# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit ARM Linux (Raspberry Pi 4 and 5, ARM laptops) on a Debian
# x86-64 machine, with Debian's cross compiler and the arm64 packages installed
# side by side with the native ones (multiarch):
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux-gnu.cmake
#
# scripts/test-arm64.sh installs the packages, builds and runs the tests under
# user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The arm64 libraries and their CMake packages live in the multiarch folders
# /usr/lib/aarch64-linux-gnu and /usr/include/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config reads the arm64 libraries' descriptions, not the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# Qt's code generators (moc, rcc, uic) come from the native qt6-base-dev-tools,
# which the arm64 Qt packages accept in place of their own; no QT_HOST_PATH.

# ctest, gtest_discover_tests and the tests' add_test commands run the arm64
# programs through the emulator. It is qemu-user-static without -L: with
# libc6:arm64 installed it finds the multiarch loader, whereas the cross tool
# chain's folder /usr/aarch64-linux-gnu holds a loader of another glibc version
# that hangs every threaded program.
find_program(KENNLINIEN_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(KENNLINIEN_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KENNLINIEN_QEMU_AARCH64})
endif()
