# SPDX-License-Identifier: GPL-3.0-or-later
# Build of the Qt-free core, its tests and the web edition's engine for
# WebAssembly with Debian's emscripten, in the portable arithmetic (GNU MPFR
# at 64 bits, built for wasm32 by scripts/web-deps.sh):
#
#   cmake -S . -B build-web/wasm -DKENNLINIEN_CORE_ONLY=ON \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-wasm32-emscripten.cmake \
#         -DKENNLINIEN_WASM_DEPS=build-web/deps/prefix
#
# scripts/web.sh does this; the tests run under Node.js.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(KENNLINIEN_WASM_DEPS "" CACHE PATH "Prefix with GMP and MPFR built for wasm32")
if(KENNLINIEN_WASM_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KENNLINIEN_WASM_DEPS})
endif()

# C++ exceptions carry the arithmetic's errors: emscripten turns off catching
# them unless asked. WebAssembly's own exception handling (-fwasm-exceptions:
# Chromium 95, Firefox 100, Safari 15.2, Node.js 17 and later) costs nothing
# until something is thrown; emscripten's older -fexceptions sent every call
# that may throw through a JavaScript wrapper (invoke_*) and back, which made
# the engine's step under Chromium about a third slower.
# Link-time optimisation lets the compiler inline across the core's files
# (the arithmetic's small operators among them): the engine's step about 5 %
# faster. WebAssembly has no fused or wider floating-point operations, so
# the numbers stay those of the native build (the agreement and parity
# checks compare them).
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -flto")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -flto -sALLOW_MEMORY_GROWTH=1")

# Test programs run under Node.js, which must read the .wasm file from disk
# rather than fetch it.
find_program(KENNLINIEN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KENNLINIEN_NODE};--no-experimental-fetch)
