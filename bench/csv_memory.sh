#!/usr/bin/env bash
# Peak memory of `vertora-calc ROA_3_2 --csv -` on 1 million and on 10
# million rows, streamed from a pipe (nothing on disk). A streaming run keeps
# the same peak whatever the row count; the target is the 10-million peak
# within 10 % (and 2 MB) of the 1-million one. Too slow for ctest: run by hand.
#
#   bench/csv_memory.sh [path/to/vertora-calc]
set -euo pipefail
calc=${1:-build/vertora-calc}
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing: run scripts/install-deps.sh" >&2; exit 1; }
[ -x "$calc" ] || { echo "$calc missing: build first" >&2; exit 1; }

# Peak resident kB of one run over `rows` rows: profits with cents, some
# negative, one asset total in fifty zero, a few faulty cells.
peak_kb() {
  local rows=$1 report
  report=$(mktemp)
  awk -v rows="$rows" 'BEGIN {
    print "1017,1018"
    for (i = 0; i < rows; i++) {
      if (i % 1000 == 999) { print "12a," i; continue }
      printf "%d.%02d,%d\n", (i % 20000) - 5000, i % 100, (i % 50 == 0) ? 0 : i + 1
    }
  }' | /usr/bin/time -v "$calc" ROA_3_2 --csv - 2>"$report" >/dev/null || true
  # Status 1 is expected: the faulty rows err. Anything else is a failed run.
  if ! grep -qE 'Exit status: [01]$' "$report"; then
    cat "$report" >&2
    exit 1
  fi
  awk -F': ' '/Maximum resident set size/ {print $2}' "$report"
  rm -f "$report"
}

small=$(peak_kb 1000000)
large=$(peak_kb 10000000)
awk -v small="$small" -v large="$large" 'BEGIN {
  printf "peak resident memory of vertora-calc --csv\n"
  printf "   1,000,000 rows: %7.1f MB\n", small / 1024
  printf "  10,000,000 rows: %7.1f MB (%.2fx)\n", large / 1024, large / small
  flat = large <= small * 1.1 + 2048
  print flat ? "flat: within target" : "grows with the rows: over target"
  exit !flat
}'
