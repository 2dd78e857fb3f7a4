#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With --sanitize (first argument), the
# whole build and suite run under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan/. With windows (first argument), the Windows build's unit tests run under Wine,
# then the Windows subset of the process tests against orvel.exe. Further arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  shift
  ./scripts/setup.sh
  [ -f build-asan/build.ninja ] ||
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_SANITIZE=ON \
      -DORVEL_DEPS_PREFIX="$(./scripts/deps.sh)" >/dev/null
  cmake --build build-asan
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  exec ctest --test-dir build-asan --output-on-failure -j2 "$@"
fi
if [ "${1:-}" = "windows" ]; then
  shift
  ./scripts/build.sh windows
  # A case run under Wine is tried a second time before it counts as failed: now and then Wine
  # refuses a fresh test certificate's signature (seen once in many runs, not reproduced alone).
  retry=(--repeat until-pass:2)
  ctest --test-dir build-windows --output-on-failure -j4 "${retry[@]}" "$@"
  # The process tests that show the Windows program's own parts, run by the Linux test
  # program against orvel.exe under Wine: the handshake, topics over HTTP and HTTPS, topic,
  # private init with a kubeconfig, certificates writing a file and asking on standard input,
  # the trace with secrets masked, and messages in the host's non-English locale.
  # Left out: InitPrivate.KubeconfigForms, as the Windows TLS library takes a client
  # certificate only as PKCS#12 and a kubeconfig holds PEM; Secrets over HTTP/2, as the
  # Windows TLS library under Wine negotiates HTTP/1.1 (the HTTP/1.1 cases show the masking).
  subset='^(Handshake\.|TopicsTest\.(PagesAreShownWhileTheAnswerIsYes|ChangesAreKeptByTheStandIn)'
  subset+='|InitPrivate\.(OneReleaseNeedsNoFlags|SeveralReleasesAreChosenFromAPrompt)'
  subset+='|CertificatesTest\.OverwriteQuestionAnsweredOnStandardInput'
  subset+='|Cases/Secrets\.AppearNowhereOverHTTP1/|Dispatch\.MessagesFollowTheHostLocale)'
  ./scripts/build.sh
  ORVEL_TEST_LAUNCHER=$PWD/scripts/wine.sh ORVEL_TEST_EXE=$PWD/build-windows/orvel.exe \
    exec ctest --test-dir build --output-on-failure -j4 "${retry[@]}" -R "$subset" "$@"
fi
./scripts/build.sh
ctest --test-dir build --output-on-failure -j2 "$@"
