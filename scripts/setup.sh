#!/usr/bin/env bash
# Installs the build and test dependencies that are missing; quick when all are present.
# `setup.sh fuzz` adds what the fuzz targets need (clang 19, whose C++20 support the code needs, and
# its libFuzzer runtime); `setup.sh windows` what the Windows build needs: MinGW-w64 (posix
# threads), its zlib, dpkg-source for the libraries built from Debian's sources, and Wine.
set -euo pipefail
# simdjson and fmt are built from Debian's source packages by scripts/deps.sh (dpkg-dev unpacks
# them).
packages=(g++ cmake ninja-build ccache pkg-config libcurl4-openssl-dev nlohmann-json3-dev
  libyaml-cpp-dev zlib1g-dev libutf8proc-dev libgtest-dev libgmock-dev
  libcpp-httplib-dev libssl-dev openssl curl nghttp2-proxy tinyproxy tmux
  kubernetes-client dpkg-dev file lintian)
[ "${1:-}" = fuzz ] && packages+=(clang-19 libclang-rt-19-dev)
[ "${1:-}" = windows ] && packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64)
missing=()
for p in "${packages[@]}"; do
  # Any kubectl serves the tests; some machine images ship one from another package.
  [ "$p" = kubernetes-client ] && command -v kubectl >/dev/null && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
