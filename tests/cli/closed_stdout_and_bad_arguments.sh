#!/usr/bin/env bash
# The real vertora-calc at the edges a process meets: a reader that closes
# the pipe early, and arguments that are not UTF-8.
set -uo pipefail
calc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # description, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failed=1
  fi
}

# Far more output than a pipe holds, so the writer meets the closed pipe.
for ((i = 0; i < 20000; i++)); do
  echo '{"form": "ROA_3_2", "fields": {"1017": "-15", "1018": "300"}}'
done > "$work/requests.jsonl"
"$calc" --batch < "$work/requests.jsonl" 2> "$work/batch.err" | head -1 > "$work/first"
check "batch into a closed pipe: status" "1 0" "${PIPESTATUS[*]}"
check "batch into a closed pipe: stderr" "" "$(cat "$work/batch.err")"
check "batch into a closed pipe: first line" \
  '{"form":"ROA_3_2","messages":[],"results":{"1020":"-5.00"},"report":null}' "$(cat "$work/first")"

{ echo 1017,1018; for ((i = 0; i < 200000; i++)); do echo "$i,7"; done; } > "$work/rows.csv"
"$calc" ROA_3_2 --csv "$work/rows.csv" 2> "$work/csv.err" | head -2 > "$work/first"
check "csv into a closed pipe: status" "1 0" "${PIPESTATUS[*]}"
check "csv into a closed pipe: stderr" "" "$(cat "$work/csv.err")"
check "csv into a closed pipe: first rows" $'1017,1018,1020,messages\n0,7,0.00,' "$(cat "$work/first")"

"$calc" ROA_3_2 $'1017=\xff' > "$work/out" 2> "$work/err"
check "invalid UTF-8 argument: status" 2 $?
check "invalid UTF-8 argument: stdout" "" "$(cat "$work/out")"
check "invalid UTF-8 argument: stderr" "vertora-calc: argument 2 is not valid UTF-8" "$(cat "$work/err")"

check "version" "vertora-calc 1.4.0" "$("$calc" --version)"

exit $failed
