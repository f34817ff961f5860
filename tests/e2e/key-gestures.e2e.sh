#!/usr/bin/env bash
# The key gestures of the real program on a private desktop, with a window
# of our own in front (a line edit that writes what it holds to a file) and
# the user's keys sent by xdotool:
# - a quick Ctrl+V pastes the clipboard into the window exactly once;
# - Ctrl+V held past the threshold opens the palette and pastes nothing;
# - a double tap of Ctrl opens the palette (xdotool releases each modifier
#   twice: the repeated release must not spoil the tap);
# - our own synthetic Ctrl+V triggers no gesture: every quick Ctrl+V
#   arrives exactly once, also when the user lets go of Ctrl first and our
#   paste presses Ctrl itself;
# - in a terminal (a window of our own with a terminal's class and keys)
#   Ctrl+V is the terminal's own control character and reaches it as it
#   is, quick or held, and the gesture sits on Ctrl+Shift+V: a quick one
#   pastes once, a held one opens the palette.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop-session.sh
source "$here/desktop-session.sh"

e2e_start_desktop
home=$(e2e_new_home)
mkdir -p "$home/.config/Stashwell"
echo '{"hasSeenWelcome": true, "hasCompletedOnboarding": true, "pasteTrigger": "holdCommandV", "doubleCommandEnabled": true}' \
    >"$home/.config/Stashwell/preferences.json"
log=$(e2e_log_of "$home")
db="$home/.local/share/Stashwell/history.sqlite"

e2e_launch "$home" --login-item
stashwell=$e2e_pid
installed() { grep -qs '\[keys\] event tap installed mode=holdCommandV doubleCommand=true' "$log"; }
e2e_wait_for "$e2e_deadline" installed || { echo "FAIL: the key tap was not installed"; cat "$home/stashwell.out" "$log"; exit 1; }

text="pasted once"
printf '%s' "$text" | xclip -selection clipboard >/dev/null 2>&1
recorded() { [ "$(sqlite3 "$db" "PRAGMA busy_timeout=5000; SELECT count(*) FROM item WHERE text = '$text';" 2>/dev/null | tail -n 1)" = 1 ]; }
e2e_wait_for "$e2e_deadline" recorded || true

received="$e2e_work/received.txt"
STASHWELL_TEST_PASTE_TARGET="$received" "$build/tests/e2e_keys_tests" \
    --gtest_filter=PasteTarget.ShowsALineEditUntilEnded >"$e2e_work/target.out" 2>&1 &
e2e_track $!
target_window() { xdotool search --onlyvisible --name "Stashwell paste target" 2>/dev/null | head -1 || true; }
target_shown() { [ -n "$(target_window)" ]; }
e2e_wait_for "$e2e_deadline" target_shown || true
window=$(target_window)
[ -n "$window" ] || { echo "FAIL: the target window did not show"; cat "$e2e_work/target.out"; exit 1; }
focus_target() { xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true; xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true; }
focus_target
holds() { [ "$(cat "$received" 2>/dev/null)" = "$1" ]; }
palette_shown() { xdotool search --onlyvisible --pid "$stashwell" >/dev/null 2>&1; }
palette_hidden() { ! palette_shown; }

# A quick Ctrl+V: down and up well within the hold threshold.
xdotool keydown ctrl keydown v
sleep 0.1
xdotool keyup v keyup ctrl
e2e_check "a quick Ctrl+V pastes the clipboard" e2e_wait_for 20 holds "$text"
sleep 1
e2e_check "... exactly once" holds "$text"
e2e_check "... and opens no palette" palette_hidden

# Ctrl+V held past the threshold.
xdotool keydown ctrl keydown v
sleep 0.8
xdotool keyup v keyup ctrl
e2e_check "a held Ctrl+V opens the palette" e2e_wait_for 20 palette_shown
sleep 1
e2e_check "... and pastes nothing" holds "$text"
xdotool key Escape
e2e_wait_for 20 palette_hidden || xdotool key ctrl ctrl
e2e_wait_for 20 palette_hidden || true

# A double tap of Ctrl.
focus_target
sleep 0.5
xdotool keydown ctrl keyup ctrl
sleep 0.1
xdotool keydown ctrl keyup ctrl
e2e_check "a double tap of Ctrl opens the palette" e2e_wait_for 20 palette_shown
e2e_check "... once" test "$(grep -c '\[keys\] double Ctrl detected' "$log")" = 1

xdotool key Escape
e2e_wait_for 20 palette_hidden || true

# A quick Ctrl+V with Ctrl let go before V: our paste then presses its own
# Ctrl as well. Had the tap taken our own keys for the user's, the paste
# would be held back again and again (or open the palette) instead of
# arriving once.
focus_target
xdotool keydown ctrl keydown v
sleep 0.1
xdotool keyup ctrl keyup v
e2e_check "Ctrl+V let go Ctrl first pastes again" e2e_wait_for 20 holds "$text$text"
sleep 1
e2e_check "... exactly once: our own keys pass the tap" holds "$text$text"
e2e_check "... and open no palette" palette_hidden
e2e_check "no gesture lost track of a key" bash -c "! grep -q 'missed a Ctrl+V key-up\|key-up never arrived' '$log'"
e2e_check "the palette opened only for the user's gestures" test "$(grep -c '\[keys\] double Ctrl detected' "$log")" = 1

# A terminal in front.
xdotool key Escape
e2e_wait_for 20 palette_hidden || true
terminal_received="$e2e_work/terminal.txt"
STASHWELL_TEST_TERMINAL=1 STASHWELL_TEST_PASTE_TARGET="$terminal_received" "$build/tests/e2e_keys_tests" \
    --gtest_filter=PasteTarget.ShowsALineEditUntilEnded >"$e2e_work/terminal.out" 2>&1 &
e2e_track $!
terminal_window() { xdotool search --onlyvisible --name "Stashwell terminal target" 2>/dev/null | head -1 || true; }
terminal_shown() { [ -n "$(terminal_window)" ]; }
e2e_wait_for "$e2e_deadline" terminal_shown || true
terminal=$(terminal_window)
[ -n "$terminal" ] || { echo "FAIL: the terminal window did not show"; cat "$e2e_work/terminal.out"; exit 1; }
xdotool windowactivate --sync "$terminal" >/dev/null 2>&1 || true
xdotool windowfocus --sync "$terminal" >/dev/null 2>&1 || true
sleep 0.5
terminal_holds() { [ "$(cat "$terminal_received" 2>/dev/null)" = "$1" ]; }

xdotool keydown ctrl keydown v
sleep 0.1
xdotool keyup v keyup ctrl
e2e_check "in a terminal a quick Ctrl+V reaches it as Ctrl+V" e2e_wait_for 20 terminal_holds "^V"
sleep 1
e2e_check "... once, and pastes nothing" terminal_holds "^V"
xdotool keydown ctrl keydown v
sleep 0.8
xdotool keyup v keyup ctrl
sleep 1
e2e_check "... held, it opens no palette" palette_hidden
typed=$(cat "$terminal_received")
case "$typed" in *"$text"*) e2e_check "... and pastes nothing" false ;; esac

xdotool keydown ctrl keydown shift keydown v
sleep 0.1
xdotool keyup v keyup shift keyup ctrl
e2e_check "in a terminal a quick Ctrl+Shift+V pastes the clipboard" e2e_wait_for 20 terminal_holds "$typed$text"
sleep 1
e2e_check "... exactly once" terminal_holds "$typed$text"
e2e_check "... and opens no palette" palette_hidden
xdotool keydown ctrl keydown shift keydown v
sleep 0.8
xdotool keyup v keyup shift keyup ctrl
e2e_check "in a terminal a held Ctrl+Shift+V opens the palette" e2e_wait_for 20 palette_shown
sleep 1
e2e_check "... and pastes nothing" terminal_holds "$typed$text"

if [ "$e2e_failures" -ne 0 ]; then cat "$home/stashwell.out"; grep '\[keys\]\|\[panel\]' "$log" || true; fi
[ "$e2e_failures" -eq 0 ]
