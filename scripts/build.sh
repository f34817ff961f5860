#!/usr/bin/env bash
# Configures and builds Stashwell into ./build.
#   scripts/build.sh [CMAKE-OPTION ...]         everything: application, tests, benchmarks
#   scripts/build.sh --app [CMAKE-OPTION ...]   the application alone, with a short progress
# Both share ./build. The application-only build configures a new folder for
# itself (Release, no tests) and leaves an existing folder's configuration as
# it is, so after a test build it only brings the program up to date.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
app_only=false
if [ "${1:-}" = "--app" ]; then
  app_only=true
  shift
fi

if ! $app_only; then
  cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
  exec cmake --build "$build"
fi

options=("$@")
if [ ! -f "$build/CMakeCache.txt" ]; then
  # A new folder: an optimised build without debug information, and the
  # tests and benchmarks, and the packages they need, stay out.
  options=(-DCMAKE_BUILD_TYPE=Release -DSTASHWELL_BUILD_TESTS=OFF -DSTASHWELL_BUILD_BENCH=OFF "${options[@]}")
fi
log="$build/build-app.log"
mkdir -p "$build"
if ! cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

# Ninja prints "[done/total] what"; show the count, and the whole output of a
# failure (the failed command and the compiler's messages).
echo "Building Stashwell…"
tty=false
[ -t 1 ] && tty=true
set +e
cmake --build "$build" --target stashwell 2>&1 | tee -a "$log" | awk -v tty="$tty" '
  match($0, /^\[[0-9]+\/[0-9]+\]/) {
    split(substr($0, 2, RLENGTH - 2), n, "/")
    percent = int(100 * n[1] / n[2])
    if (tty == "true") { printf "\r  %d of %d steps (%d%%)", n[1], n[2], percent; fflush() }
    else if (percent >= shown + 10 || n[1] == n[2]) { printf "  %d of %d steps (%d%%)\n", n[1], n[2], percent; fflush(); shown = percent }
    next
  }
  /^FAILED:/ { failed = 1 }
  failed { print > "/dev/stderr" }
  END { if (tty == "true") printf "\n" }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "The build failed; the compiler's messages are above, the whole log is $log" >&2
  exit "$status"
fi
