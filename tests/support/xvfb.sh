# Sourced by the test harnesses: start_xvfb SCREEN LOG starts Xvfb on a
# display of its own, exports DISPLAY and leaves the server's pid in
# xvfb_pid and its start time in xvfb_start. Returns 1 when no server could
# be started.
#
# The display number is chosen here rather than by Xvfb (-displayfd): a
# server that is ending removes the socket file of its number even when a
# server starting meanwhile has already taken that number over, which left
# tests' programs without their display. An explicit number is guarded by
# the server's lock file, taken before the socket and released after it, so
# numbers are tried from a random start until the lock holds our own pid.
# shellcheck shell=bash

# A process's start time since boot. With it a pid names one process for
# good: once a process has ended and been reaped, its number goes to new
# processes, and with many tests side by side it soon does (pids wrap at
# 32768 on the test machines). Signals meant for an ended process of a test
# once ended another test's X server.
process_start_time() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20; }

# Ends the process if the pid still names the one that started at START.
stop_process() {  # stop_process PID START [SIGNAL]
    [ -n "$2" ] && [ "$(process_start_time "$1")" = "$2" ] && kill -"${3:-TERM}" "$1" 2>/dev/null
    return 0
}

start_xvfb() {
    local screen=$1 log=$2
    local first=$((100 + RANDOM % 800)) number deadline
    for number in $(seq "$first" $((first + 40))); do
        # -noreset: by default the server starts over whenever its last
        # client leaves, and refuses connections while it does; the probe
        # below is such a client, and the next one (a window manager) came
        # in during the reset.
        Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -noreset >"$log" 2>&1 &
        xvfb_pid=$!
        xvfb_start=$(process_start_time "$xvfb_pid")
        # A deadline rather than a count of tries: a loaded machine can take long to start Xvfb.
        deadline=$((SECONDS + 60))
        while kill -0 "$xvfb_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$number-lock")" = "$xvfb_pid" ] &&
                DISPLAY=":$number" xprop -root >/dev/null 2>&1; then
                export DISPLAY=":$number"
                return 0
            fi
            sleep 0.05
        done
        # The number was taken (the server ended), or the server never answered.
        stop_process "$xvfb_pid" "$xvfb_start"
        wait "$xvfb_pid" 2>/dev/null || true
    done
    echo "Xvfb did not start:" >&2
    cat "$log" >&2
    return 1
}
