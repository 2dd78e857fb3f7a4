#!/usr/bin/env bash
# Configures (once) and builds into build/: everything, or only the targets named
# (./scripts/build.sh standins: the plug-in and the stand-ins, without the tests).
# ./scripts/build.sh windows [TARGETS]: the same for Windows into build-windows/ (orvel.exe and
# unit_tests.exe), cross-built with MinGW-w64 against the libraries of scripts/mingw-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = windows ]; then
  shift
  ./scripts/setup.sh windows
  prefix=$(./scripts/mingw-deps.sh)
  # A new prefix (the libraries' build changed) needs every library found anew.
  if ! grep -qx "ORVEL_MINGW_PREFIX:UNINITIALIZED=$prefix" build-windows/CMakeCache.txt 2>/dev/null; then
    cmake --fresh -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DORVEL_MINGW_PREFIX="$prefix" >/dev/null
  fi
  exec cmake --build build-windows ${1:+--target "$@"}
fi
"./scripts/setup.sh"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build ${1:+--target "$@"}
