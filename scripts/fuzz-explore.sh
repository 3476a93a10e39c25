#!/usr/bin/env bash
# Looks for new faults: runs each libFuzzer target of fuzz/ for FUZZ_SECONDS (default 45) with a
# new random seed, from its seeds in fuzz/corpus/<target>/ and whatever earlier runs found (kept in
# build-fuzz/corpus/<target>/). Run it before you stop work on code the targets reach. It is not
# part of the tests: their fuzz stage (scripts/fuzz.sh) runs a fixed number of inputs from a fixed
# seed, so that a commit passes or fails the same way every time.
#
#   scripts/fuzz-explore.sh                     every target
#   FUZZ_SECONDS=600 scripts/fuzz-explore.sh parse_number
#
# A finding is a file build-fuzz/crashes/<target>-crash-… (or leak-, timeout-, oom-). To keep it:
#   build-fuzz/fuzz/<target>_fuzz build-fuzz/crashes/<file>       shows the fault again
#   build-fuzz/fuzz/<target>_fuzz -minimize_crash=1 -runs=20000 build-fuzz/crashes/<file>
#                                                                  shrinks it (optional)
#   cp build-fuzz/crashes/<file> fuzz/corpus/<target>/<what_it_shows>
# then mend the code: scripts/fuzz.sh replays every input in fuzz/corpus/, and so does CI.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh
seconds=${FUZZ_SECONDS:-45}
build_fuzzers
fuzz_targets "$@"

failed=()
for target in "${targets[@]}"; do
  # The growing corpus stays in the build folder; the seeds in the repository stay small.
  corpus=$fuzz_build/corpus/$target
  mkdir -p "$corpus"
  fuzz_options "$target"
  options+=(-max_total_time="$seconds")
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  log=$fuzz_build/explore-$target.log
  if "$fuzz_build/fuzz/${target}_fuzz" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'Done [0-9]* runs' "$log" | cut -d' ' -f2) inputs in ${seconds}s" \
      "from seed $(grep -o 'Seed: [0-9]*' "$log" | cut -d' ' -f2), no failure"
  else
    tail -n 60 "$log"
    echo "fuzz: $target FAILED; the input is in $fuzz_crashes/ (log: $log)"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed targets: ${failed[*]}; crash inputs in $fuzz_crashes/ (see the top of" \
    "this script to keep them as seeds)"
  exit 1
fi
