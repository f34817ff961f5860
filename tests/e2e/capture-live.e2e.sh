#!/usr/bin/env bash
# The real program on a private desktop: copies made by another program
# (xclip) become history rows, a repeated copy bumps its row, concealed
# passwords, copied files and blank text stay out, a PNG on the clipboard
# becomes an image item with its file and thumbnail, and a PNG written into
# the screenshot folder is imported with its recognised text searchable.
set -euo pipefail
build=$(cd "$1" && pwd)
e2e_program="$build/Stashwell/stashwell"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop-session.sh
source "$here/desktop-session.sh"

e2e_start_desktop
home=$(e2e_new_home)
mkdir -p "$home/.config/Stashwell" "$home/Pictures/Screenshots"
echo '{"screenshotImportEnabled": true, "hasSeenWelcome": true, "hasCompletedOnboarding": true}' \
    >"$home/.config/Stashwell/preferences.json"
db="$home/.local/share/Stashwell/history.sqlite"
images="$home/.local/share/Stashwell/Images"

e2e_launch "$home"
# The launch line is written once the clipboard is watched: a copy made
# before then would be what the program finds already on the clipboard.
e2e_wait_for "$e2e_deadline" e2e_launched "$home" || { echo "FAIL: it did not launch"; cat "$home/stashwell.out"; exit 1; }

query() { sqlite3 -batch -noheader "$db" "PRAGMA busy_timeout=5000; $1" 2>/dev/null | tail -n 1; }
count_text() { query "SELECT count(*) FROM item WHERE text = '$1';"; }
copy() { printf '%s' "$1" | xclip -selection clipboard "${@:2}" >/dev/null 2>&1; }
has_row() { [ "$(count_text "$1")" = "${2:-1}" ]; }

copy "hello from another program"
e2e_check "a copied text becomes one row" e2e_wait_for 40 has_row "hello from another program"
copy "hello from another program"
copy "a second text"
e2e_wait_for 40 has_row "a second text" || true
e2e_check "the same text again bumps its row" has_row "hello from another program" 1

# A password offered with the password manager's hint, then a copied file,
# then blank text; a last copy shows that the monitor saw them all.
STASHWELL_TEST_CLIPBOARD_OWNER=1 "$build/tests/e2e_capture_tests" \
    --gtest_filter=ClipboardOwner.OffersAConcealedPassword >/dev/null 2>&1 &
owner=$!
e2e_track "$owner"
e2e_wait_for 40 bash -c '[ "$(xclip -o -selection clipboard 2>/dev/null)" = hunter2-password ]' || true
sleep 1
e2e_stop "$owner"
printf 'file:///etc/hostname\n' | xclip -selection clipboard -t text/uri-list >/dev/null 2>&1
sleep 1
copy "    "
sleep 1
copy "after the skipped ones"
e2e_wait_for 40 has_row "after the skipped ones" || true
e2e_check "the concealed password is not recorded" has_row "hunter2-password" 0
e2e_check "the copied file is not recorded" \
    bash -c "[ \"\$(sqlite3 '$db' \"SELECT count(*) FROM item WHERE text LIKE '%hostname%'\")\" = 0 ]"
e2e_check "blank text is not recorded" has_row "    " 0
e2e_check "only the three texts are rows" bash -c "[ \"\$(sqlite3 '$db' 'SELECT count(*) FROM item')\" = 3 ]"

# A PNG on the clipboard.
png="$e2e_work/copied.png"
STASHWELL_TEST_IMAGE="$png" STASHWELL_TEST_IMAGE_TEXT="Copied picture" \
    "$build/tests/e2e_capture_tests" --gtest_filter=ClipboardOwner.WritesATextImage >/dev/null 2>&1
xclip -selection clipboard -t image/png -i "$png" >/dev/null 2>&1
image_row() { [ "$(query "SELECT count(*) FROM item WHERE contentType = 'image' AND source = 'clipboard';")" = 1 ]; }
e2e_check "a PNG on the clipboard becomes an image item" e2e_wait_for 40 image_row
file=$(query "SELECT imageFile FROM item WHERE contentType = 'image' AND source = 'clipboard';")
thumb=$(query "SELECT thumbFile FROM item WHERE contentType = 'image' AND source = 'clipboard';")
e2e_check "its image file exists" test -s "$images/$file"
e2e_check "its thumbnail exists" test -s "$images/$thumb"

# A screenshot file in the watched folder.
STASHWELL_TEST_IMAGE="$home/Pictures/Screenshots/Screenshot from today.png" STASHWELL_TEST_IMAGE_TEXT="Invoice 4711 approved" \
    "$build/tests/e2e_capture_tests" --gtest_filter=ClipboardOwner.WritesATextImage >/dev/null 2>&1
shot_found() {
    [ "$(query "SELECT count(*) FROM item WHERE source = 'screenshotFolder' AND ocrText LIKE '%4711%';")" = 1 ]
}
e2e_check "a screenshot file is imported with its recognised text" e2e_wait_for 90 shot_found
e2e_check "the recognised text is searchable" \
    bash -c "[ \"\$(sqlite3 '$db' \"SELECT count(*) FROM item_fts WHERE item_fts MATCH '4711'\")\" -ge 1 ]"

if [ "$e2e_failures" -ne 0 ]; then cat "$home/stashwell.out"; fi
[ "$e2e_failures" -eq 0 ]
