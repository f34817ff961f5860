#!/usr/bin/env bash
# The layers of the app may only include what lies below them:
#   MarrowdeckCore  <  platform  <  foundation  <  services, calendar, markup
#   <  palette  <  views  <  app
# platform/linux and platform/fake are seen by nobody but the program's entry
# point and the tests. The CMake targets enforce the same order when linking;
# this check catches a header that is included without linking anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0

# check <folder> <allowed include prefixes...>: every quoted include of the
# folder's own files (not its subfolders) must start with an allowed prefix.
check() {
    local folder=$1
    shift
    local pattern
    pattern=$(printf '%s|' "$@")
    pattern="^(${pattern%|})"
    [ -d "$root/$folder" ] || return 0
    while IFS= read -r line; do
        local file=${line%%:*} included
        included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
        if ! grep -Eq "$pattern" <<<"$included"; then
            echo "layering: ${file#"$root"/} includes \"$included\", which $folder may not see" >&2
            status=1
        fi
    done < <(find "$root/$folder" -maxdepth 1 -name '*.h' -o -maxdepth 1 -name '*.cpp' | sort |
             xargs grep -H '^#include "' || true)
}

core=MarrowdeckCore/
platform='platform/[A-Za-z]+\.h'
check MarrowdeckCore/Common "$core"
check MarrowdeckCore/Database "$core"
check MarrowdeckCore/History "$core"
check MarrowdeckCore/TextTools "$core"
check Stashwell/platform "$platform"
check Stashwell/platform/linux "$platform" platform/linux/
check Stashwell/platform/fake "$platform" platform/fake/
check Stashwell/foundation "$core" "$platform" foundation/
lower=("$core" "$platform" foundation/)
check Stashwell/services "${lower[@]}" services/ calendar/ markup/
check Stashwell/calendar "${lower[@]}" services/ calendar/ markup/
check Stashwell/markup "${lower[@]}" services/ calendar/ markup/
check Stashwell/palette "${lower[@]}" services/ calendar/ markup/ palette/
for area in "$root"/Stashwell/views/*/; do
    [ -d "$area" ] && check "Stashwell/views/$(basename "$area")" "${lower[@]}" services/ calendar/ markup/ palette/ views/
done
# The entry point picks the real backends; nothing else in app/ may.
check Stashwell/app "${lower[@]}" services/ calendar/ markup/ palette/ views/ app/ platform/linux/
check_app_backends() {
    local offenders
    offenders=$(grep -l '#include "platform/\(linux\|fake\)/' "$root"/Stashwell/app/*.h "$root"/Stashwell/app/*.cpp |
                grep -v '/app/main.cpp$' || true)
    if [ -n "$offenders" ]; then
        echo "layering: only app/main.cpp may include a platform backend: $offenders" >&2
        status=1
    fi
}
check_app_backends
# The core knows no Qt.
if grep -rlE '#include <Q' "$root/MarrowdeckCore" >/dev/null; then
    echo "layering: MarrowdeckCore includes Qt: $(grep -rlE '#include <Q' "$root/MarrowdeckCore")" >&2
    status=1
fi
[ $status -eq 0 ] && echo "layering: every include respects the layers"
exit $status
