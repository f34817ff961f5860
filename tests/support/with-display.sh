#!/usr/bin/env bash
# Runs a command under its own Xvfb and its own session bus, with a private
# runtime folder, and tears all of it down afterwards. Xvfb picks a free
# display itself (-displayfd), so tests running side by side never race for one.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$runtime"
}
trap cleanup EXIT
# A server that reported its number and ended before answering (seen once
# with many servers starting and ending side by side) is started again.
for attempt in 1 2 3; do
    : >"$runtime/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
    xvfb=$!
    # A deadline rather than a count of tries: a loaded machine can take long to start Xvfb.
    deadline=$((SECONDS + 60))
    until [ -s "$runtime/display" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
    [ -s "$runtime/display" ] || { echo "with-display: Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$runtime/display")"
    until ! kill -0 "$xvfb" 2>/dev/null || xprop -root >/dev/null 2>&1 || [ "$SECONDS" -ge "$deadline" ]; do
        sleep 0.05
    done
    xprop -root >/dev/null 2>&1 && break
    echo "with-display: Xvfb on $DISPLAY did not answer (attempt $attempt)" >&2
    cat "$runtime/xvfb.log" >&2
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
    [ "$attempt" -lt 3 ] || exit 1
done
unset WAYLAND_DISPLAY
dbus-run-session -- "$@"
