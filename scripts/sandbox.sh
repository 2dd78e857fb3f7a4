#!/usr/bin/env bash
# A sandbox for trying orvel by hand without a cluster: starts every stand-in of the platform
# with sample data, installs orvel into two throwaway host configurations (the private
# platform's and the public cloud's) and prints on standard output the two `export` lines
# (first private, then public) that point a shell at them; the stand-in host answers there
# as "tarnix" and as "hoxa".
#   ./scripts/sandbox.sh         start (a sandbox already running is stopped first)
#   ./scripts/sandbox.sh stop    end the stand-ins it started and remove its files
#   eval "$(./scripts/sandbox.sh | sed -n 1p)"   start, and use the private platform here
# ORVEL_SANDBOX: its directory (default: $TMPDIR or /tmp, then orvel-sandbox-UID).
# BUILD_DIR: use the programs built there rather than building build/.
set -euo pipefail
cd "$(dirname "$0")/.."
work=${ORVEL_SANDBOX:-${TMPDIR:-/tmp}/orvel-sandbox-$(id -u)}

# A process that has ended but not been collected by its new parent counts as gone.
running() { [ -e "/proc/$1" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]; }

stop() {
  if [ -f "$work/pids" ]; then
    local pid program
    while read -r pid program; do
      # Only a process still running the program it started: the id may be another's now.
      [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] && kill "$pid"
      for _ in $(seq 100); do
        running "$pid" || break
        sleep 0.05
      done
      if running "$pid"; then
        echo "process $pid ($program) did not end" >&2
        exit 1
      fi
    done <"$work/pids"
  fi
  rm -rf "$work"
}

case "${1:-start}" in
  stop)
    stop
    exit 0
    ;;
  start) ;;
  *)
    sed -n '2,/^set/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2
    ;;
esac

stop
if [ -n "${BUILD_DIR:-}" ]; then
  bin=$(realpath "$BUILD_DIR")
else
  echo "== Building orvel and the stand-ins (the first build takes several minutes)" >&2
  ./scripts/build.sh standins >&2
  bin="$PWD/build"
fi
mkdir -p -m 700 "$work"
source scripts/standins.sh
trap cleanup EXIT  # a start that fails leaves nothing behind
start_platform
for pid in "${pids[@]}"; do echo "$pid $(readlink "/proc/$pid/exe")"; done >"$work/pids"

for mode in private public; do
  HOXA_CONFIG_HOME="$work/$mode" cmake --install "$bin" --component plugin >/dev/null
done
mkdir "$work/bin"
ln -s "$bin/hostcli" "$work/bin/tarnix"
ln -s "$bin/hostcli" "$work/bin/hoxa"
trap - EXIT

cat >&2 <<TEXT
The sandbox runs in $work: an Orvel admin API with 45 topics at $admin_url,
a Kubernetes API that knows its release (namespace kafka, release demo), the private
platform's access management (team demo-team), and the public cloud's identity service and
resource controller that know one instance and its key.
Paste one line into a shell, then start with "tarnix ov init" (private platform) or
"hoxa ov init" (public cloud); "./scripts/sandbox.sh stop" ends it all.

TEXT
echo "export PATH=\"$work/bin:\$PATH\" HOXA_CONFIG_HOME=\"$work/private\" TARNIX_HOME=\"$work/tarnix\" KUBECONFIG=\"$work/kubeconfig\""
echo "export PATH=\"$work/bin:\$PATH\" HOXA_CONFIG_HOME=\"$work/public\""
