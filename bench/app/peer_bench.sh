#!/usr/bin/env bash
# Stashwell side by side with a peer, Debian's CopyQ where it is installed
# (it is skipped otherwise), measured from outside the processes. Each
# program runs on a private desktop of its own (Xvfb, a session bus,
# openbox, a home with a Downloads folder), gets the same texts ("burst 1",
# "burst 2", …; Stashwell through the clipboard from CopyBurst, CopyQ, which
# reads the clipboard far less often, by its own command line), and is
# measured the same way:
#
#   show       the command line that shows the history window
#              (`stashwell stashwell://open`, a second start that hands the
#              link over; `copyq show`) to the window's MapNotify and to its
#              first drawing (PanelXBench --show, median of its rounds)
#   letter     a character ("7", which narrows the list) typed into the
#              shown window (search field or filter) to the letter drawn in
#              the field: the letters alone, not the Backspaces after them
#   list       the same character to the list drawn with the rows the
#              filter gives (each program's field and list lie in parts of
#              its window given to PanelXBench --field and --list; a drawing
#              counts once the list shows what it settles on within a second
#              of the key, so a list only moved down by a filter field that
#              opens above it, or still showing the rows of before, is not
#              the figure)
#   bksp field, bksp list
#              the Backspace that takes the letter back, apart: to the
#              field drawn again (CopyQ closes its filter field) and to the
#              list drawn with every text again
#   idle       wake-ups a second while idle: voluntary context switches of
#              every thread of the program and its child processes over
#              IDLE_SECONDS (default 30)
#   memory     resident memory after six shows, of the program itself and
#              with its child processes (CopyQ reads the clipboard in one)
#
#   bench/app/peer_bench.sh BUILD [TEXTS] [RUNS] [HISTORY-FILE]
#
# TEXTS (default 500) texts are copied into each; RUNS (default 3) runs are
# made, and each figure's median over the runs is printed after the runs'
# own lines, with the load average at each run's end. HISTORY-FILE, when
# given, is copied in as Stashwell's history first (the generated benchmark
# histories; the peer cannot be filled to such sizes here), with no history
# limits so that nothing is pruned while measuring. With DETAILS=FILE set,
# PanelXBench's whole report of each run (the slowest keys among it) is
# added to FILE.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# How long the programs are watched while idle (IDLE_SECONDS, default 30).
idle_seconds=${IDLE_SECONDS:-30}
export IDLE_SECONDS=$idle_seconds

measure_one() {  # measure_one PROGRAM BUILD TEXTS HISTORY-FILE
    local program=$1 build=$2 texts=$3 history=$4
    # shellcheck source=../../tests/e2e/desktop-session.sh
    source "$here/../../tests/e2e/desktop-session.sh"
    e2e_start_desktop >&2
    local home show hide pid field list
    home=$(e2e_new_home)
    mkdir -p "$home/Downloads"
    case $program in
        stashwell)
            e2e_program="$build/Stashwell/stashwell"
            mkdir -p "$home/.config/Stashwell" "$home/.local/share/Stashwell"
            # A reminders folder with one list, connected, as well as Downloads.
            mkdir -p "$home/Reminders/Tasks"
            printf '{"hasSeenWelcome": true, "hasCompletedOnboarding": true, "retentionDays": 0, "maxItems": 0, %s}\n' \
                "\"reminders.folder\": \"$home/Reminders\"" >"$home/.config/Stashwell/preferences.json"
            # Written to disk before the program starts, as a history of its own would be: a copy still in
            # the page cache is written back by the first commit that flushes, and everything that flushes
            # meanwhile waits for it.
            if [ -n "$history" ]; then
                cp "$history" "$home/.local/share/Stashwell/history.sqlite"
                sync "$home/.local/share/Stashwell/history.sqlite"
            fi
            e2e_launch "$home" --login-item
            pid=$e2e_pid
            launched() { grep -qs '\[app\] launched' "$home/.local/state/Stashwell/diagnostics.log"; }
            e2e_wait_for 600 launched || { echo "stashwell did not finish launching" >&2; return 1; }
            show="$e2e_program stashwell://open"
            hide=""
            # The header with the search field, above the result list (the
            # column on the left, above the footer; the detail pane beside
            # it follows the selection later).
            field=0:56
            list=0:56:330:444
            ;;
        copyq)
            e2e_program=copyq
            e2e_launch "$home"
            pid=$e2e_pid
            peer() { HOME=$home copyq "$@" >/dev/null 2>&1; }
            e2e_wait_for 60 peer size || { echo "copyq did not start" >&2; return 1; }
            peer config maxitems 10000
            peer hide
            show="env HOME=$home copyq show"
            hide="env HOME=$home copyq hide"
            # The filter field that the first letter opens above the list
            # (and that closes again once it is empty), and the list below
            # it with its scroll bar (the tool bar beside it left out).
            field=22:48
            list=0:48:605:10000
            ;;
    esac
    # The same texts in both ("burst 1", "burst 2", …): Stashwell reads them
    # from the clipboard, where one X client changes them 100 times a second
    # and answers every read; CopyQ, which reads the clipboard far less
    # often, is given them by its own command line.
    case $program in
        stashwell) "$build/bench/CopyBurst" "$texts" 100 1 >/dev/null ;;
        copyq) seq 1 "$texts" | sed 's/^/burst /' | tr '\n' '\0' | xargs -0 -n 500 env HOME="$home" copyq add ;;
    esac
    sleep 2
    case $program in
        stashwell) echo "items held: $(sqlite3 "file:$home/.local/share/Stashwell/history.sqlite?mode=ro" \
            'SELECT count(*) FROM item')" >&2 ;;
        copyq) echo "items held: $(HOME=$home copyq size)" >&2 ;;
    esac
    # Six shows, then the memory of the program and of its children.
    "$build/bench/PanelXBench" --show "$show" ${hide:+--hide "$hide"} 5 >/dev/null
    sleep 1
    local tree rss own
    tree=$(process_tree "$pid")
    own=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    rss=$(for p in $tree; do awk '/^VmRSS:/ {print $2}' "/proc/$p/status" 2>/dev/null; done | awk '{s += $1} END {print s}')
    local before after
    before=$(switches "$tree")
    sleep "$idle_seconds"
    after=$(switches "$tree")
    local figures
    # "7" narrows the list to the texts that hold it.
    figures=$("$build/bench/PanelXBench" --field "$field" --list "$list" --key 7 --show "$show" ${hide:+--hide "$hide"} 15)
    echo "$figures" >&2
    # The median or p90 of one of PanelXBench's lines.
    # "-" where the line has no samples, so the columns stay in place.
    figure() {
        awk -v what="$2" "/$1/"' { for (i = 1; i < NF; i++) if ($i == what) { print $(i + 1); found = 1 } }
            END { if (!found) print "-" }' <<<"$figures"
    }
    printf '%s %s %s %s %s %s %s %s %s %.2f %.0f %.0f\n' "$(figure "to MapNotify" median)" \
        "$(figure "to drawn pixels" median)" \
        "$(figure "letter to the letter drawn" median)" "$(figure "letter to the letter drawn" p90)" \
        "$(figure "letter to the filtered list drawn" median)" "$(figure "letter to the filtered list drawn" p90)" \
        "$(figure "Backspace to the field drawn" median)" "$(figure "Backspace to the whole list drawn" median)" \
        "$(figure "to MapNotify" p90)" \
        "$(join <(echo "$before") <(echo "$after") -a 2 -e 0 -o 1.2,2.2 | awk '{s += $2 - $1} END {print s / '"$idle_seconds"'}')" \
        "$((own / 1024))" "$((rss / 1024))"
}

# The pid and its descendants.
process_tree() {
    local pid=$1 child
    echo "$pid"
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do process_tree "$child"; done
}

# "thread count" lines, sorted by thread, of the voluntary context switches
# of every thread of the processes. Threads are matched between two samples,
# so a thread that ends meanwhile takes its count with it.
switches() {
    local p status
    for p in $1; do
        for status in /proc/"$p"/task/*/status; do
            awk -v task="$(basename "$(dirname "$status")")" '/^voluntary_ctxt_switches:/ {print task, $2}' \
                "$status" 2>/dev/null || true
        done
    done | sort
}

# shellcheck source=side_by_side.sh
source "$here/side_by_side.sh"
ONE_ERRORS=${DETAILS:-/dev/null} side_by_side 500 \
    "$(printf '%-10s %4s %13s %13s %9s %11s %9s %9s %11s %10s %11s %8s %7s %9s  %s' program run "show→mapped" \
        "show→drawn" letter "letter p90" list "list p90" "bksp field" "bksp list" "show p90" "idle /s" "RSS MB" \
        "+children" "load")" \
    '%-10s %4s %10s ms %10s ms %6s ms %8s ms %6s ms %6s ms %8s ms %7s ms %8s ms %8s %7s %9s  %s\n' \
    '%-10s %4s %10.2f ms %10.2f ms %6.2f ms %8.2f ms %6.2f ms %6.2f ms %8.2f ms %7.2f ms %8.2f ms %8.2f %7.0f %9.0f\n' "$@"
