#!/usr/bin/env bash
# Installs the Debian 12 packages Stashwell needs, only those that are missing.
#   scripts/setup.sh [package-list ...]
# With no list it installs what the tests need too (packages-app.txt and
# packages-test.txt). apt's own output goes to a log that is shown only when
# the installation fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=("$here/packages-app.txt" "$here/packages-test.txt")
# One package a line; a '#' starts a comment.
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e 's/^[[:space:]]*//' "${lists[@]}" | grep -v '^$')
# The application reads text in images in the user's languages too: their
# recognition models come with it.
for list in "${lists[@]}"; do
  if [ "$(basename "$list")" = packages-app.txt ]; then
    mapfile -t -O "${#wanted[@]}" wanted < <("$here/recognition-packages.sh")
  fi
done
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
log=$(mktemp "${TMPDIR:-/tmp}/stashwell-setup.XXXXXX")
if ! { $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
  "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing the packages failed; apt's output is above and in $log" >&2
  exit 1
fi
rm -f "$log"
