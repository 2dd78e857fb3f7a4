#!/usr/bin/env bash
# Runs a Windows program under Wine:  scripts/wine.sh PROGRAM.exe [ARGUMENTS...]
# Standard streams, the environment and the exit status pass through. The Wine prefix is
# made once, in ~/.cache/orvel/wine (ORVEL_WINEPREFIX elsewhere; first run ~10 s), and a
# wineserver is kept waiting between runs (until 10 minutes without one), so that a run costs
# a fraction of a second instead of a server start.
set -euo pipefail
export WINEPREFIX=${ORVEL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/orvel/wine}
export WINEDEBUG=-all WINEARCH=win64
# No desktop: a console program under test needs none, and Wine's offers to install its .NET
# and HTML engines would wait for a click.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
if [ ! -f "$WINEPREFIX/.ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
      rm -rf "$WINEPREFIX"
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Starts the waiting server, or fails at once when one runs already for this prefix. A server
# started here gets Wine's own background programs started too, with no stream of the caller's:
# else the first program would hand them its output, and a caller reading that to its end
# would wait for them to go.
if wineserver -p600 </dev/null >/dev/null 2>&1; then
  wineboot </dev/null >/dev/null 2>&1
fi
exec wine "$@"
