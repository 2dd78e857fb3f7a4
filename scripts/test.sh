#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With --sanitize (first argument), the
# whole build and suite run under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan/. Further arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  shift
  ./scripts/setup.sh
  [ -f build-asan/build.ninja ] ||
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_SANITIZE=ON >/dev/null
  cmake --build build-asan
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  exec ctest --test-dir build-asan --output-on-failure -j2 "$@"
fi
./scripts/build.sh
ctest --test-dir build --output-on-failure -j2 "$@"
