#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds-per-target] [target-name ...]
# FUZZ_JOBS (default: all cores) bounds the build's parallel jobs.
# Crashing inputs are left in fuzz/crashes/<target>/; copy each one into
# fuzz/regressions/<target>/ once fixed, where the regression tests replay it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build="$root/build-fuzz"
"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/fuzz-packages.txt"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DSTASHWELL_FUZZ=ON \
  -DSTASHWELL_BUILD_APP=OFF -DSTASHWELL_BUILD_TESTS=OFF -DSTASHWELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" ${FUZZ_JOBS:+-j "$FUZZ_JOBS"} --target "${@:-all}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*Fuzz.cpp "$root"/fuzz/app/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$root/fuzz/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "$root/fuzz/seeds/$target" ] && seeds+=("$root/fuzz/seeds/$target")
  [ -d "$root/fuzz/regressions/$target" ] && seeds+=("$root/fuzz/regressions/$target")
  echo "== $target ($seconds s)"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" 2>"$build/$target.log"; then
    echo "!! $target found a failure; see $crashes and $build/$target.log"
    status=1
  fi
  tail -n 2 "$build/$target.log"
done
exit $status
