#!/usr/bin/env bash
# Asked for its usage or its version, the program prints it and ends at
# once with success, as programs on this desktop do: without a display,
# without making its folders, and without telling a running copy anything.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/desktop-session.sh
source "$here/../e2e/desktop-session.sh"

# Runs the program with no display at all and a fresh HOME; leaves what it
# printed in $out and its exit status in $status.
ask() {
    local home=$1; shift
    status=0
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
        -u XDG_STATE_HOME -u XDG_CACHE_HOME HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
        timeout 20 "$e2e_program" "$@" 2>"$home/stderr") || status=$?
}
nothing_made() { [ -z "$(ls -A "$1")" ]; }

for option in --help -h; do
    home=$(e2e_new_home)
    ask "$home" "$option"
    e2e_check "$option ends with success" test "$status" = 0
    e2e_check "$option prints the usage" grep -q '^Usage: stashwell ' <<<"$out"
    e2e_check "$option names every option" \
        bash -c 'for o in --login-item --help --version stashwell://settings; do
                     grep -q -- "$o" <<<"$1" || exit 1; done' _ "$out"
    e2e_check "$option keeps the program's own restart to itself" \
        bash -c '! grep -q -- --repair-history <<<"$1"' _ "$out"
    e2e_check "$option says nothing on the error output" test ! -s "$home/stderr"
    rm -f "$home/stderr"
    e2e_check "$option makes no folder" nothing_made "$home"
done

home=$(e2e_new_home)
ask "$home" --version
e2e_check "--version ends with success" test "$status" = 0
e2e_check "--version prints the version" grep -Eq '^stashwell [0-9][0-9.]* \(build [0-9]+\)$' <<<"$out"
rm -f "$home/stderr"
e2e_check "--version makes no folder" nothing_made "$home"

# A copy that runs is left alone: no palette shows for --help or --version,
# while a plain second start shows it.
e2e_start_desktop
home=$(e2e_new_home)
e2e_launch "$home" --login-item
first=$e2e_pid
e2e_check "a copy launches" e2e_wait_for "$e2e_deadline" e2e_launched "$home"
shows() { local n; n=$(grep -c 'show frame=' "$(e2e_log_of "$home")" 2>/dev/null) || true; echo "${n:-0}"; }
e2e_check "it shows no palette at login" test "$(shows)" = 0
for option in --help --version; do
    e2e_launch "$home" "$option"
    e2e_check "$option beside the running copy ends" e2e_wait_for "$e2e_deadline" e2e_exited "$e2e_pid"
done
sleep 1
e2e_check "the running copy showed nothing" test "$(shows)" = 0
e2e_launch "$home"
e2e_check "a plain second start ends" e2e_wait_for "$e2e_deadline" e2e_exited "$e2e_pid"
shown() { [ "$(shows)" -ge 1 ]; }
e2e_check "and shows the running copy's palette" e2e_wait_for "$e2e_deadline" shown
e2e_check "the running copy keeps running" e2e_running "$first"

echo "$((23 - e2e_failures)) passed, $e2e_failures failed"
[ "$e2e_failures" = 0 ]
