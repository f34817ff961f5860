#!/usr/bin/env bash
# The start of Stashwell and, where it is installed, Debian's CopyQ, from
# the command to the program's icon in the tray, measured from outside.
# Each program runs on a private desktop of its own (Xvfb, a session bus,
# openbox, a home with a Downloads folder) whose XEmbed tray is TrayProbe:
# it starts the program and times its request to dock its icon ("tray");
# for Stashwell it also times the "[app] launched" line of its log
# ("launched": everything started, the panel prewarmed).
#
#   bench/app/start_bench.sh BUILD [TEXTS] [RUNS] [HISTORY-FILE]
#
# Stashwell's history is a copy of HISTORY-FILE (a generated benchmark
# history, with no history limits so that nothing is pruned), or else TEXTS
# texts copied through the clipboard; CopyQ is given TEXTS texts (default
# 10000; it cannot be filled to a million here) by its own command line.
# Each program is started once untimed and left until it is idle (one-time
# work of a first launch), then ended and started twice:
#   cold   after the whole page cache is dropped (written back, then
#          /proc/sys/vm/drop_caches), so that the program's executable, its
#          shared libraries (Qt's among them), fonts and home are read from
#          disk again; only pages that a running process maps stay (another
#          program's libraries). Where the page cache cannot be dropped (not
#          root, or /proc/sys read-only) the home's files and the executable
#          are still evicted, but the libraries stay cached, and the column
#          is headed "warm", not "cold".
#   warm   at once after the cold start ended
# RUNS (default 3) runs alternate the programs; the medians over the runs
# follow, and each run's line ends with the load average. With LOGS=DIR set,
# what Stashwell logged in each timed start until it was idle (its "[perf]"
# and "[app]" lines, the reload's time among them) is kept in DIR, a file a
# start.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)

# Drops the files' pages from the page cache, written back first.
evict() {
    python3 - "$@" <<'EOF'
import os, sys
for top in sys.argv[1:]:
    paths = [top] if os.path.isfile(top) else [os.path.join(d, f) for d, _, fs in os.walk(top) for f in fs]
    for path in paths:
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        try:
            os.fsync(fd)
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        except OSError:
            pass
        os.close(fd)
EOF
}

# Drops the whole page cache, written back first; fails where the machine
# does not allow it.
drop_page_cache() {
    sync && { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null
}

# Waits until the process has used no CPU time for two seconds (at most 600 s).
wait_idle() {
    local pid=$1 last=-1 now
    for _ in $(seq 1 300); do
        now=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 0
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 2
    done
}

measure_one() {  # measure_one PROGRAM BUILD TEXTS HISTORY-FILE
    local program=$1 build=$2 texts=$3 history=$4
    # shellcheck source=../../tests/e2e/desktop-session.sh
    source "$here/../../tests/e2e/desktop-session.sh"
    e2e_start_desktop >&2
    local home binary log="" pid figures=()
    home=$(e2e_new_home)
    mkdir -p "$home/Downloads"
    case $program in
        stashwell)
            e2e_program="$build/Stashwell/stashwell"
            binary=$e2e_program
            mkdir -p "$home/.config/Stashwell" "$home/.local/share/Stashwell"
            printf '{"hasSeenWelcome": true, "hasCompletedOnboarding": true, "retentionDays": 0, "maxItems": 0}\n' \
                >"$home/.config/Stashwell/preferences.json"
            keep_launch_offline "$home/.config/Stashwell/preferences.json"
            if [ -n "$history" ]; then
                cp "$history" "$home/.local/share/Stashwell/history.sqlite"
                sync "$home/.local/share/Stashwell/history.sqlite"
            fi
            log="$home/.local/state/Stashwell/diagnostics.log"
            ;;
        copyq)
            e2e_program=copyq
            binary=$(command -v copyq)
            ;;
    esac
    # The program as it starts from the session: its home, the private desktop.
    start() {
        env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME HOME="$home" \
            QT_QPA_PLATFORM=xcb "$build/bench/TrayProbe" ${log:+--line "$log" "[app] launched"} \
            "$e2e_program" $([ "$program" = stashwell ] && echo --login-item) 2>>"$home/probe.err"
    }
    # Ends the program and waits until it has gone (its parent, the probe,
    # has ended before it: a process that has ended but is not yet reaped
    # counts as gone).
    stop() {
        case $program in
            copyq) HOME=$home timeout 10 copyq exit >/dev/null 2>&1 || kill "$1" 2>/dev/null || true ;;
            stashwell) kill "$1" 2>/dev/null || true ;;
        esac
        for _ in $(seq 1 300); do
            [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || echo Z)" = Z ] && return 0
            sleep 0.1
        done
        kill -KILL "$1" 2>/dev/null || true
    }
    # The first start, untimed: filled, then left until idle.
    local first
    first=$(start)
    pid=$(awk '/^pid/ {print $2}' <<<"$first")
    e2e_track "$pid"
    case $program in
        stashwell)
            if [ -z "$history" ]; then "$build/bench/CopyBurst" "$texts" 100 1 >/dev/null; fi
            ;;
        copyq)
            HOME=$home copyq config maxitems "$texts" >/dev/null
            seq 1 "$texts" | sed 's/^/burst /' | tr '\n' '\0' | xargs -0 -n 500 env HOME="$home" copyq add
            ;;
    esac
    sleep 2
    wait_idle "$pid"
    case $program in
        stashwell) echo "items held: $(sqlite3 "file:$home/.local/share/Stashwell/history.sqlite?mode=ro" \
            'SELECT count(*) FROM item')" >&2 ;;
        copyq) echo "items held: $(HOME=$home copyq size)" >&2 ;;
    esac
    stop "$pid"
    local kind result logged widgets
    # Qt's widget library (Qt 6 or 5), found before the page cache is
    # dropped: ldd maps the program and its libraries, reading them in.
    widgets=$(ldd "$binary" | awk '/libQt[56]Widgets/ {print $3}')
    for kind in cold warm; do
        if [ "$kind" = cold ]; then
            evict "$home" "$binary"
            drop_page_cache || echo "$program: the page cache could not be dropped: a warm start" >&2
        fi
        # What of the executable and of Qt's widget library the page cache
        # holds as the start begins, checked from outside (fincore asks the
        # kernel without reading the files).
        echo "$program $kind start, in the page cache: $(fincore -n -o RES,FILE "$binary" $widgets 2>/dev/null |
            tr '\n' ' ')" >&2
        logged=$([ -n "$log" ] && stat -c %s "$log" 2>/dev/null || echo 0)
        result=$(start) || { echo "$program: the $kind start did not dock" >&2; cat "$home/probe.err" >&2; return 1; }
        pid=$(awk '/^pid/ {print $2}' <<<"$result")
        e2e_track "$pid"
        figures+=("$(awk '/^tray/ {print $2}' <<<"$result")" "$(awk '/^line/ {v = $2} END {print v == "" ? "-" : v}' <<<"$result")")
        sleep 2
        wait_idle "$pid"
        if [ -n "${LOGS:-}" ] && [ -n "$log" ]; then
            mkdir -p "$LOGS"
            tail -c +$((logged + 1)) "$log" | grep -E '\[(perf|app)\]' >"$LOGS/$program-$(basename "$build")-$(date +%H%M%S)-$kind.log" || true
        fi
        stop "$pid"
    done
    echo "${figures[*]}"
}

# The first start is cold only where the page cache can be dropped (asked
# once here, as the header is printed; each cold start drops it again).
first=cold
if [ "${1:-}" != --one ] && ! drop_page_cache; then
    first=warm
    echo "the page cache cannot be dropped here: the first start is warm too (only the home and the executable evicted)" >&2
fi
# shellcheck source=side_by_side.sh
source "$here/side_by_side.sh"
side_by_side 10000 \
    "$(printf '%-10s %4s %12s %14s %12s %14s  %s' program run "$first tray" "$first launched" "warm tray" "warm launched" load)" \
    '%-10s %4s %9s ms %11s ms %9s ms %11s ms  %s\n' '%-10s %4s %9s ms %11s ms %9s ms %11s ms\n' "$@"
