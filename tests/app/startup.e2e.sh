#!/usr/bin/env bash
# Starts the real program on a private desktop with an empty home, lets it
# launch completely, ends it as the session does, and checks that it
# created its history, logged its launch line and left nothing readable by
# others; and that the shipped program holds no hook for tests.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/desktop-session.sh
source "$here/../e2e/desktop-session.sh"
e2e_start_desktop

home=$(e2e_new_home)
log=$(e2e_log_of "$home")
launched=0
e2e_launch_and_end "$home" || launched=$?
status=0
wait "$e2e_pid" || status=$?
e2e_check "the program launches" test "$launched" = 0
e2e_check "and ends cleanly when the session asks" test "$status" = 0
e2e_check "the launch line is logged" grep -q '\[app\] launched version=' "$log"
e2e_check "the history is made" test -f "$home/.local/share/Stashwell/history.sqlite"
for p in "$home/.local/share/Stashwell" "$home/.local/state/Stashwell" "$log" \
         "$home/.config/Stashwell/preferences.json"; do
    e2e_check "$p is private" bash -c 'case $(stat -c %a "$1") in 700|600) ;; *) exit 1 ;; esac' _ "$p"
done
# Tests end the program from outside; it reads no variable that ends it.
e2e_check "no hook that quits after the start" bash -c '! grep -q STASHWELL_QUIT_AFTER_START "$1"' _ "$e2e_program"

echo "$((9 - e2e_failures)) passed, $e2e_failures failed"
[ "$e2e_failures" = 0 ]
