#!/usr/bin/env bash
# Benchmark (not a test, not run by CI): whole-process time and peak memory of orvel against
# curl -s -o /dev/null making the same request with the same headers to nginx, a real static
# server (so that the server's own time does not dilute the figures), over HTTP and HTTPS, and
# the metadata handshake against `curl --version`. The bodies are the admin API stand-in's,
# fetched from it once and then served as files. Prints medians, the median of the orvel/curl
# ratios of runs made side by side, and exits non-zero when a target is missed.
#   BENCH_ROUNDS=N      rounds per case (default 5); each round runs both commands in turn
#   BENCH_CASES=RE      only the cases whose name matches this extended regular expression
#   BENCH_COMPARE=FILE  another orvel executable: each case's output (stdout, stderr, status,
#                       colours on and off) must be the same byte for byte
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh standins >/dev/null

# Tools only the benchmark needs.
need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
[ -x /usr/bin/time ] || need+=(time)
command -v valgrind >/dev/null || need+=(valgrind)
[ -x /usr/sbin/nginx ] || need+=(nginx-light)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

rounds=${BENCH_ROUNDS:-5}
bin="$PWD/build"
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# The bodies: 9,995 demo topics and five large ones (10,000 names), groups with an offset on
# every partition of a large topic and one member for every ten partitions.
"$bin/adminapi" --seed 9995 --per-page 100000 --topic big-10:10 --topic big-100:100 \
  --topic big-1000:1000 --topic big-10000:10000 --topic big-100000:100000 \
  --group group-100:big-100:10 --group group-1000:big-1000:100 \
  --group group-10000:big-10000:1000 >"$work/adminapi.log" 2>&1 &
standin=$!
pids+=($standin)
for _ in $(seq 200); do grep -q "listening on" "$work/adminapi.log" && break; sleep 0.05; done
api=$(sed -n 's/.*listening on //p' "$work/adminapi.log" | head -1)
[ -n "$api" ] || { cat "$work/adminapi.log"; exit 1; }
www="$work/www"
fetch() { mkdir -p "$(dirname "$www/$2")"; curl -sf -o "$www/$2" "$api$1"; }
# Each listing sits under a prefix of its own, as the server's files cannot tell queries apart.
fetch '/admin/topics?mode=cli&page=1&per_page=1000' k1000/admin/topics
fetch '/admin/topics?mode=cli&page=1' k10000/admin/topics
for n in 10 10000 100000; do fetch "/ui/topics/big-$n" "ui/topics/big-$n"; done
for n in 100 1000 10000; do fetch "/admin/consumergroups/group-$n" "admin/consumergroups/group-$n"; done
kill $standin

# A throwaway authority and the server's certificate it signs; the authority alone in a
# directory looked up by subject hash (for orvel) and beside the system's in a bundle (for curl,
# which reads a bundle by default).
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=bench-ca \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout "$work/ca.key" -out "$work/ca.crt" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=127.0.0.1 \
  -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n' >"$work/server.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.crt" -CAkey "$work/ca.key" \
  -CAcreateserial -days 2 -extfile "$work/server.ext" -out "$work/server.crt" 2>/dev/null
mkdir -p "$work/trusted"
cp "$work/ca.crt" "$work/trusted/bench-ca.pem"
openssl rehash "$work/trusted"
cat /etc/ssl/certs/ca-certificates.crt "$work/ca.crt" >"$work/bundle.pem"

http_port=$(free_port)
https_port=$(free_port)
cat >"$work/nginx.conf" <<CONF
daemon off;
master_process off;
error_log $work/nginx.log;
pid $work/nginx.pid;
events {}
http {
  access_log off;
  default_type application/json;
  sendfile on;
  client_body_temp_path $work/tmp;
  server { listen 127.0.0.1:$http_port; root $www; }
  server {
    listen 127.0.0.1:$https_port ssl;
    root $www;
    ssl_certificate $work/server.crt;
    ssl_certificate_key $work/server.key;
  }
}
CONF
mkdir -p "$work/tmp"
/usr/sbin/nginx -p "$work" -c "$work/nginx.conf" &
pids+=($!)
for _ in $(seq 100); do curl -sf -o /dev/null "http://127.0.0.1:$http_port/ui/topics/big-10" && break; sleep 0.05; done

# One home per address and verification setting: the plug-in settings hold the address, the
# platform configuration whether certificates are checked.
home() {
  local dir="$work/home/$1"
  mkdir -p "$dir/hoxa/plugins/orvel" "$dir/tarnix"
  echo '{"CloudName": ""}' >"$dir/hoxa/config.json"
  echo "{\"api-url\": \"$2\"}" >"$dir/hoxa/plugins/orvel/config.json"
  echo "{$3}" >"$dir/tarnix/tarnix.json"
  echo '{"access-token": "bench-token"}' >"$dir/tarnix/config.json"
  echo "$dir"
}
use_home() {
  export HOXA_CONFIG_HOME="$1/hoxa" TARNIX_HOME="$1/tarnix" HOME="$1"
}
curl_get() {
  echo "curl -s -o /dev/null $1 -H 'Authorization: Bearer bench-token' \
-H 'User-Agent: Hoxa CLI orvel plugin 1.0.0 (1905130650)' -H 'Accept: application/json' \
-H 'Content-Type: application/json' '$2'"
}

# case name, home, orvel arguments, yardstick command, runs per round
cases=()
for scheme in http https; do
  port=$http_port curlopt="" off=""
  if [ $scheme = https ]; then port=$https_port curlopt="-k" off='"SSLDisabled": true'; fi
  base="$scheme://127.0.0.1:$port"
  plain=$(home "$scheme" "$base" "$off")
  k1000=$(home "$scheme-k1000" "$base/k1000" "$off")
  k10000=$(home "$scheme-k10000" "$base/k10000" "$off")
  cases+=(
    "$scheme-topics-json|$k1000|topics --json|$(curl_get "$curlopt" "$base/k1000/admin/topics?mode=cli&page=1")|20"
    "$scheme-topics-10k|$k10000|topics|$(curl_get "$curlopt" "$base/k10000/admin/topics?mode=cli&page=1")|10"
    "$scheme-topic-10|$plain|topic big-10|$(curl_get "$curlopt" "$base/ui/topics/big-10")|20"
    "$scheme-topic-10k|$plain|topic big-10000|$(curl_get "$curlopt" "$base/ui/topics/big-10000")|5"
    "$scheme-topic-100k|$plain|topic big-100000|$(curl_get "$curlopt" "$base/ui/topics/big-100000")|4"
    "$scheme-group-100|$plain|group group-100|$(curl_get "$curlopt" "$base/admin/consumergroups/group-100")|20"
    "$scheme-group-1k|$plain|group group-1000|$(curl_get "$curlopt" "$base/admin/consumergroups/group-1000")|10"
    "$scheme-group-10k|$plain|group group-10000|$(curl_get "$curlopt" "$base/admin/consumergroups/group-10000")|10"
  )
done
# Verified: orvel trusts the throwaway authority through SSL_CERT_DIR, curl through its bundle.
verified=$(home verified "https://127.0.0.1:$https_port" "")
cases+=("verified-topic-10|$verified|topic big-10|$(curl_get "--cacert $work/bundle.pem" "https://127.0.0.1:$https_port/ui/topics/big-10")|20")
cases+=("handshake|$plain|SendMetadata|curl --version|20")
# Only the directory: a bundle named by SSL_CERT_FILE would be read whole.
export SSL_CERT_DIR="$work/trusted"
unset SSL_CERT_FILE

: >"$work/results"
selected=()
for c in "${cases[@]}"; do
  IFS='|' read -r name _ <<<"$c"
  [[ "$name" =~ ${BENCH_CASES:-.} ]] && selected+=("$c")
done
# Each round goes over every case, so that a slow spell of the machine falls on all cases alike
# instead of on the one it happens to meet.
for r in $(seq "$rounds"); do
  for c in "${selected[@]}"; do
    IFS='|' read -r name dir args yardstick runs <<<"$c"
    use_home "$dir"
    hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/$name.$r.json" \
      -n orvel "$bin/orvel $args" -n curl "$yardstick" >/dev/null 2>>"$work/hyperfine.log"
  done
done
for c in "${selected[@]}"; do
  IFS='|' read -r name dir args yardstick runs <<<"$c"
  use_home "$dir"
  # Peak memory of one run each, in KiB.
  /usr/bin/time -f %M -o "$work/rss.orvel" "$bin/orvel" $args >/dev/null 2>&1
  /usr/bin/time -f %M -o "$work/rss.curl" sh -c "exec $yardstick" >/dev/null 2>&1
  # Instructions of one run: the growth checks below compare them, as a few ms of difference
  # between cases is within this machine's noise while instruction counts hardly vary.
  instructions=0
  if [[ "$name" == http-* ]]; then
    instructions=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/orvel" $args \
      2>&1 >/dev/null | sed -n 's/.*Collected : //p')
  fi
  echo "$name $(tail -1 "$work/rss.orvel") $(tail -1 "$work/rss.curl") $instructions" \
    >>"$work/results"
  if [ -n "${BENCH_COMPARE:-}" ]; then
    for colour in true false; do
      for which in old new; do
        exe="$bin/orvel"
        [ $which = old ] && exe="$BENCH_COMPARE"
        status=0
        HOXA_COLOR=$colour "$exe" $args >"$work/out.$which" 2>"$work/err.$which" || status=$?
        echo "status $status" >>"$work/err.$which"
      done
      cmp -s "$work/out.old" "$work/out.new" && cmp -s "$work/err.old" "$work/err.new" ||
        echo "$name (colours $colour): output differs from $BENCH_COMPARE" >>"$work/differs"
    done
  fi
done

python3 - "$work" "$rounds" <<'PY'
import json, os, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
# Most orvel may take, as a multiple of curl's time for the same request (the handshake: of
# `curl --version`; the verified request: of curl reading its bundle).
targets = {"topics-json": 1.05, "topic-10": 1.05, "group-100": 1.05, "topic-10k": 1.3,
           "group-10k": 1.3, "http-topic-100k": 2.5, "https-topic-100k": 2.0,
           "verified-topic-10": 0.5, "handshake": 0.3}
rss_targets = {"http-topic-100k": 2.5, "https-topic-100k": 2.5}
def target_of(name):
    return targets.get(name) or targets.get(name.split("-", 1)[1] if "-" in name else name)
failed = []
instructions = {}
print(f"{'case':20s} {'orvel ms':>9s} {'curl ms':>9s} {'ratio':>6s} {'target':>6s}"
      f" {'orvel KiB':>10s} {'curl KiB':>9s} {'ratio':>6s} {'instructions':>13s}")
for line in open(f"{work}/results"):
    name, rss_orvel, rss_curl, count = line.split()
    instructions[name] = int(count)
    times = {"orvel": [], "curl": []}
    ratios = []
    for r in range(1, rounds + 1):
        res = {x["command"]: x["times"] for x in json.load(open(f"{work}/{name}.{r}.json"))["results"]}
        for k in times:
            times[k] += res[k]
        # Runs of one round were made side by side: pair them by their order.
        ratios += [a / b for a, b in zip(res["orvel"], res["curl"])]
    o, c = statistics.median(times["orvel"]) * 1000, statistics.median(times["curl"]) * 1000
    ratio = statistics.median(ratios)
    mem = int(rss_orvel) / int(rss_curl)
    target = target_of(name) if name not in targets else targets[name]
    print(f"{name:20s} {o:9.2f} {c:9.2f} {ratio:6.2f} {target or '':>6} {rss_orvel:>10s}"
          f" {rss_curl:>9s} {mem:6.2f} {int(count):13,d}")
    if target and ratio > target:
        failed.append(f"{name}: {ratio:.2f}x curl, target {target}x")
    if name in rss_targets and mem > rss_targets[name]:
        failed.append(f"{name} peak memory: {mem:.2f}x curl, target {rss_targets[name]}x")
# Linear in the partition count: 90,000 more partitions cost about ten times the instructions
# 9,990 more do (a fifth more is allowed).
n = instructions
if all(k in n for k in ("http-topic-10", "http-topic-10k", "http-topic-100k")):
    growth = (n["http-topic-100k"] - n["http-topic-10"]) / (n["http-topic-10k"] - n["http-topic-10"])
    print(f"topic cost growth 10k -> 100k partitions: {growth:.1f}x (linear: about 10x)")
    if growth > 12:
        failed.append(f"topic cost grows faster than the partition count ({growth:.1f}x)")
# The same for the rows of a group: 9,900 more rows cost about eleven times what 900 more do.
if all(k in n for k in ("http-group-100", "http-group-1k", "http-group-10k")):
    growth = (n["http-group-10k"] - n["http-group-100"]) / (n["http-group-1k"] - n["http-group-100"])
    print(f"group cost growth 100 -> 1,000 -> 10,000 rows: {growth:.1f}x (linear: about 11x)")
    if growth > 13.2:
        failed.append(f"group cost grows faster than the row count ({growth:.1f}x)")
if os.path.exists(f"{work}/differs"):
    failed += open(f"{work}/differs").read().splitlines()
for f in failed:
    print("MISSED", f)
sys.exit(1 if failed else 0)
PY
