# Sourced by the end-to-end tests: a private desktop for the real program.
# Starts Xvfb, a session bus and openbox (an EWMH window manager), gives the
# program a temporary HOME and runtime folder, and stops every process it
# started when the test exits.
# shellcheck shell=bash

# shellcheck source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
# shellcheck source=../support/offline-launch.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/offline-launch.sh"

e2e_work=$(mktemp -d)
chmod 700 "$e2e_work"
e2e_pids=()
# Seconds to wait for something that should follow promptly: generous for a
# loaded machine, and never waited out by a passing test, which polls.
e2e_deadline=60

# The test's verdict is its own exit status: nothing that goes wrong while
# tearing the desktop down may change it, so errexit is off in here and the
# status is given back at the end.
e2e_cleanup() {
    local status=$? entry pid
    set +e
    for entry in "${e2e_pids[@]}"; do e2e_stop "${entry%%:*}"; done
    for entry in "${e2e_pids[@]}"; do
        pid=${entry%%:*}
        for _ in $(seq 1 50); do e2e_exited "$pid" && break; sleep 0.1; done
        e2e_stop "$pid" KILL
        wait "$pid" 2>/dev/null || true
    done
    # A service the session bus started may still write into the folder as
    # it ends: try again shortly. What stays behind is said, and is no
    # verdict on the test, which its checks gave.
    for _ in 1 2 3 4 5; do
        rm -rf "$e2e_work" 2>/dev/null && exit "$status"
        sleep 0.2
    done
    echo "warning: could not remove $e2e_work" >&2
    exit "$status"
}
trap e2e_cleanup EXIT
# A test runner's timeout ends the test with a signal: clean up then too.
trap 'exit 143' TERM INT HUP

# Remembers a process, by pid and start time, so that cleanup ends it.
e2e_track() { e2e_pids=("$1:$(process_start_time "$1")" "${e2e_pids[@]}"); }

# The start time the pid was tracked with, or nothing.
e2e_recorded_start() {
    local entry
    for entry in "${e2e_pids[@]}"; do
        [ "${entry%%:*}" = "$1" ] && echo "${entry#*:}" && return 0
    done
    return 0
}

# Whether the pid still names the process that was tracked with it.
e2e_same_process() {
    local recorded
    recorded=$(e2e_recorded_start "$1")
    [ -n "$recorded" ] && [ "$(process_start_time "$1")" = "$recorded" ]
}

# Sends a signal (TERM unless given) to a tracked process that still runs;
# a process that has ended is left alone, and so is whatever took its pid.
e2e_stop() { stop_process "$1" "$(e2e_recorded_start "$1")" "${2:-TERM}"; }

e2e_start_desktop() {
    start_xvfb 1600x1000x24 "$e2e_work/xvfb.log" || return 1
    e2e_track "$xvfb_pid"
    unset WAYLAND_DISPLAY

    mkdir -m 700 "$e2e_work/runtime"
    export XDG_RUNTIME_DIR="$e2e_work/runtime"
    local bus
    bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 --address="unix:path=$XDG_RUNTIME_DIR/bus")
    e2e_track "$(echo "$bus" | sed -n 2p)"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)

    HOME="$e2e_work" openbox --sm-disable >"$e2e_work/openbox.log" 2>&1 &
    e2e_track $!
    # Windows mapped before the window manager runs may never be managed.
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    e2e_wait_for "$e2e_deadline" wm_running || { echo "openbox did not start" >&2; cat "$e2e_work/openbox.log" >&2; return 1; }
}

# A fresh HOME with the XDG folders in their default places under it.
e2e_new_home() { mktemp -d "$e2e_work/home.XXXXXX"; }

# Runs the program in the background with the given HOME and leaves its pid
# in e2e_pid. (Not a command substitution: the process must be a child of
# the test's own shell, so that cleanup and wait reach it.)
e2e_launch() {
    local home=$1; shift
    keep_launch_offline "$home/.config/Stashwell/preferences.json" || return 1
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
        HOME="$home" QT_QPA_PLATFORM=xcb "$e2e_program" "$@" >>"$home/stashwell.out" 2>&1 &
    e2e_pid=$!
    e2e_track "$e2e_pid"
}

# Waits up to $1 seconds for the command to succeed.
e2e_wait_for() {
    local seconds=$1; shift
    local tries=$((seconds * 10))
    for _ in $(seq 1 "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}

e2e_failures=0
e2e_check() {
    local what=$1; shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; e2e_failures=$((e2e_failures + 1)); fi
}

# True once the tracked process has ended (an unreaped child counts as ended).
e2e_exited() {
    local state
    e2e_same_process "$1" || return 0
    state=$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)
    [ -z "$state" ] || [ "$state" = Z ]
}
e2e_running() { ! e2e_exited "$1"; }

# The program's diagnostic log for a HOME, and how many times a program
# with that HOME finished launching (each launch logs one line).
e2e_log_of() { echo "$1/.local/state/Stashwell/diagnostics.log"; }
e2e_launches() { local n; n=$(grep -c 'launched version=' "$(e2e_log_of "$1")" 2>/dev/null) || true; echo "${n:-0}"; }
e2e_launched() { [ "$(e2e_launches "$1")" -ge 1 ]; }

# Launches the program, waits until it has finished launching once more
# (its launch line), then asks it to end as the session does (SIGTERM).
# Leaves the pid in e2e_pid for the caller to wait on; fails when no launch
# line came.
e2e_launch_and_end() {
    local home=$1 before
    before=$(e2e_launches "$home")
    e2e_launch "$@"
    e2e_more_launches() { [ "$(e2e_launches "$home")" -gt "$before" ]; }
    e2e_wait_for "$e2e_deadline" e2e_more_launches || { e2e_stop "$e2e_pid"; return 1; }
    e2e_stop "$e2e_pid"
}
