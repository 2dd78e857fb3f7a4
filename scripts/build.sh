#!/usr/bin/env bash
# Configures (once) and builds into build/: everything, or only the targets named
# (./scripts/build.sh standins: the plug-in and the stand-ins, without the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/setup.sh"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build ${1:+--target "$@"}
