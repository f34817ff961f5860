#!/usr/bin/env bash
# The real program on a private desktop: first launch creates the history
# database and writes the launch line, a second launch hands its link to the
# running instance and exits, and a database that cannot be opened (another
# program's) gives the alert and ends the program without touching the file.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop-session.sh
source "$here/desktop-session.sh"
e2e_start_desktop

database_of() { echo "$1/.local/share/Stashwell/history.sqlite"; }

has_schema() {
    python3 - "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
names = {row[0] for row in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
sys.exit(0 if {"item", "folder", "saved_item", "item_fts"} <= names else 1)
PY
}
has_launch_line() { grep -Eqs '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[^ ]+ \[app\] launched version=[^ ]+ accessibility=(true|false) trigger=[A-Za-z]+ doubleCommand=(true|false) loginItem=true statusItem=(true|false)$' "$1"; }
visible_window_of() { xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1; }
alert_window() { xdotool search --onlyvisible --name "couldn't open its history database" 2>/dev/null | head -1; }
alert_shown() { [ -n "$(alert_window)" ]; }

# First launch, as a login item so that no palette shows by itself.
home=$(e2e_new_home)
e2e_launch "$home" --login-item
first=$e2e_pid
e2e_check "the history database appears" e2e_wait_for 20 test -s "$(database_of "$home")"
e2e_check "the database has its tables" e2e_wait_for 10 has_schema "$(database_of "$home")"
e2e_check "the launch line is in the diagnostic log" e2e_wait_for 20 has_launch_line "$(e2e_log_of "$home")"
e2e_check "no palette shows after a login-item launch" bash -c "sleep 1; ! xdotool search --onlyvisible --pid $first >/dev/null 2>&1"
# The text recognizer's libraries load with the first image, not at start.
e2e_check "the text recognizer is not loaded at launch" bash -c "! grep -q libtesseract /proc/$first/maps"

# Second launch with a link: handed over, and the second process ends.
e2e_launch "$home" stashwell://settings
second=$e2e_pid
e2e_check "the second launch exits" e2e_wait_for 10 e2e_exited "$second"
e2e_check "the second launch exits successfully" wait "$second"
e2e_check "the running instance shows the palette for the link" e2e_wait_for 10 visible_window_of "$first"
e2e_check "the first instance keeps running" e2e_running "$first"
e2e_check "only one instance launched" test "$(e2e_launches "$home")" = 1

e2e_stop "$first"
e2e_check "the program ends on SIGTERM" e2e_wait_for 10 e2e_exited "$first"

# Two launches at the same moment: one runs, the other hands over and ends.
twins=$(e2e_new_home)
e2e_launch "$twins" --login-item
one=$e2e_pid
e2e_launch "$twins" --login-item
other=$e2e_pid
one_left() { e2e_exited "$one" || e2e_exited "$other"; }
e2e_check "one of two simultaneous launches ends" e2e_wait_for 20 one_left
one_running() { ! e2e_exited "$one" || ! e2e_exited "$other"; }
sleep 1
e2e_check "the other keeps running" one_running
e2e_check "a single launch line for both" e2e_wait_for 10 has_launch_line "$(e2e_log_of "$twins")"
e2e_check "only one of them opened the history" test "$(e2e_launches "$twins")" = 1
e2e_stop "$one"
e2e_stop "$other"

# A database file that is another program's. (A history file that is damaged
# is offered a repair instead: tests/e2e/damaged-history.e2e.sh.)
broken=$(e2e_new_home)
mkdir -p "$(dirname "$(database_of "$broken")")"
sqlite3 "$(database_of "$broken")" "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('$(head -c 64 /dev/urandom | base64 -w0)');"
before=$(sha256sum "$(database_of "$broken")" | cut -d' ' -f1)
e2e_launch "$broken"
third=$e2e_pid
e2e_check "the alert about the database shows" e2e_wait_for 20 alert_shown
if alert_shown; then
    # Dismiss it the way a user would: focus it, press Return.
    xdotool windowactivate --sync "$(alert_window)" >/dev/null 2>&1 || true
    xdotool key Return >/dev/null 2>&1 || true
fi
e2e_check "the program ends after the alert" e2e_wait_for 10 e2e_exited "$third"
after=$(sha256sum "$(database_of "$broken")" | cut -d' ' -f1)
e2e_check "the database file is untouched" test "$before" = "$after"
e2e_check "no launch line after a failed open" bash -c "! grep -q 'launched version=' '$(e2e_log_of "$broken")' 2>/dev/null"

[ "$e2e_failures" -eq 0 ]
