# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build of the Qt-free core (sim/ and its tests) for 64-bit Windows with
# Debian's MinGW-w64 compiler in its POSIX threads flavour, run under Wine:
#
#   cmake -S . -B build-windows -DKENNLINIEN_CORE_ONLY=ON \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake
#
# scripts/test-windows-core.sh installs the packages, builds and runs the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ run-time, libgcc and winpthreads linked in, so that the programs need
# no DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian's Wine keeps its 64-bit loader out of PATH.
find_program(KENNLINIEN_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT KENNLINIEN_WINE64)
  find_program(KENNLINIEN_WINE64 NAMES wine64 wine)
endif()
if(KENNLINIEN_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KENNLINIEN_WINE64})
endif()
