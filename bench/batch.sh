#!/usr/bin/env bash
# Times `vertora-calc ROA_3_2 --csv` on 1,000,000 rows against the mawk
# one-liner a user would write and two tight C loops doing the same division,
# and prints the ratios. Goal: at least twice as fast as mawk, within about
# twice the loop that parses and formats by hand.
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

# Two tight C loops over the same file: one on the C library's strtod and
# snprintf, one that parses and formats by hand (the practical limit). Both
# assume well-formed rows, which vertora-calc may not.
cat > "$work/roa_libc.c" <<'C'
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
cat > "$work/roa_by_hand.c" <<'C'
#include <stdio.h>
#include <string.h>
static const double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
/* [-]digits[.digits] up to `stop`; returns the position after it. */
static const char* parse(const char* p, char stop, double* value) {
  int negative = *p == '-', decimals = 0, in_fraction = 0;
  long long mantissa = 0;
  for (p += negative; *p != stop; ++p) {
    if (*p == '.') { in_fraction = 1; continue; }
    mantissa = mantissa * 10 + (*p - '0');
    decimals += in_fraction;
  }
  *value = (negative ? -(double)mantissa : (double)mantissa) / kPow10[decimals];
  return p + 1;
}
/* Two decimals, half away from zero. */
static char* format2(char* out, double x) {
  char digits[24];
  int n = 0;
  if (x < 0) { *out++ = '-'; x = -x; }
  unsigned long long cents = (unsigned long long)(x * 100 + 0.5);
  do { digits[n++] = (char)('0' + cents % 10); cents /= 10; } while (cents || n < 3);
  while (n > 2) *out++ = digits[--n];
  *out++ = '.'; *out++ = digits[1]; *out++ = digits[0];
  return out;
}
int main(void) {
  static char out_buffer[1 << 20];
  char line[256], text[64];
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  if (!fgets(line, sizeof line, stdin)) return 1;
  fputs("1017,1018,1020\n", stdout);
  while (fgets(line, sizeof line, stdin)) {
    double profit, assets;
    parse(parse(line, ',', &profit), '\n', &assets);
    line[strcspn(line, "\r\n")] = '\0';
    *(assets == 0 ? strcpy(text, "NaN") + 3 : format2(text, profit / assets * 100)) = '\0';
    fputs(line, stdout);
    putchar(',');
    fputs(text, stdout);
    putchar('\n');
  }
  return 0;
}
C
cc -O2 -o "$work/roa_libc" "$work/roa_libc.c"
cc -O2 -o "$work/roa_by_hand" "$work/roa_by_hand.c"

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
printf 'vertora-calc / hand loop = %.2f (goal: about 2 or less)\n' \
  "$(arith "$calc_seconds / $hand_seconds")"
printf 'mawk / vertora-calc = %.2f (goal: 2 or more)\n' "$(arith "$awk_seconds / $calc_seconds")"
