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

# Starts a stand-in in the background and prints the address it listens on.
start() {
  local log="$work/$1.log"
  "$bin/$1" "${@:2}" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q "listening on" "$log" 2>/dev/null && break
    sleep 0.05
  done
  sed -n 's/.*listening on //p' "$log" | head -1
}

admin_url=$(start adminapi --tls --seed 45)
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
kube_url=$(start kubeapi --plain --services "$work/services.json" --token demo-kube-token)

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
rc_url=$(start rcapi --data "$work/account.json" --refresh-token demo-refresh-token)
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
