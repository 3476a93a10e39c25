#!/usr/bin/env bash
# Times `vertora-calc ROA_3_2 --csv` on 1,000,000 rows against awk and a
# tight C loop (fgets, strtod, snprintf) doing the same division, and prints
# the ratios. Goal: vertora-calc within about twice the C loop.
#
#   bench/batch.sh [path/to/vertora-calc] [rows]
set -euo pipefail
vertora_calc=${1:-build/vertora-calc}
rows=${2:-1000000}
work=/tmp/vertora-bench
mkdir -p "$work"
input=$work/roa.csv

command -v mawk >/dev/null || { echo "mawk missing: run scripts/install-deps.sh" >&2; exit 1; }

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

cat > "$work/roa_loop.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
  static char out_buffer[1 << 20];
  char line[256], text[64];
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  if (!fgets(line, sizeof line, stdin)) return 1;
  fputs("1017,1018,1020\n", stdout);
  while (fgets(line, sizeof line, stdin)) {
    char* end;
    double profit = strtod(line, &end);
    double assets = strtod(end + 1, NULL);
    line[strcspn(line, "\r\n")] = '\0';
    if (assets == 0) strcpy(text, "NaN");
    else snprintf(text, sizeof text, "%0.2f", profit / assets * 100);
    fputs(line, stdout);
    putchar(',');
    fputs(text, stdout);
    putchar('\n');
  }
  return 0;
}
C
cc -O2 -o "$work/roa_loop" "$work/roa_loop.c"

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
c_seconds=$(best_of_three "$work/roa_loop")
awk_seconds=$(best_of_three awk_roa)

printf '%d rows of ROA_3_2 (best of 3, user + system CPU seconds)\n' "$rows"
printf '  vertora-calc --csv  %s\n' "$calc_seconds"
printf '  C fgets/strtod/snprintf loop  %s\n' "$c_seconds"
printf '  mawk  %s\n' "$awk_seconds"
printf 'vertora-calc / C loop = %.2f   vertora-calc / mawk = %.2f\n' \
  "$(arith "$calc_seconds / $c_seconds")" "$(arith "$calc_seconds / $awk_seconds")"
