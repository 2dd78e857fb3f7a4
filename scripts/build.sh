#!/usr/bin/env bash
# Configures (when needed) and builds into build/: everything, or only the targets named
# (./scripts/build.sh standins: the plug-in and the stand-ins, without the tests).
# ./scripts/build.sh windows [TARGETS]: the same for Windows into build-windows/ (orvel.exe and
# unit_tests.exe), cross-built with MinGW-w64.
# Both link the libraries scripts/deps.sh builds for the platform.
set -euo pipefail
cd "$(dirname "$0")/.."
platform=() dir=build options=()
if [ "${1:-}" = windows ]; then
  shift
  platform=(windows) dir=build-windows options=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
fi
./scripts/setup.sh "${platform[@]}"
prefix=$(./scripts/deps.sh "${platform[@]}")
# A new prefix (the libraries' build changed) needs every library found anew.
if ! grep -qx "ORVEL_DEPS_PREFIX:UNINITIALIZED=$prefix" $dir/CMakeCache.txt 2>/dev/null; then
  cmake --fresh -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" \
    -DORVEL_DEPS_PREFIX="$prefix" >/dev/null
fi
exec cmake --build $dir ${1:+--target "$@"}
