#!/usr/bin/env bash
# Builds orvel and shows its main job against local stand-ins of the platform: a Kubernetes
# API that knows one Orvel release, that release's admin API (HTTPS, 45 topics), the public
# cloud's identity service and resource controller, and the host CLI that runs the plug-in.
# ./scripts/demo.sh windows: the same with the Windows build, orvel.exe, run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== Building orvel and the stand-ins (the first build takes several minutes)"
./scripts/build.sh standins
bin="$PWD/build"
if [ "${1:-}" = windows ]; then ./scripts/build.sh windows orvel; fi

work=$(mktemp -d)
source scripts/standins.sh
trap cleanup EXIT
start_platform

# A throwaway home beside the host's configuration, the private platform's and a kubeconfig.
mkdir -p "$work/home"
export HOME="$work/home" HOXA_CONFIG_HOME="$work/private" TARNIX_HOME="$work/tarnix"
export KUBECONFIG="$work/kubeconfig"
if [ "${1:-}" = windows ]; then
  printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$PWD/scripts/wine.sh" "$PWD/build-windows/orvel.exe" \
    >"$work/orvel"
  chmod +x "$work/orvel"
  export HOSTCLI_PLUGIN="$work/orvel"
fi

host=tarnix
run() {
  printf '\n\033[1m$ %s %s\033[0m\n' "$host" "$*"
  (exec -a "$host" "$bin/hostcli" "$@") || echo "(exit status $?)"
}

echo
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
export HOXA_CONFIG_HOME="$work/public"
host=hoxa
run ov init
printf 'n\n' | run ov topics
echo
