#!/usr/bin/env bash
# Builds the libraries the executable links in that Debian does not ship in the form it needs,
# from Debian's source packages, into a prefix kept in the cache, and prints the prefix:
#   scripts/deps.sh          simdjson and fmt as static archives: Debian ships them as shared
#                            libraries only, and simdjson's brings the shared C++ runtime into
#                            every start.
#   scripts/deps.sh windows  for MinGW-w64: libcurl with Schannel and nghttp2, yaml-cpp, utf8proc,
#                            fmt, simdjson, GoogleTest, with the patches of scripts/mingw-patches/,
#                            and the header-only nlohmann JSON from the Linux package.
# The prefix is ~/.cache/orvel/PLATFORM-KEY, KEY a hash of this script and of what else the
# platform's build reads (the toolchain file and the patches), so a change to any builds a new
# prefix and an unchanged one is reused at once.
# The deb-src list and apt's indexes for it live in the cache too: the system's apt
# configuration is not touched. Logs of a build are in the prefix's .work/ while it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:-linux}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orvel
case $platform in
linux)
  prefix=$cache/linux-$(sha256sum <scripts/deps.sh | cut -c1-12)
  toolchain=()
  sources=(simdjson fmtlib)
  ;;
windows)
  toolchain_file=$PWD/cmake/mingw-w64-x86_64.cmake
  prefix=$cache/mingw-$(cat scripts/deps.sh "$toolchain_file" scripts/mingw-patches/* | sha256sum | cut -c1-12)
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DORVEL_DEPS_PREFIX="$prefix")
  sources=(curl nghttp2 yaml-cpp utf8proc fmtlib simdjson googletest)
  ;;
*)
  echo "usage: scripts/deps.sh [windows]" >&2
  exit 2
  ;;
esac
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/deps.lock"
flock 9  # another build (a second checkout, CI) waits for this one: they share apt's indexes
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
rm -rf "$prefix"
work=$prefix/.work
mkdir -p "$work/src" "$cache/apt/lists/partial" "$cache/apt/cache"
log() { echo "deps ($platform): $*" >&2; }

# Debian's sources of the release this machine runs, signed by the archive's key.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$cache/apt/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $release main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $release-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $release-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$cache/apt/sources.list" -o Dir::Etc::SourceParts=-
  -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache")
log "fetching sources"
apt-get "${apt_opts[@]}" -qq update >"$work/apt.log" 2>&1
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source "${sources[@]}" >>"$work/apt.log" 2>&1)
src() { find "$work/src" -maxdepth 1 -type d -name "$1-*" | head -1; }

export CMAKE_BUILD_PARALLEL_LEVEL=4
# Every library static and built as the executable is, so that it needs no shared library of
# its own.
build() {
  local name=$1 dir=$2
  shift 2
  log "building $name"
  cmake -S "$dir" -B "$work/build-$name" -G Ninja "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" \
    >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
  # Its terms, for the Windows package to carry with what it links in.
  install -D -m 644 "$dir/debian/copyright" "$prefix/share/doc/$name/copyright"
}
build_simdjson() { build simdjson "$(src simdjson)" -DSIMDJSON_DEVELOPER_MODE=OFF; }
build_fmt() { build fmt "$(src fmtlib)" -DFMT_DOC=OFF -DFMT_TEST=OFF; }

if [ "$platform" = linux ]; then
  build_simdjson
  build_fmt
else
  for patch in scripts/mingw-patches/*.patch; do
    name=$(basename "$patch")
    patch -d "$(src "${name%%-*}")" -p1 -s <"$patch"
  done
  zlib=/usr/x86_64-w64-mingw32
  # HTTP/2 as Debian's libcurl speaks it. Its clock is Windows' own: with MinGW's clock_gettime
  # found as well, 1.52 calls a fallback it did not compile.
  build nghttp2 "$(src nghttp2)" -DENABLE_LIB_ONLY=ON -DENABLE_STATIC_LIB=ON \
    -DENABLE_SHARED_LIB=OFF -DHAVE_CLOCK_GETTIME=OFF
  # HTTP and HTTPS alone, TLS and the certificate store from Windows; zlib's static archive, as
  # its import library would make the program need zlib1.dll.
  build curl "$(src curl)" -DHTTP_ONLY=ON -DBUILD_CURL_EXE=OFF -DCURL_USE_SCHANNEL=ON \
    -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON -DZLIB_INCLUDE_DIR=$zlib/include \
    -DZLIB_LIBRARY=$zlib/lib/libz.a -DUSE_NGHTTP2=ON -DNGHTTP2_INCLUDE_DIR="$prefix/include" \
    -DNGHTTP2_LIBRARY="$prefix/lib/libnghttp2.a" -DCMAKE_C_FLAGS=-DNGHTTP2_STATICLIB \
    -DCURL_USE_LIBSSH2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DENABLE_MANUAL=OFF
  build yaml-cpp "$(src yaml-cpp)" -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
    -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF
  build utf8proc "$(src utf8proc)"
  build_fmt
  build_simdjson
  build googletest "$(src googletest)" -DCMAKE_CXX_STANDARD=20 -DBUILD_GMOCK=ON

  # nlohmann JSON is headers and a CMake package that finds them beside itself.
  log "adding nlohmann JSON"
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  # The terms of the MinGW libraries the program links, beside those built here.
  install -D -m 644 /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/share/doc/zlib/copyright"
  install -D -m 644 /usr/share/doc/mingw-w64-x86-64-dev/copyright \
    "$prefix/share/doc/mingw-w64/copyright"
fi

rm -rf "$work"
touch "$prefix/.complete"
log "done in $(($(date +%s) - started)) s: $prefix"
echo "$prefix"
