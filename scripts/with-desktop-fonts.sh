#!/usr/bin/env bash
# Runs a command as on a Debian desktop, whose fonts (Noto, Liberation) come
# before the ones the set-up installs: "sans-serif" is Noto Sans and
# "monospace" Noto Sans Mono. Nothing is installed: the packages are
# unpacked into a folder of their own and put first by a private fontconfig
# file, so tests running beside this one still see the machine's fonts.
#   scripts/with-desktop-fonts.sh ./scripts/test.sh
#   scripts/with-desktop-fonts.sh ctest --test-dir build --output-on-failure
# The folder (STASHWELL_DESKTOP_FONTS, or ~/.cache/stashwell-desktop-fonts)
# is kept for the next run.
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi
folder=${STASHWELL_DESKTOP_FONTS:-${XDG_CACHE_HOME:-$HOME/.cache}/stashwell-desktop-fonts}
packages=(fonts-noto-core fonts-noto-mono fonts-liberation2)
if [ ! -f "$folder/fonts.conf" ]; then
    downloads=$(mktemp -d)
    trap 'rm -rf "$downloads"' EXIT
    (cd "$downloads" && apt-get download "${packages[@]}")
    mkdir -p "$folder/root" "$folder/cache"
    for package in "$downloads"/*.deb; do dpkg -x "$package" "$folder/root"; done
    cat >"$folder/fonts.conf.new" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$folder/root/usr/share/fonts</dir>
  <cachedir>$folder/cache</cachedir>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
</fontconfig>
EOF
    mv "$folder/fonts.conf.new" "$folder/fonts.conf"
fi
export FONTCONFIG_FILE="$folder/fonts.conf"
echo "with the desktop's fonts: sans-serif is $(fc-match -f '%{family[0]}' sans-serif)," \
    "monospace is $(fc-match -f '%{family[0]}' monospace)" >&2
exec "$@"
