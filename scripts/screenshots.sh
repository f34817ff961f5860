#!/usr/bin/env bash
# Renders the palette in its main states to docs/screenshots/*.png, light and
# dark, with the Inter font (fonts-inter) and the applications' icons of the
# Numix Circle theme (numix-icon-theme-circle) that the set-up installs.
#   scripts/screenshots.sh [BUILD-FOLDER] [STATE...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
cmake --build "$build" --target stashwell-screenshots
QT_QPA_PLATFORM=offscreen "$build/tools/screenshots/stashwell-screenshots" docs/screenshots "$@"
