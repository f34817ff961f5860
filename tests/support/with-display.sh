#!/usr/bin/env bash
# Runs a command under its own Xvfb and its own session bus, with a private
# runtime folder, and tears all of it down afterwards. Each run has a display
# of its own (xvfb.sh), so tests running side by side never share one.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then stop_process "$xvfb_pid" "$xvfb_start"; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$runtime"
}
trap cleanup EXIT
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1920x1080x24 "$runtime/xvfb.log" || exit 1
unset WAYLAND_DISPLAY
dbus-run-session -- "$@"
