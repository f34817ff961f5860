#!/usr/bin/env bash
# The palette measured from outside the process: starts the real program on
# a private Xvfb with openbox, with "Ctrl+Alt+P" as its palette shortcut and
# optionally a copy of a large history, then runs PanelXBench against it.
#   [KEY=LETTER] bench/app/panel_bench.sh BUILD [HISTORY-FILE] [ROUNDS]
# With PRUNE=1 in the environment the history keeps the default limits
# (30 days, 5,000 items), so a large history is pruned as the program starts
# and the shows are measured while that first prune runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "$1" && pwd)
history=${2:-}
rounds=${3:-20}
# shellcheck source=../../tests/e2e/desktop-session.sh
source tests/e2e/desktop-session.sh
e2e_program="$build/Stashwell/stashwell"
e2e_start_desktop
home=$(e2e_new_home)
mkdir -p "$home/.config/Stashwell" "$home/.local/share/Stashwell"
if [ "${PRUNE:-0}" = 1 ]; then
    printf '{"shortcut.openPaletteShortcut": "Ctrl+Alt+P"}\n' >"$home/.config/Stashwell/preferences.json"
else
    printf '{"shortcut.openPaletteShortcut": "Ctrl+Alt+P", "retentionDays": 0, "maxItems": 0}\n' \
        >"$home/.config/Stashwell/preferences.json"
fi
# Written to disk before the program starts, as a history of its own would be: a copy still in
# the page cache is written back by the first commit that flushes, and everything that flushes
# meanwhile waits for it.
if [ -n "$history" ]; then
    cp "$history" "$home/.local/share/Stashwell/history.sqlite"
    sync "$home/.local/share/Stashwell/history.sqlite"
fi
e2e_launch "$home" --login-item
log="$home/.local/state/Stashwell/diagnostics.log"
e2e_wait_for 600 grep -qs "\[app\] launched" "$log" || { echo "the program did not finish launching" >&2; exit 1; }
# The search field's rows and the result list's rectangle, so that the typed letter and
# the list with the rows the search gives are timed apart; KEY is the letter typed. By
# default "s": a common letter (in 91 % of the newest thousand items of the generated
# million-item history) that its second newest item lacks, so the list changes and is
# timed. Each of the ten newest holds an "e", so an "e" leaves the list as it was, with
# no figure. "q", in 31 items, is the rare letter.
"$build/bench/PanelXBench" --field 0:56 --list 0:56:330:444 --key "${KEY:-s}" p "$rounds"
grep -o "after show .*took=[0-9]*ms" "$log" | sed 's/.*took=/in-process show took /' | sort | uniq -c | sort -rn | head -5
