#!/usr/bin/env bash
# Runs a Windows program under Wine:  scripts/wine.sh PROGRAM.exe [ARGUMENTS...]
# Standard streams, the environment and the exit status pass through. The Wine prefix is
# made once, in .cache/orvel/wine in the account's home directory (ORVEL_WINEPREFIX elsewhere;
# first run ~10 s), and a wineserver is kept waiting between runs (until 10 minutes without
# one), so that a run costs a fraction of a second instead of a server start. The account's
# home, not $HOME: tests run programs with a throwaway HOME, and each would make a prefix.
set -euo pipefail
account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
export WINEPREFIX=${ORVEL_WINEPREFIX:-$account_home/.cache/orvel/wine}
export WINEDEBUG=-all WINEARCH=win64
# No desktop: a console program under test needs none, and Wine's offers to install its .NET
# and HTML engines would wait for a click; nor menu entries for what it installs.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# The prefix plays Windows 10, not Wine's default 7: what the program is for, and libcurl
# offers HTTP/2 (ALPN) only from 8.1 on. The mark names the setup, so a prefix of an older one
# is made anew.
ready=$WINEPREFIX/.ready-win10
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
      wineboot -i >/dev/null 2>&1
      wine winecfg -v win10 >/dev/null 2>&1
      wineserver -w
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Starts the waiting server, or fails at once when one runs already for this prefix. A server
# started here gets Wine's own background programs started too, with no stream of the caller's:
# else the first program would hand them its output, and a caller reading that to its end
# would wait for them to go. Under the lock, so that programs started beside it (tests run in
# parallel) wait until that is done instead of starting those programs themselves.
(
  flock 9
  # Not handing them the lock (descriptor 9): the server would hold it as long as it waits.
  if wineserver -p600 </dev/null >/dev/null 2>&1 9>&-; then
    wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
