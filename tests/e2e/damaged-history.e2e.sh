#!/usr/bin/env bash
# A history file cut short on disk: the program says so in words, offers the
# repair, and when the user declines it ends with a failure status and
# leaves every byte of the file as it was.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/desktop-session.sh
source "$here/../e2e/desktop-session.sh"
e2e_start_desktop

home=$(e2e_new_home)
history="$home/.local/share/Stashwell/history.sqlite"
log=$(e2e_log_of "$home")
STASHWELL_QUIT_AFTER_START=1 e2e_launch "$home" --login-item
status=0
wait "$e2e_pid" || status=$?
e2e_check "a first start makes the history" test "$status" = 0 -a -s "$history"
sqlite3 "$history" "PRAGMA journal_mode = DELETE;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
    INSERT INTO item (id, contentType, text, preview, source, createdAt, lastUsedAt, contentHash)
    SELECT 'id' || i, 'text', 'stored text ' || i || printf('%.400c', 'x'), 'stored text ' || i, 'clipboard',
           '2026-12-01 10:00:00.000', '2026-12-01 10:00:00.000', 't:' || i FROM n;" >/dev/null
truncate -s "$(($(stat -c %s "$history") / 2))" "$history"
before=$(md5sum <"$history")

e2e_launch "$home" --login-item
pid=$e2e_pid
offer() { xdotool search --onlyvisible --name "history file is damaged" 2>/dev/null | head -1 | grep -q .; }
e2e_check "the damage is said in words, with the repair offered" e2e_wait_for "$e2e_deadline" offer
window=$(xdotool search --onlyvisible --name "history file is damaged" | head -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key Escape >/dev/null 2>&1 || true
e2e_check "declining ends the program" e2e_wait_for "$e2e_deadline" e2e_exited "$pid"
status=0
wait "$pid" || status=$?
e2e_check "a launch that failed ends with a failure status" test "$status" -ne 0
e2e_check "the file is left exactly as it was" test "$(md5sum <"$history")" = "$before"
e2e_check "nothing was set aside" test ! -e "$history.damaged"
e2e_check "the log says what happened" grep -q "the history file is damaged" "$log"

echo "$((7 - e2e_failures)) passed, $e2e_failures failed"
[ "$e2e_failures" = 0 ]
