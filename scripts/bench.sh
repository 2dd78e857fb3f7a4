#!/usr/bin/env bash
# Benchmark (not a test): whole-process time of `orvel topics --json` against `curl` fetching
# the same URL with the same headers from the local admin API stand-in, and the time of the
# metadata handshake. Prints medians and the ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
command -v hyperfine >/dev/null || {
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq hyperfine >/dev/null
}
bin="$PWD/build"
work=$(mktemp -d)
"$bin/adminapi" --seed 2000 >"$work/adminapi.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q "listening on" "$work/adminapi.log" && break; sleep 0.05; done
url=$(sed -n 's/.*listening on //p' "$work/adminapi.log" | head -1)

export HOXA_CONFIG_HOME="$work/hoxa" TARNIX_HOME="$work/tarnix" HOME="$work"
mkdir -p "$HOXA_CONFIG_HOME/plugins/orvel" "$TARNIX_HOME"
echo '{"CloudName": ""}' >"$HOXA_CONFIG_HOME/config.json"
echo "{\"api-url\": \"$url\"}" >"$HOXA_CONFIG_HOME/plugins/orvel/config.json"
echo '{}' >"$TARNIX_HOME/tarnix.json"
echo '{"access-token": "bench-token"}' >"$TARNIX_HOME/config.json"

curl_cmd="curl -s -o /dev/null -H 'Authorization: Bearer bench-token' \
-H 'User-Agent: Hoxa CLI orvel plugin 1.0.0 (1905130650)' -H 'Accept: application/json' \
-H 'Content-Type: application/json' '$url/admin/topics?mode=cli&page=1&per_page=1000'"
hyperfine -N --warmup 10 --runs 200 --export-json "$work/r.json" \
  -n orvel "$bin/orvel topics --json" -n curl "$curl_cmd" -n handshake "$bin/orvel SendMetadata" \
  >/dev/null
python3 - "$work/r.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
for name, ms in r.items():
    print(f"{name:10s} median {ms:7.2f} ms")
print(f"orvel/curl ratio {r['orvel'] / r['curl']:.2f}")
PY
