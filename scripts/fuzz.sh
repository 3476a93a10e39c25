#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then runs each one for
# FUZZ_SECONDS (default 45) from its seeds in fuzz/corpus/<target>/.
# Fails on any crash, leak, hang or broken invariant, and keeps the input that
# did it in build-fuzz/crashes/.
#
#   scripts/fuzz.sh                       every target
#   FUZZ_SECONDS=600 scripts/fuzz.sh parse_number
#   build-fuzz/fuzz/parse_number_fuzz build-fuzz/crashes/<file>   replays one input
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-45}
build=build-fuzz
crashes=$PWD/$build/crashes

CXX=clang++ cmake -S . -B "$build" -G Ninja -DVERTORA_BUILD_FUZZ=ON -DVERTORA_BUILD_GUI=OFF \
  -DVERTORA_BUILD_TESTS=OFF -DVERTORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers --parallel "$(nproc)" > "$build/build.log" ||
  { cat "$build/build.log"; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

mkdir -p "$crashes"
failed=()
for target in "${targets[@]}"; do
  # The growing corpus stays in the build folder; the seeds in the repository stay small.
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$crashes/$target-")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  log=$build/fuzz-$target.log
  if "$build/fuzz/${target}_fuzz" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'Done [0-9]* runs' "$log" | cut -d' ' -f2) inputs in ${seconds}s, no failure"
  else
    tail -n 60 "$log"
    echo "fuzz: $target FAILED; the input is in $crashes/ (log: $log)"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed targets: ${failed[*]}; crash inputs in $crashes/"
  exit 1
fi
