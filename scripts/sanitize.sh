#!/usr/bin/env bash
# Builds Stashwell under AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-sanitize and runs the unit tests there (the end-to-end scripts and
# source checks run in the normal build). Extra arguments go to ctest, for
# example -R services.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitize"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTASHWELL_SANITIZE=ON -DSTASHWELL_WERROR=ON \
  -DSTASHWELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
cd "$build"
# Qt's and the system libraries' own allocations at exit are not ours to chase.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --output-on-failure -j "$(nproc)" -E '^(e2e_|check_)' "$@"
