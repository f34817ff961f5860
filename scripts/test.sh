#!/usr/bin/env bash
# Installs what is missing, builds Stashwell with its tests (warnings are
# errors) and runs every test, the source checks (layering, formatting)
# included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTASHWELL_WERROR=ON -DSTASHWELL_BUILD_TESTS=ON \
  -DSTASHWELL_BUILD_BENCH=ON
cd "$root/build"
ctest --output-on-failure -j "$(nproc)"
