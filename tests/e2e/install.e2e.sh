#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks that the
# program, its desktop entry with the URL scheme and its icon land where a
# desktop looks for them, and the tray's symbols in the icon theme.
set -euo pipefail
build=$(cd "$1" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 || { cat "$stage.log"; rm -f "$stage.log"; exit 1; }
rm -f "$stage.log"

failures=0
check() {
    local what=$1; shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
entry="$stage/usr/share/applications/stashwell.desktop"

check "program installed and executable" test -x "$stage/usr/bin/stashwell"
check "desktop entry installed" test -f "$entry"
check "desktop entry registers the stashwell URL scheme" grep -qx 'MimeType=x-scheme-handler/stashwell;' "$entry"
check "desktop entry passes the link to the program" grep -qx 'Exec=stashwell %u' "$entry"
check "icon installed under the name the entry uses" \
    bash -c "grep -qx 'Icon=stashwell' '$entry' && test -s '$stage/usr/share/icons/hicolor/scalable/apps/stashwell.svg'"
# The tray's symbols, by the names a StatusNotifierItem host asks for, in a
# form it colours itself.
for name in stashwell-list-clipboard-symbolic stashwell-pause-circle-symbolic; do
    check "tray symbol $name installed as a symbolic icon" \
        grep -q 'class="ColorScheme-Text' "$stage/usr/share/icons/hicolor/scalable/status/$name.svg"
done
check "nothing installed outside the prefix" \
    bash -c "[ \"\$(ls -A '$stage')\" = usr ]"
if command -v desktop-file-validate >/dev/null; then
    check "desktop entry is valid" desktop-file-validate "$entry"
fi

# A prefix under the home folder, installed without staging: the desktop does
# not look for programs there, so the entry names the program by its path.
home_prefix="$stage/home/.local"
cmake --install "$build" --prefix "$home_prefix" >"$stage.log" 2>&1 || { cat "$stage.log"; rm -f "$stage.log"; exit 1; }
rm -f "$stage.log"
home_entry="$home_prefix/share/applications/stashwell.desktop"
check "a home install's entry starts the installed program" \
    grep -qx "Exec=$home_prefix/bin/stashwell %u" "$home_entry"

[ "$failures" -eq 0 ]
