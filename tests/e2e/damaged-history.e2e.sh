#!/usr/bin/env bash
# A history file cut short on disk: the program says so in words, offers the
# repair, and when the user declines it ends with a failure status and
# leaves every byte of the file as it was. When the user takes the repair,
# every image file stays: the damaged file kept aside may name any of them.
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
e2e_launch_and_end "$home" --login-item || true
status=0
wait "$e2e_pid" || status=$?
e2e_check "a first start makes the history" test "$status" = 0 -a -s "$history"
# 3,000 items, every 150th an image whose file and thumbnail are in the
# image folder.
images="$home/.local/share/Stashwell/Images"
mkdir -p "$images"
for i in $(seq 150 150 3000); do
    printf 'image %s' "$i" >"$images/picture-$i.png"
    printf 'thumbnail %s' "$i" >"$images/picture-${i}_thumb.png"
done
image_files() { find "$images" -name 'picture-*' | wc -l; }
sqlite3 "$history" "PRAGMA journal_mode = DELETE;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
    INSERT INTO item (id, contentType, text, preview, imageFile, thumbFile, source, createdAt, lastUsedAt,
                      contentHash)
    SELECT 'id' || i, CASE WHEN i % 150 = 0 THEN 'image' ELSE 'text' END,
           CASE WHEN i % 150 = 0 THEN NULL ELSE 'stored text ' || i || printf('%.400c', 'x') END,
           'stored text ' || i,
           CASE WHEN i % 150 = 0 THEN 'picture-' || i || '.png' END,
           CASE WHEN i % 150 = 0 THEN 'picture-' || i || '_thumb.png' END, 'clipboard',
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
e2e_check "every image file is still there" test "$(image_files)" = 40

# The user takes the repair (the focus moves from Cancel, the default, to
# Repair History): the new history starts, and no image file goes, neither
# then nor at the next start, while the damaged file is kept aside.
e2e_launch "$home" --login-item
pid=$e2e_pid
e2e_check "the repair is offered again" e2e_wait_for "$e2e_deadline" offer
window=$(xdotool search --onlyvisible --name "history file is damaged" | head -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key Tab Return >/dev/null 2>&1 || true
repaired_window() { xdotool search --onlyvisible --name "started a new history" 2>/dev/null | head -1; }
repaired() { [ -n "$(repaired_window)" ]; }
e2e_check "the repair is told" e2e_wait_for "$e2e_deadline" repaired
xdotool windowactivate --sync "$(repaired_window)" >/dev/null 2>&1 || true
xdotool key Return >/dev/null 2>&1 || true
# (The first start, which made the history, launched once.)
launched() { [ "$(e2e_launches "$home")" -ge "$1" ]; }
e2e_check "the program launches on the new history" e2e_wait_for "$e2e_deadline" launched 2
e2e_check "the damaged file is kept aside as it was" test "$(md5sum <"$history.damaged")" = "$before"
sweeps() { grep -c "orphan sweep skipped: a damaged history kept aside" "$log" || true; }
swept() { [ "$(sweeps)" -ge "$1" ]; }
e2e_check "the sweep of image files leaves them, since the damaged file may name them" \
    e2e_wait_for "$e2e_deadline" swept 1
e2e_check "every image file is still there after the repair" test "$(image_files)" = 40
e2e_stop "$pid"
e2e_check "the program ends" e2e_wait_for "$e2e_deadline" e2e_exited "$pid"
carried=$(sqlite3 "file:$history?mode=ro" "SELECT count(*) FROM item" 2>/dev/null || echo 0)
e2e_check "the new history holds what could be read ($carried items)" test "$carried" -gt 1000

e2e_launch_and_end "$home" --login-item || true
status=0
wait "$e2e_pid" || status=$?
e2e_check "the next start launches" test "$status" = 0 -a "$(e2e_launches "$home")" = 3
e2e_check "its sweep leaves the image files too" swept 2
e2e_check "every image file is still there after the next start" test "$(image_files)" = 40

echo "$((19 - e2e_failures)) passed, $e2e_failures failed"
[ "$e2e_failures" = 0 ]
