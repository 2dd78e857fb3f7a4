# Sourced by the demo and the sandbox: starts the platform's stand-ins with sample data and
# writes the configuration a user of each mode would have. The caller sets $bin (the built
# programs) and $work (logs, sample data and configuration), and ends the processes whose
# ids collect in $pids.

pids=()

# Starts a stand-in in the background and waits until it listens. (Not in a command
# substitution: the process list must stay in this shell for the clean-up.)
start() {
  local log="$work/$1.log"
  "$bin/$1" "${@:2}" >"$log" 2>&1 </dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q "listening on" "$log" 2>/dev/null && return
    sleep 0.05
  done
  echo "$1 did not start:" >&2
  cat "$log" >&2
  exit 1
}

# Ends the stand-ins this shell started and removes $work.
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# The address a started stand-in listens on.
address() { sed -n 's/.*listening on //p' "$work/$1.log" | head -1; }

# Starts every stand-in: an Orvel release's admin API (HTTPS, 45 topics), a Kubernetes API
# that knows the release, the private platform's access management services (at the
# platform's address, with one team), and the public cloud's identity service and resource
# controller that know one instance of the release. Writes under $work:
#   private/     host configuration of the private platform (the host is "tarnix")
#   public/      host configuration of the public cloud (the host is "hoxa"), logged in with
#                an expired token that the identity stand-in refreshes
#   tarnix/      the private platform's own files (access token, platform address)
#   kubeconfig   the Kubernetes client configuration for the private platform
start_platform() {
  start adminapi --tls --seed 45
  admin_url=$(address adminapi)
  local admin_port=${admin_url##*:}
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

  local resource_id=${ORVEL_RESOURCE_IDS:-6506ff32-80b5-4458-95e8-6d3544629b24}
  resource_id=${resource_id%%,*}
  cat >"$work/account.json" <<JSON
{"instances": [{"guid": "demo-guid", "name": "demo-orvel", "state": "active",
                "resource_id": "$resource_id"}],
 "keys": [{"id": "demo-key", "name": "demo-key", "instance_id": "demo-guid",
           "resource_id": "$resource_id", "kafka_admin_url": "$admin_url"}]}
JSON
  start rcapi --data "$work/account.json" --refresh-token demo-refresh-token
  rc_url=$(address rcapi)

  start iamapi --access-token demo-access-token --team demo-team
  iam_url=$(address iamapi)

  mkdir -p "$work/private" "$work/public" "$work/tarnix"
  echo '{"CloudName": "", "Locale": "en_US"}' >"$work/private/config.json"
  echo "{\"APIEndpoint\": \"$iam_url\", \"cluster-name\": \"demo\"}" >"$work/tarnix/tarnix.json"
  echo '{"access-token": "demo-access-token", "SSLDisabled": true}' >"$work/tarnix/config.json"
  cat >"$work/kubeconfig" <<YAML
apiVersion: v1
kind: Config
current-context: demo
contexts: [{name: demo, context: {cluster: local, user: admin}}]
clusters: [{name: local, cluster: {server: "$kube_url"}}]
users: [{name: admin, user: {token: demo-kube-token}}]
YAML
  # The resource controller's address is the identity service's with "iam" replaced; both
  # names under .localhost reach the one stand-in.
  local expired
  expired="eyJhbGciOiJIUzI1NiJ9.$(printf '{"exp":1}' | base64 | tr '+/' '-_' | tr -d '=').sig"
  cat >"$work/public/config.json" <<JSON
{"CloudName": "hoxa", "Locale": "en_US", "SDKVersion": "0.2.1", "SSLDisabled": true,
 "APIEndpoint": "https://cloud.local", "IAMEndpoint": "http://iam.localhost:${rc_url##*:}",
 "IAMToken": "Bearer $expired", "IAMRefreshToken": "demo-refresh-token"}
JSON
}
