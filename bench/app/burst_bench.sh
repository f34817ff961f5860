#!/usr/bin/env bash
# A burst of copies from another program, measured from outside the process:
# starts the real program on a private Xvfb with openbox (its palette
# shortcut set to Ctrl+Alt+P, no history limits), makes COPIES copies at
# RATE a second with CopyBurst (one X client that owns the clipboard and
# changes its text each time, answering every read), and 3 s into the burst
# shows the palette SHOWS times with PanelXBench. Then it waits for the
# history to settle and counts the copies that reached it. With RATE "xclip"
# the copies are made as before, each by its own xclip process, as fast as
# xclip starts.
#   bench/app/burst_bench.sh BUILD [COPIES] [SHOWS] [RATE]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "$1" && pwd)
copies=${2:-2000}
shows=${3:-5}
rate=${4:-200}
# shellcheck source=../../tests/e2e/desktop-session.sh
source tests/e2e/desktop-session.sh
e2e_program="$build/Stashwell/stashwell"
e2e_start_desktop
home=$(e2e_new_home)
mkdir -p "$home/.config/Stashwell"
printf '{"shortcut.openPaletteShortcut": "Ctrl+Alt+P", "retentionDays": 0, "maxItems": 0}\n' >"$home/.config/Stashwell/preferences.json"
e2e_launch "$home" --login-item
log="$home/.local/state/Stashwell/diagnostics.log"
e2e_wait_for 120 grep -q "\[app\] launched" "$log" || { echo "the program did not finish launching" >&2; exit 1; }
db="$home/.local/share/Stashwell/history.sqlite"
recorded() { sqlite3 "file:$db?mode=ro" "SELECT count(*) FROM item WHERE text LIKE 'burst %'" 2>/dev/null || echo 0; }
now() { date +%s.%N; }

start=$(now)
if [ "$rate" = xclip ]; then
    ( for i in $(seq 1 "$copies"); do printf 'burst %d' "$i" | xclip -selection clipboard -i; done ) &
else
    "$build/bench/CopyBurst" "$copies" "$rate" 1 "$e2e_work/handed.txt" >"$e2e_work/burst.txt" &
fi
copier=$!
sleep 3
"$build/bench/PanelXBench" p "$shows" >"$e2e_work/shows.txt" 2>&1 || true
wait "$copier"
copied=$(now)
# CopyBurst goes on answering for a second after its last copy.
[ "$rate" = xclip ] || copied=$(echo "$copied - 1" | bc)
# The history has settled once its count stays the same for a second.
last=-1
settled=$copied
while true; do
    count=$(recorded)
    if [ "$count" = "$last" ]; then break; fi
    last=$count
    settled=$(now)
    sleep 1
done
[ -s "$e2e_work/burst.txt" ] && sed 's/^/CopyBurst: /' "$e2e_work/burst.txt"
echo "copies made:        $copies in $(echo "$copied - $start" | bc) s ($(echo "$copies / ($copied - $start)" | bc) a second)"
echo "copies recorded:    $last, the last $(echo "$settled - $copied" | bc) s after the burst (at most 1 s late)"
echo "recorded a second:  $(echo "$last / ($settled - $start)" | bc)"
if [ -f "$e2e_work/handed.txt" ]; then
    # Texts the program was given but did not keep: each one a lost copy.
    sqlite3 "file:$db?mode=ro" "SELECT text FROM item WHERE text LIKE 'burst %'" | sort >"$e2e_work/kept.txt"
    sort "$e2e_work/handed.txt" | comm -23 - "$e2e_work/kept.txt" >"$e2e_work/lost.txt"
    echo "texts handed out but not in the history: $(wc -l <"$e2e_work/lost.txt") $(head -5 "$e2e_work/lost.txt" | paste -sd, -)"
fi
echo "palette shown during the burst (PanelXBench p $shows, the first show not counted):"
sed 's/^/    /' "$e2e_work/shows.txt"
ps -o rss= -p "$e2e_pid" | awk '{printf "resident memory after the burst: %d MB\n", $1 / 1024}'
