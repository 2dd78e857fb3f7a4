#!/usr/bin/env bash
# Builds orvel and shows its main job against local stand-ins of the platform: a Kubernetes
# API that knows one Orvel release, that release's admin API (HTTPS, 45 topics), the public
# cloud's identity service and resource controller, and the host CLI that runs the plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
bin="$PWD/build"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a stand-in in the background and waits until it listens. (Not in a command
# substitution: the process list must stay in this shell for the clean-up.)
start() {
  local log="$work/$1.log"
  "$bin/$1" "${@:2}" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q "listening on" "$log" 2>/dev/null && return
    sleep 0.05
  done
  echo "$1 did not start:" >&2
  cat "$log" >&2
  exit 1
}

# The address a started stand-in listens on.
address() { sed -n 's/.*listening on //p' "$work/$1.log" | head -1; }

start adminapi --tls --seed 45
admin_url=$(address adminapi)
admin_port=${admin_url##*:}
cat >"$work/services.json" <<JSON
[{"namespace": "kafka", "name": "demo-ov-restproxy", "type": "NodePort",
  "labels": {"app": "dravik-ov", "component": "restproxy", "release": "demo"},
  "ports": [{"name": "admin", "nodePort": $admin_port}]},
 {"namespace": "kafka", "name": "demo-ov-ui", "type": "NodePort",
  "labels": {"app": "dravik-ov", "component": "ui", "release": "demo"},
  "ports": [{"name": "https", "nodePort": 32443}]},
 {"namespace": "kafka", "name": "demo-ov-proxy", "type": "NodePort",
  "labels": {"app": "dravik-ov", "component": "proxy", "release": "demo"},
  "ports": [{"name": "bootstrap", "nodePort": 30900}]}]
JSON
start kubeapi --plain --services "$work/services.json" --token demo-kube-token
kube_url=$(address kubeapi)

# A throwaway home: the host's configuration, the private platform's and a kubeconfig.
export HOME="$work/home" HOXA_CONFIG_HOME="$work/home/.hoxa" TARNIX_HOME="$work/home/.tarnix"
export KUBECONFIG="$work/kubeconfig"
mkdir -p "$HOXA_CONFIG_HOME" "$TARNIX_HOME"
echo '{"CloudName": "", "Locale": "en_US"}' >"$HOXA_CONFIG_HOME/config.json"
echo '{"APIEndpoint": "https://127.0.0.1:8443", "cluster-name": "demo"}' >"$TARNIX_HOME/tarnix.json"
echo '{"access-token": "demo-access-token", "SSLDisabled": true}' >"$TARNIX_HOME/config.json"
cat >"$KUBECONFIG" <<YAML
apiVersion: v1
kind: Config
current-context: demo
contexts: [{name: demo, context: {cluster: local, user: admin}}]
clusters: [{name: local, cluster: {server: "$kube_url"}}]
users: [{name: admin, user: {token: demo-kube-token}}]
YAML

host=tarnix
run() {
  printf '\n\033[1m$ %s %s\033[0m\n' "$host" "$*"
  "$bin/hostcli" "$@" || echo "(exit status $?)"
}

echo "== Private platform: init finds the release through Kubernetes"
run help
run ov init
printf 'y\nn\n' | run ov topics
run ov topic demo-topic-01
run ov topics --json
# Each command group shows itself in a file of its own, in name order.
for part in scripts/demo.d/*.sh; do
  [ -e "$part" ] && source "$part"
done
echo

echo
echo "== Public cloud: an expired login is refreshed, init finds the instance and its key"
cat >"$work/account.json" <<JSON
{"instances": [{"guid": "demo-guid", "name": "demo-orvel", "state": "active",
                "resource_id": "${ORVEL_RESOURCE_IDS:-6506ff32-80b5-4458-95e8-6d3544629b24}"}],
 "keys": [{"id": "demo-key", "name": "demo-key", "instance_id": "demo-guid",
           "resource_id": "${ORVEL_RESOURCE_IDS:-6506ff32-80b5-4458-95e8-6d3544629b24}",
           "kafka_admin_url": "$admin_url"}]}
JSON
start rcapi --data "$work/account.json" --refresh-token demo-refresh-token
rc_url=$(address rcapi)
rc_port=${rc_url##*:}
expired="eyJhbGciOiJIUzI1NiJ9.$(printf '{"exp":1}' | base64 | tr '+/' '-_' | tr -d '=').sig"
cat >"$HOXA_CONFIG_HOME/config.json" <<JSON
{"CloudName": "hoxa", "Locale": "en_US", "SDKVersion": "0.2.1", "SSLDisabled": true,
 "APIEndpoint": "https://cloud.local", "IAMEndpoint": "http://iam.localhost:$rc_port",
 "IAMToken": "Bearer $expired", "IAMRefreshToken": "demo-refresh-token"}
JSON
host=hoxa
run ov init
printf 'n\n' | run ov topics
echo
