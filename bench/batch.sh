#!/usr/bin/env bash
# Times `vertora-calc ROA_3_2 --csv` on 1,000,000 rows against the mawk
# one-liner a user would write and two tight C loops doing the same division,
# and prints the ratios. Goal: at least twice as fast as mawk, within 1.5 times
# the loop that parses and formats by hand.
#
#   bench/batch.sh [path/to/vertora-calc] [rows]
set -euo pipefail
vertora_calc=${1:-build/vertora-calc}
rows=${2:-1000000}
work=/tmp/vertora-bench
mkdir -p "$work"
input=$work/roa.csv

for tool in mawk cc; do
  command -v $tool >/dev/null || { echo "$tool missing: run scripts/install-deps.sh" >&2; exit 1; }
done
[ -x "$vertora_calc" ] || { echo "$vertora_calc missing: build first (scripts/build.sh)" >&2; exit 1; }

# Net profit and total assets: about a third of the profits negative, one
# asset total in fifty zero, two decimals as typed.
mawk -v rows="$rows" 'BEGIN {
  srand(42); print "1017,1018"
  for (i = 0; i < rows; i++) {
    profit = rand() < 0.01 ? 0 : (rand() - 0.35) * 100000
    assets = rand() < 0.02 ? 0 : rand() * 1000000
    printf "%.2f,%.2f\n", profit, assets
  }
}' > "$input"

# The C loops: on strtod and snprintf, and parsing and formatting by hand.
here=$(dirname "$0")
cc -O2 -o "$work/roa_libc" "$here/roa_loop.c"
cc -O2 -DBY_HAND -o "$work/roa_by_hand" "$here/roa_loop.c"

arith() { mawk "BEGIN { print $1 }"; }

# Best of three runs of a command reading $input: user + system CPU seconds,
# which other load on the machine disturbs less than wall-clock time.
best_of_three() {
  local best="" seconds
  for _ in 1 2 3; do
    seconds=$( { TIMEFORMAT='%U + %S'; time "$@" < "$input" > /dev/null; } 2>&1 )
    seconds=$(arith "$seconds")
    if [ -z "$best" ] || [ "$(arith "$seconds < $best")" = 1 ]; then best=$seconds; fi
  done
  printf '%.3f' "$best"
}

awk_roa() {
  mawk -F, 'NR == 1 { print "1017,1018,1020"; next }
    { print $0 "," ($2 == 0 ? "NaN" : sprintf("%.2f", $1 / $2 * 100)) }'
}

calc_seconds=$(best_of_three "$vertora_calc" ROA_3_2 --csv -)
hand_seconds=$(best_of_three "$work/roa_by_hand")
libc_seconds=$(best_of_three "$work/roa_libc")
awk_seconds=$(best_of_three awk_roa)

printf '%d rows of ROA_3_2 (best of 3, user + system CPU seconds)\n' "$rows"
printf '  %-40s %s\n' "vertora-calc --csv" "$calc_seconds" \
  "C loop, parsing and formatting by hand" "$hand_seconds" \
  "C loop on strtod and snprintf" "$libc_seconds" \
  "mawk one-liner" "$awk_seconds"
printf 'vertora-calc / hand loop = %.2f (goal: 1.5 or less)\n' \
  "$(arith "$calc_seconds / $hand_seconds")"
printf 'mawk / vertora-calc = %.2f (goal: 2 or more)\n' "$(arith "$awk_seconds / $calc_seconds")"
