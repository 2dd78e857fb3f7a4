#!/usr/bin/env bash
# Runs one libFuzzer target for a while:  scripts/fuzz.sh TARGET SECONDS
# TARGET is a file name of fuzz/ without .cpp (records, records_differential, link_header,
# token_claims, kubeconfig, catalog_templates, options, config_files). The seeds in
# fuzz/corpus/TARGET are kept in the repository; what the run adds stays in
# build-fuzz/corpus/TARGET. A crash, hang or leak is
# written to build-fuzz/findings/ and ends the run with a non-zero status: fix it and keep the
# input in fuzz/regressions/TARGET, which every later run replays first.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
[ -f "fuzz/$target.cpp" ] || { echo "no fuzz target fuzz/$target.cpp" >&2; exit 2; }
./scripts/setup.sh fuzz
[ -f build-fuzz/build.ninja ] ||
  CC=clang-19 CXX=clang++-19 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVEL_FUZZ=ON -DORVEL_DEPS_PREFIX="$(./scripts/deps.sh)" >/dev/null
cmake --build build-fuzz --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target" build-fuzz/findings
exec "build-fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" \
  "build-fuzz/corpus/$target" "fuzz/corpus/$target" $(ls -d "fuzz/regressions/$target" 2>/dev/null)
