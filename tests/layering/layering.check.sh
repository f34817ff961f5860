#!/usr/bin/env bash
# The layers of the app may only include what lies below them:
#   MarrowdeckCore  <  platform  <  foundation  <  services, calendar, markup
#   <  palette  <  views  <  app
# platform/linux and platform/fake are seen by nobody but the program's entry
# point (app/main.cpp) and the tests. The CMake targets enforce the same order
# when linking; this check also catches a header included without linking.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

# Every quoted include as "file<TAB>included".
includes=$(grep -rH --include='*.h' --include='*.cpp' '^#include "' MarrowdeckCore Stashwell |
           sed -E 's/^([^:]+):#include "([^"]+)".*/\1\t\2/')

violations=$(awk -F'\t' '
    # The folder a file lies in, and what that folder may include.
    function allowed(file, included,    folder) {
        folder = file; sub(/\/[^\/]+$/, "", folder)
        core = included ~ /^MarrowdeckCore\//
        platform = included ~ /^platform\/[A-Za-z]+\.h$/
        foundation = core || platform || included ~ /^foundation\//
        services = foundation || included ~ /^(services|calendar|markup)\//
        palette = services || included ~ /^palette\//
        views = palette || included ~ /^views\//
        if (folder ~ /^MarrowdeckCore/) return core
        if (folder == "Stashwell/platform") return platform
        if (folder == "Stashwell/platform/linux") return platform || included ~ /^platform\/linux\//
        if (folder == "Stashwell/platform/fake") return platform || included ~ /^platform\/fake\//
        if (folder == "Stashwell/foundation") return foundation
        if (folder ~ /^Stashwell\/(services|calendar|markup)$/) return services
        if (folder == "Stashwell/palette") return palette
        if (folder ~ /^Stashwell\/views\//) return views
        if (file == "Stashwell/app/main.cpp") return views || included ~ /^(app|platform\/linux)\//
        if (folder == "Stashwell/app") return views || included ~ /^app\//
        return 1
    }
    !allowed($1, $2) { printf "layering: %s includes \"%s\", which its layer may not see\n", $1, $2 }
' <<<"$includes")

# The core knows no Qt.
qt=$(grep -rlE '^#include <Q' MarrowdeckCore || true)
[ -n "$qt" ] && violations+=$'\n'"layering: the core includes Qt: $qt"

if [ -n "$violations" ]; then
    echo "$violations" >&2
    exit 1
fi
echo "layering: every include respects the layers"
