#!/usr/bin/env bash
# The time from Return in the palette to the pasted text in the window in
# front, with the real program on a private desktop (Xvfb, a session bus,
# openbox):
#
#   bench/app/paste_latency.sh BUILD [ROUNDS] [no-undo]
#
# The window in front is a Qt line edit of the tests' own (tests/e2e/keys)
# with its accessibility switched on, so every paste first has its field
# read for paste undo over AT-SPI (the session bus starts the accessibility
# bus on demand). Each round opens the palette through the program's own
# "stashwell://open" link, waits for it to hold the focus, presses Return
# through xdotool and times until the field holds one more copy of the text.
# With "no-undo" paste undo is off: no field is read.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-30}
undo=true
[ "${3:-}" = no-undo ] && undo=false
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/e2e/desktop-session.sh
source "$here/../../tests/e2e/desktop-session.sh"
e2e_start_desktop
home=$(e2e_new_home)
mkdir -p "$home/.config/Stashwell"
echo "{\"hasSeenWelcome\": true, \"hasCompletedOnboarding\": true, \"undoPaste\": $undo}" \
    >"$home/.config/Stashwell/preferences.json"
e2e_launch "$home" --login-item
stashwell=$e2e_pid
log="$home/.local/state/Stashwell/diagnostics.log"
launched() { grep -qs '\[app\] launched' "$log"; }
e2e_wait_for "$e2e_deadline" launched || { echo "the program did not start" >&2; exit 1; }
printf 'pasted' | xclip -selection clipboard >/dev/null 2>&1
sleep 1

received="$e2e_work/received.txt"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 STASHWELL_TEST_PASTE_TARGET="$received" "$build/tests/e2e_keys_tests" \
    --gtest_filter=PasteTarget.ShowsALineEditUntilEnded >"$e2e_work/target.out" 2>&1 &
e2e_track $!
target_window() { xdotool search --onlyvisible --name "Stashwell paste target" 2>/dev/null | head -1 || true; }
target_shown() { [ -n "$(target_window)" ]; }
e2e_wait_for "$e2e_deadline" target_shown || { echo "the target did not show" >&2; exit 1; }
sleep 1

STASHWELL="$e2e_program" STASHWELL_PID=$stashwell HOME="$home" ROUNDS=$rounds RECEIVED="$received" \
    TARGET="$(target_window)" python3 - <<'PYTHON'
import os, statistics, subprocess, time

received, rounds = os.environ["RECEIVED"], int(os.environ["ROUNDS"])
env = dict(os.environ)
for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"):
    env.pop(name, None)

def text():
    try:
        with open(received) as f:
            return f.read()
    except FileNotFoundError:
        return ""

def wait(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.001)
    return False

def palette_has_focus():
    focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()
    pids = subprocess.run(["xdotool", "getwindowpid", focus], capture_output=True, text=True).stdout.strip()
    return pids == os.environ["STASHWELL_PID"]

times = []
for _ in range(rounds):
    subprocess.run(["xdotool", "windowactivate", "--sync", os.environ["TARGET"]], capture_output=True)
    time.sleep(0.3)
    subprocess.run([os.environ["STASHWELL"], "stashwell://open"], env=env, capture_output=True)
    if not wait(palette_has_focus):
        raise SystemExit("the palette did not take the focus")
    time.sleep(0.2)
    before = text().count("pasted")
    start = time.monotonic()
    subprocess.run(["xdotool", "key", "Return"])
    if not wait(lambda: text().count("pasted") > before):
        raise SystemExit("the paste did not arrive")
    times.append((time.monotonic() - start) * 1000)
    time.sleep(0.3)
times.sort()
print(f"{rounds} pastes, Return to the text: median {statistics.median(times):.0f} ms, "
      f"p90 {times[int(len(times) * 0.9) - 1]:.0f} ms, max {times[-1]:.0f} ms")
PYTHON
grep 'no undo for this paste' "$log" | sed 's/.*\] //' | sort | uniq -c || true
