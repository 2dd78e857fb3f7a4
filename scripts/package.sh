#!/usr/bin/env bash
# Builds the Debian package of orvel into build/package/ (or the directory given): the
# executable alone is built, then CPack packs it with its library dependencies computed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package}
./scripts/build.sh orvel
cpack --config build/CPackConfig.cmake -B "$(realpath -m "$out")"
