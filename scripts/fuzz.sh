#!/usr/bin/env bash
# The fuzz stage of the tests, with the same verdict on every run of the same commit: each
# libFuzzer target of fuzz/ replays every input in fuzz/corpus/<target>/ and then tries a fixed
# number of inputs mutated from them with a fixed seed, two targets at a time. Fails on any
# crash, leak, hang or broken invariant, and keeps the input that did it in build-fuzz/crashes/.
# The long runs that look for new faults are scripts/fuzz-explore.sh; their findings become
# inputs in fuzz/corpus/.
#
#   scripts/fuzz.sh                       every target
#   scripts/fuzz.sh parse_number irr      some
#   build-fuzz/fuzz/parse_number_fuzz build-fuzz/crashes/<file>   replays one input
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh
build_fuzzers
fuzz_targets "$@"

seed=20270612
# Mutated inputs per target after the replay: about 15 s on one core of a CI machine (with
# ASan), so that the stage stays near four minutes on two cores. A target not listed gets
# the default.
default_runs=20000
declare -A runs=(
  [amount_list]=60000
  [batch_request]=6000
  [csv_reader]=30000
  [data_list]=60000
  [day_count]=60000
  [extra_list]=60000
  [format_result]=30000
  [input_rules]=30000
  [irr]=6000
  [loan_schedule]=20000
  [parse_number]=60000
  [scenario_reader]=30000
  [what_if_args]=6000   # each input runs a goal seek: about 60 a second under the sanitizers
)

# Address randomisation off where the machine allows it (some containers refuse the call).
no_aslr=(setarch "$(uname -m)" -R)
"${no_aslr[@]}" true 2>/dev/null || no_aslr=()

# Runs one target; its verdict goes to build-fuzz/fuzz-<target>.result, and a failure leaves
# build-fuzz/fuzz-<target>.failed.
run_target() {
  local target=$1
  local log=$fuzz_build/fuzz-$target.log result=$fuzz_build/fuzz-$target.result
  rm -f "$fuzz_build/fuzz-$target.failed"
  # New inputs the run finds go to the first folder: an empty one each time, so that nothing
  # but the commit's own seeds steers the run.
  local found=$fuzz_build/ci-corpus/$target
  rm -rf "$found"
  mkdir -p "$found"
  local count=${runs[$target]:-$default_runs}
  local options
  fuzz_options "$target"
  options+=(-seed="$seed" -runs="$count" -use_cmp=0)
  local seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  # The same commit must run the same inputs: without address randomisation, and without
  # mutating towards the operands of the target's comparisons (some are addresses and values
  # that differ from run to run). The exploratory runs keep both.
  if "${no_aslr[@]}" "$fuzz_build/fuzz/${target}_fuzz" "${options[@]}" "$found" \
    "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz: $target: $(find "fuzz/corpus/$target" -type f 2>/dev/null | wc -l) seeds replayed," \
      "$count runs from seed $seed, no failure" >"$result"
  else
    { tail -n 60 "$log"
      echo "fuzz: $target FAILED; the input is in $fuzz_crashes/ (log: $log)"; } >"$result"
    touch "$fuzz_build/fuzz-$target.failed"
  fi
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  run_target "$target" &
done
wait
failed=()
for target in "${targets[@]}"; do
  cat "$fuzz_build/fuzz-$target.result"
  if [ -e "$fuzz_build/fuzz-$target.failed" ]; then failed+=("$target"); fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed targets: ${failed[*]}; crash inputs in $fuzz_crashes/"
  exit 1
fi
