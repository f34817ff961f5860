#!/usr/bin/env bash
# The time from the key-down of a quick Ctrl+V to the real program's paste,
# on a private desktop (Xvfb, a session bus, openbox):
#
#   bench/app/key_latency.sh BUILD
#
# Starts BUILD/Stashwell/stashwell with a fresh home, waits for its key tap,
# then runs KeyGesturesBench's BM_ProgramQuickCtrlVToPaste, which types
# through XTest into a window of its own.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/e2e/desktop-session.sh
source "$here/../../tests/e2e/desktop-session.sh"
e2e_start_desktop
home=$(e2e_new_home)
mkdir -p "$home/.config/Stashwell"
echo '{"hasSeenWelcome": true, "hasCompletedOnboarding": true, "pasteTrigger": "holdCommandV"}' \
    >"$home/.config/Stashwell/preferences.json"
e2e_launch "$home" --login-item
installed() { grep -qs '\[keys\] event tap installed' "$home/.local/state/Stashwell/diagnostics.log"; }
e2e_wait_for "$e2e_deadline" installed || { echo "the key tap was not installed" >&2; exit 1; }
printf 'x' | xclip -selection clipboard >/dev/null 2>&1
STASHWELL_BENCH_PROGRAM_RUNS=1 "$build/bench/KeyGesturesBench" --benchmark_filter=Program "${@:2}"
