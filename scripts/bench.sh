#!/usr/bin/env bash
# Benchmark (not a test, not run by CI): whole-process time and peak memory of orvel against
# curl making the same request with the same headers to one local admin API stand-in, and
# the metadata handshake against `curl --version`. Prints medians, the median of the
# orvel/curl ratios of runs made side by side, and exits non-zero when a target is missed.
#   BENCH_ROUNDS=N   rounds per case (default 5); each round runs both commands in turn
#   BENCH_CASES=RE   only the cases whose name matches this extended regular expression
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null

# Tools only the benchmark needs.
need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
[ -x /usr/bin/time ] || need+=(time)
command -v valgrind >/dev/null || need+=(valgrind)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

rounds=${BENCH_ROUNDS:-5}
bin="$PWD/build"
work=$(mktemp -d)
# 9,995 demo topics and five large ones: 10,000 names in all, every one on one page. Groups
# with an offset on every partition of a large topic and one member for every ten partitions.
"$bin/adminapi" --seed 9995 --per-page 100000 --topic big-10:10 --topic big-100:100 \
  --topic big-1000:1000 --topic big-10000:10000 --topic big-100000:100000 \
  --group group-100:big-100:10 --group group-1000:big-1000:100 \
  --group group-10000:big-10000:1000 >"$work/adminapi.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do grep -q "listening on" "$work/adminapi.log" && break; sleep 0.05; done
url=$(sed -n 's/.*listening on //p' "$work/adminapi.log" | head -1)
[ -n "$url" ] || { cat "$work/adminapi.log"; exit 1; }

export HOXA_CONFIG_HOME="$work/hoxa" TARNIX_HOME="$work/tarnix" HOME="$work"
mkdir -p "$HOXA_CONFIG_HOME/plugins/orvel" "$TARNIX_HOME"
echo '{"CloudName": ""}' >"$HOXA_CONFIG_HOME/config.json"
echo "{\"api-url\": \"$url\"}" >"$HOXA_CONFIG_HOME/plugins/orvel/config.json"
echo '{}' >"$TARNIX_HOME/tarnix.json"
echo '{"access-token": "bench-token"}' >"$TARNIX_HOME/config.json"

curl_get() {
  echo "curl -s -H 'Authorization: Bearer bench-token' \
-H 'User-Agent: Hoxa CLI orvel plugin 1.0.0 (1905130650)' -H 'Accept: application/json' \
-H 'Content-Type: application/json' '$url$1'"
}

# case name, orvel arguments, yardstick command, runs per round
cases=(
  "topics-json|topics --json|$(curl_get '/admin/topics?mode=cli&page=1&per_page=1000')|20"
  "topics-table-10k|topics|$(curl_get '/admin/topics?mode=cli&page=1')|10"
  "topic-10|topic big-10|$(curl_get '/ui/topics/big-10')|20"
  "topic-10k|topic big-10000|$(curl_get '/ui/topics/big-10000')|5"
  "topic-100k|topic big-100000|$(curl_get '/ui/topics/big-100000')|4"
  "group-100|group group-100|$(curl_get '/admin/consumergroups/group-100')|20"
  "group-1k|group group-1000|$(curl_get '/admin/consumergroups/group-1000')|10"
  "group-10k|group group-10000|$(curl_get '/admin/consumergroups/group-10000')|10"
  "handshake|SendMetadata|curl --version|20"
)

: >"$work/results"
selected=()
for c in "${cases[@]}"; do
  IFS='|' read -r name _ <<<"$c"
  [[ "$name" =~ ${BENCH_CASES:-.} ]] && selected+=("$c")
done
# Each round goes over every case, so that a slow spell of the machine falls on all cases alike
# instead of on the one it happens to meet (the growth figures below compare cases).
for r in $(seq "$rounds"); do
  for c in "${selected[@]}"; do
    IFS='|' read -r name args yardstick runs <<<"$c"
    hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/$name.$r.json" \
      -n orvel "$bin/orvel $args" -n curl "$yardstick" >/dev/null 2>>"$work/hyperfine.log"
  done
done
for c in "${selected[@]}"; do
  IFS='|' read -r name args yardstick runs <<<"$c"
  # Peak memory of one run each, in KiB.
  /usr/bin/time -f %M -o "$work/rss.orvel" "$bin/orvel" $args >/dev/null 2>&1
  /usr/bin/time -f %M -o "$work/rss.curl" sh -c "exec $yardstick" >/dev/null 2>&1
  # Instructions of one run: the growth checks below compare them, as a few ms of difference
  # between cases is within this machine's noise while instruction counts hardly vary.
  instructions=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/orvel" $args \
    2>&1 >/dev/null | sed -n 's/.*Collected : //p')
  echo "$name $(tail -1 "$work/rss.orvel") $(tail -1 "$work/rss.curl") $instructions" \
    >>"$work/results"
done

python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
# Most orvel may take, as a multiple of curl's time for the same request (the handshake: of
# `curl --version`).
targets = {"topics-json": 1.15, "topics-table-10k": 1.3, "topic-10": 1.2, "topic-10k": 1.5,
           "topic-100k": 3.0, "group-10k": 2.0, "handshake": 0.3}
rss_target = ("topic-100k", 3.0)
failed = []
instructions = {}
print(f"{'case':18s} {'orvel ms':>9s} {'curl ms':>9s} {'ratio':>6s} {'target':>6s}"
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
    target = targets.get(name)
    print(f"{name:18s} {o:9.2f} {c:9.2f} {ratio:6.2f} {target or '':>6} {rss_orvel:>10s}"
          f" {rss_curl:>9s} {mem:6.2f} {int(count):13,d}")
    if target and ratio > target:
        failed.append(f"{name}: {ratio:.2f}x curl, target {target}x")
    if name == rss_target[0] and mem > rss_target[1]:
        failed.append(f"{name} peak memory: {mem:.2f}x curl, target {rss_target[1]}x")
# Linear in the partition count: 90,000 more partitions cost about ten times the instructions
# 9,990 more do (a fifth more is allowed).
n = instructions
if all(k in n for k in ("topic-10", "topic-10k", "topic-100k")):
    growth = (n["topic-100k"] - n["topic-10"]) / (n["topic-10k"] - n["topic-10"])
    print(f"topic cost growth 10k -> 100k partitions: {growth:.1f}x (linear: about 10x)")
    if growth > 12:
        failed.append(f"topic cost grows faster than the partition count ({growth:.1f}x)")
# The same for the rows of a group: 9,900 more rows cost about eleven times what 900 more do.
if all(k in n for k in ("group-100", "group-1k", "group-10k")):
    growth = (n["group-10k"] - n["group-100"]) / (n["group-1k"] - n["group-100"])
    print(f"group cost growth 100 -> 1,000 -> 10,000 rows: {growth:.1f}x (linear: about 11x)")
    if growth > 13.2:
        failed.append(f"group cost grows faster than the row count ({growth:.1f}x)")
for f in failed:
    print("MISSED", f)
sys.exit(1 if failed else 0)
PY
