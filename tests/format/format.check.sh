#!/usr/bin/env bash
# Every C++ source of ours is formatted as .clang-format says. Fix with:
#   clang-format -i $(git ls-files '*.h' '*.cpp')
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
    echo "format: clang-format is not installed (scripts/packages-test.txt lists it)" >&2
    exit 1
fi
mapfile -t sources < <(find MarrowdeckCore Stashwell tests bench fuzz -name '*.h' -o -name '*.cpp' | sort)
if ! "$formatter" --dry-run -Werror "${sources[@]}" 2>"${TMPDIR:-/tmp}/format-check.$$"; then
    grep -E '^[^ ].*: (error|warning):' "${TMPDIR:-/tmp}/format-check.$$" | cut -d: -f1 | sort -u |
        sed 's/^/format: not formatted: /' >&2
    rm -f "${TMPDIR:-/tmp}/format-check.$$"
    exit 1
fi
rm -f "${TMPDIR:-/tmp}/format-check.$$"
echo "format: every source follows .clang-format"
