#!/usr/bin/env bash
# The real program's tray icon on a desktop with an XEmbed tray (trayer):
# the icon docks, a click opens the status menu, choosing "Pause Capture"
# stores the setting and keeps the icon docked, a second launch without a
# link brings up the palette, and "Quit Stashwell" ends the program cleanly.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop-session.sh
source "$here/desktop-session.sh"
e2e_start_desktop

HOME="$e2e_work" trayer --edge top --align right --widthtype pixel --width 40 --height 32 --SetDockType true \
    --transparent false >"$e2e_work/trayer.log" 2>&1 &
tray=$!
e2e_track "$tray"
tray_shows() { xdotool search --onlyvisible --pid "$tray" >/dev/null 2>&1; }
# A map request that reaches openbox while it is still starting up can be
# dropped, leaving the panel unmapped for good: ask again until the deadline.
deadline=$((SECONDS + e2e_deadline))
until e2e_wait_for 5 tray_shows || [ "$SECONDS" -ge "$deadline" ]; do
    for window in $(xdotool search --pid "$tray" --classname '^panel$' 2>/dev/null); do xdotool windowmap "$window" 2>/dev/null || true; done
done
tray_shows || { echo "trayer did not start" >&2; cat "$e2e_work/trayer.log" >&2; exit 1; }

home=$(e2e_new_home)
e2e_launch "$home" --login-item
program=$e2e_pid

parent_of() { xwininfo -children -id "$1" 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p'; }
# A docked icon is a window of ours inside one of trayer's windows.
docked() {
    local window=$1 parent
    for _ in 1 2 3 4; do
        parent=$(parent_of "$window")
        [ -n "$parent" ] && [ "$parent" != 0x0 ] || return 1
        xprop -id "$parent" _NET_WM_PID 2>/dev/null | grep -q "= $tray\$" && return 0
        window=$parent
    done
    return 1
}
override_redirect() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
# Echoes the program's viewable windows of one kind: icon, menu (a popup,
# which bypasses the window manager) or palette (everything else).
windows_of_kind() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
        if docked "$window"; then
            [ "$1" = icon ] && echo "$window"
        elif override_redirect "$window"; then
            [ "$1" = menu ] && echo "$window"
        else
            [ "$1" = palette ] && echo "$window"
        fi
    done
    return 0
}
shows() { [ -n "$(windows_of_kind "$1")" ]; }
hidden() { ! shows "$1"; }
# Qt grabs the keyboard for a popup before it paints it, so a menu with
# text drawn on it takes the keys sent next.
painted() { [ "$(import -silent -window "$1" -format '%k' info: 2>/dev/null || echo 0)" -gt 4 ]; }
menu_ready() { local menu; menu=$(windows_of_kind menu | head -1); [ -n "$menu" ] && painted "$menu"; }

# A click that reaches the icon before it has taken its place in the tray
# opens nothing: click again (until the deadline) while no menu shows.
open_menu() {
    local icon deadline=$((SECONDS + e2e_deadline))
    while [ "$SECONDS" -lt "$deadline" ]; do
        icon=$(windows_of_kind icon | head -1)
        if [ -n "$icon" ]; then
            xdotool mousemove --window "$icon" 8 8 click 1
            e2e_wait_for 5 shows menu && { e2e_wait_for "$e2e_deadline" menu_ready; return; }
        else
            sleep 0.1
        fi
    done
    return 1
}

preferences_of() { echo "$1/.config/Stashwell/preferences.json"; }
capture_paused() {
    python3 - "$(preferences_of "$home")" <<'PY'
import json, sys
try:
    with open(sys.argv[1]) as f:
        sys.exit(0 if json.load(f).get("captureEnabled") is False else 1)
except (OSError, ValueError):
    sys.exit(1)
PY
}

e2e_check "the tray icon docks in the tray" e2e_wait_for "$e2e_deadline" shows icon
e2e_check "no palette shows after a login-item launch" hidden palette
e2e_check "a click on the icon opens the status menu" open_menu

# The menu opens with nothing selected: the first Down selects "Open
# Stashwell", the second skips the separator to "Pause Capture".
xdotool key Down Down Return
e2e_check "the menu closes after a choice" e2e_wait_for "$e2e_deadline" hidden menu
e2e_check "Pause Capture turns capture off" e2e_wait_for "$e2e_deadline" capture_paused
e2e_check "the icon stays docked after the menu is rebuilt" e2e_wait_for "$e2e_deadline" shows icon
e2e_check "choosing from the menu shows no palette" hidden palette

# Launching again without a link asks the running instance to reopen.
e2e_launch "$home"
again=$e2e_pid
e2e_check "the second launch exits" e2e_wait_for "$e2e_deadline" e2e_exited "$again"
e2e_check "the second launch exits successfully" wait "$again"
e2e_check "reopening shows the palette" e2e_wait_for "$e2e_deadline" shows palette

e2e_check "the status menu opens again" open_menu
# Up from nothing selected wraps to the last item.
xdotool key Up Return
e2e_check "Quit Stashwell ends the program" e2e_wait_for "$e2e_deadline" e2e_exited "$program"
e2e_check "the program exits successfully" wait "$program"

[ "$e2e_failures" -eq 0 ]
