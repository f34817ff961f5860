#!/usr/bin/env bash
# Starts the real program under its own X server and session bus with empty
# private folders, lets it launch completely and quit, and checks that it
# created its history, logged its launch line and left nothing readable by
# others.
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
       XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache"
export STASHWELL_QUIT_AFTER_START=1
# shellcheck source=../support/offline-launch.sh
source "$root/tests/support/offline-launch.sh"
keep_launch_offline "$XDG_CONFIG_HOME/Stashwell/preferences.json"
timeout 60 "$root/tests/support/with-display.sh" "$build/Stashwell/stashwell" >"$home/out.log" 2>&1 || {
  cat "$home/out.log"; echo "stashwell did not start and quit cleanly"; exit 1; }
log="$home/state/Stashwell/diagnostics.log"
grep -q '\[app\] launched version=' "$log" || { cat "$home/out.log"; echo "no launch line"; exit 1; }
[ -f "$home/data/Stashwell/history.sqlite" ] || { echo "no history database"; exit 1; }
for p in "$home/data/Stashwell" "$home/state/Stashwell" "$log" "$home/config/Stashwell/preferences.json"; do
  mode=$(stat -c %a "$p")
  case "$mode" in 700|600) ;; *) echo "$p is $mode"; exit 1 ;; esac
done
echo "1 passed, 0 failed"
