#!/usr/bin/env bash
# Installs what building and running Stashwell needs (only what is missing),
# builds the application alone and starts it. Arguments go to the application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/scripts/packages-app.txt"
"$root/scripts/build.sh" --app
echo "Starting Stashwell."
exec "$root/build/Stashwell/stashwell" "$@"
