#!/usr/bin/env bash
# A second start never becomes a second application on the same history:
# not when the running instance is too busy to answer it, and not when the
# runtime folder cannot be used to ask it at all. The running instance's
# lock in the data folder decides, not a timed answer.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/desktop-session.sh
source "$here/../e2e/desktop-session.sh"
e2e_start_desktop

# Starts a second copy in the background and leaves its exit status in
# second_status once it has ended.
second_start() {
    local home=$1; shift
    e2e_launch "$home" "$@"
    local pid=$e2e_pid
    e2e_wait_for "$e2e_deadline" e2e_exited "$pid" || true
    second_status=0
    wait "$pid" || second_status=$?
}

home=$(e2e_new_home)
e2e_launch "$home" --login-item
first=$e2e_pid
e2e_check "the first start launches" e2e_wait_for "$e2e_deadline" e2e_launched "$home"

# A running instance that cannot answer in time (here: stopped). What the
# second start asks of the desktop's notification service is watched (it
# asks only after waiting for the answer, long after the watch begins).
notices="$e2e_work/notices.log"
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$notices" 2>&1 &
e2e_track $!
kill -STOP "$first"
second_start "$home" stashwell://open
kill -CONT "$first"
e2e_check "a start the busy instance could not answer ends with a failure" test "$second_status" -ne 0
e2e_check "it never launched a second application" test "$(e2e_launches "$home")" = 1
e2e_check "it says why in the log" grep -q "already runs with this history" "$(e2e_log_of "$home")"
e2e_check "and on its terminal" grep -q "^stashwell: Stashwell already runs with this history" "$home/stashwell.out"
noticed() { grep -q "Stashwell is already running but doesn't answer" "$notices"; }
e2e_check "and in a desktop notification" e2e_wait_for 5 noticed

# A runtime folder that others may enter cannot be used to ask.
open_runtime="$e2e_work/open-runtime"
mkdir -m 755 "$open_runtime"
XDG_RUNTIME_DIR="$open_runtime" second_start "$home" --login-item
e2e_check "a start without a private runtime folder ends with a failure" test "$second_status" -ne 0
e2e_check "it never launched either" test "$(e2e_launches "$home")" = 1
e2e_check "the first instance keeps running" e2e_running "$first"

echo "$((9 - e2e_failures)) passed, $e2e_failures failed"
[ "$e2e_failures" = 0 ]
