#!/usr/bin/env bash
# Builds the Debian package of orvel into build/package/ (or the directory given): the
# executable alone is built, then CPack packs it with its library dependencies computed. The
# maintainer it names is DEBFULLNAME <DEBEMAIL> when DEBEMAIL is set, as Debian's tools take it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package}
./scripts/build.sh orvel
if [ -n "${DEBEMAIL:-}" ]; then
  cmake -B build -DORVEL_PACKAGE_MAINTAINER="${DEBFULLNAME:-$DEBEMAIL} <$DEBEMAIL>" >/dev/null
fi
cpack --config build/CPackConfig.cmake -B "$(realpath -m "$out")"
