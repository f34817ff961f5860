#!/usr/bin/env bash
# The earlier product's history folder is taken over by the instance that
# runs, never by a second start that only hands its link over: that would
# move the open history away from under the running instance.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/desktop-session.sh
source "$here/../e2e/desktop-session.sh"
e2e_start_desktop

data_of() { echo "$1/.local/share"; }

# The instance that runs moves the earlier folder under the new name.
moved=$(e2e_new_home)
mkdir -p "$(data_of "$moved")/Marrowdeck"
echo earlier >"$(data_of "$moved")/Marrowdeck/marker"
e2e_launch "$moved" --login-item
e2e_check "a start with an earlier folder launches" e2e_wait_for 20 e2e_launched "$moved"
e2e_check "the earlier folder is now the history folder" test -f "$(data_of "$moved")/Stashwell/marker"
e2e_check "the earlier folder is gone" test ! -e "$(data_of "$moved")/Marrowdeck"
e2e_stop "$e2e_pid"

# A fresh, still empty history is running when an earlier folder turns up;
# a second start hands its link over and leaves both folders where they are.
home=$(e2e_new_home)
e2e_launch "$home" --login-item
first=$e2e_pid
e2e_check "the first start launches" e2e_wait_for 20 e2e_launched "$home"
mkdir -p "$(data_of "$home")/Marrowdeck"
echo late >"$(data_of "$home")/Marrowdeck/late"
folder_before=$(stat -c %i "$(data_of "$home")/Stashwell")
e2e_launch "$home" stashwell://open
second=$e2e_pid
e2e_check "the second start exits" e2e_wait_for 10 e2e_exited "$second"
e2e_check "the running history folder is the same folder" \
    test "$(stat -c %i "$(data_of "$home")/Stashwell")" = "$folder_before"
e2e_check "its database is still there" test -s "$(data_of "$home")/Stashwell/history.sqlite"
e2e_check "the earlier folder is left alone" test -f "$(data_of "$home")/Marrowdeck/late"
e2e_check "the first instance keeps running" e2e_running "$first"

echo "$((9 - e2e_failures)) passed, $e2e_failures failed"
[ "$e2e_failures" = 0 ]
