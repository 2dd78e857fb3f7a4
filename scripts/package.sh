#!/usr/bin/env bash
# Builds the packages of orvel into build/package/ (or the directory given): the Debian
# package (the executable alone is built, then CPack packs it with its library dependencies
# computed) and orvel-VERSION-windows-amd64.zip (orvel.exe and a note on where it goes). The
# maintainer the Debian package names is DEBFULLNAME <DEBEMAIL> when DEBEMAIL is set, as
# Debian's tools take it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/package}")
./scripts/build.sh orvel
if [ -n "${DEBEMAIL:-}" ]; then
  cmake -B build -DORVEL_PACKAGE_MAINTAINER="${DEBFULLNAME:-$DEBEMAIL} <$DEBEMAIL>" >/dev/null
fi
cpack --config build/CPackConfig.cmake -B "$out"
./scripts/build.sh windows orvel
cpack --config build-windows/CPackConfig.cmake -B "$out"
