#!/usr/bin/env bash
# vertora-calc on input meant to break it: a 100 MB line, invalid UTF-8,
# lone surrogates, NUL bytes, deep nesting, unknown forms, ids and buttons,
# and an output it cannot write. Each must end with a clear message and the
# documented exit status (0 done, 1 a request or row erred or the output
# failed, 2 usage), never with a crash or an allocation failure.
set -uo pipefail
calc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# run NAME EXPECTED_STATUS ARGS... < input: keeps stdout in $work/out, stderr in $work/err.
run() {
  local name=$1 expected=$2
  shift 2
  "$calc" "$@" > "$work/out" 2> "$work/err"
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
  if grep -qE 'AddressSanitizer|runtime error|terminate called|bad_alloc|Segmentation' "$work/err"; then
    fail "$name: $(head -c 300 "$work/err")"
  fi
}

# expect NAME FILE TEXT: the file holds the text.
expect() {
  grep -qF -- "$3" "$2" || fail "$1: no \"$3\" in: $(head -c 300 "$2")"
}

# --- A single line of 100 MB ----------------------------------------------------------------
{ printf '{"form": "ROA_3_2", "fields": {"1017": "'; head -c 100000000 /dev/zero | tr '\0' '7'
  printf '"}}\n{"form": "ROA_3_2", "fields": {"1017": "1", "1018": "4"}}\n'; } > "$work/long.jsonl"
run "batch: 100 MB line" 1 --batch < "$work/long.jsonl"
expect "batch: 100 MB line" "$work/out" '{"error":"a line longer than'
expect "batch: the line after it still runs" "$work/out" '"results":{"1020":"25.00"}'

{ printf '1017,1018\n1,4\n"'; head -c 100000000 /dev/zero | tr '\0' '7'; printf '",1\n'; } \
  > "$work/long.csv"
run "csv: 100 MB record" 1 ROA_3_2 --csv - < "$work/long.csv"
expect "csv: 100 MB record" "$work/err" "standard input: line 3: a record longer than"
expect "csv: rows before the long one are written" "$work/out" "1,4,25.00,"
rm -f "$work/long.jsonl" "$work/long.csv"

# --- Invalid UTF-8, lone surrogates, NUL bytes ----------------------------------------------
printf '%s\n' \
  $'{"form": "ROA_3_2", "fields": {"1017": "\xff", "1018": "1"}}' \
  $'{"form": "ROA_3_2", "fields": {"1017": "\xed\xa0\x80", "1018": "1"}}' \
  '{"form": "ROA_3_2", "fields": {"1017": "\ud800", "1018": "1"}}' \
  '{"form": "ROA_3_2", "fields": {"1017": "1", "1018": "\udc00x"}}' \
  '{"form": "\ud83d", "fields": {}}' \
  $'\xfe\xff{}' > "$work/bad_text.jsonl"
printf '{"form": "ROA_3_2", "fields": {"1017": "1\0002", "1018": "1"}}\n' >> "$work/bad_text.jsonl"
printf '{"form": "ROA_3_2", "fields": {"1017": "\\u0000", "1018": "1"}}\n' >> "$work/bad_text.jsonl"
run "batch: bad text" 1 --batch < "$work/bad_text.jsonl"
[ "$(grep -c '^{"error":' "$work/out")" -eq 7 ] || fail "batch: bad text: seven errors in: $(cat "$work/out")"
# An escaped NUL is a valid JSON text, so the form runs and rejects it.
expect "batch: escaped NUL" "$work/out" '"text":"Net profit must be real number !!!"'
[ "$(wc -l < "$work/out")" -eq 8 ] || fail "batch: bad text: one line per request"

printf '1017,1018\n\xff,1\n1,\xc3\n"\xed\xa0\x80",1\n1,4\n' > "$work/bad_text.csv"
run "csv: invalid UTF-8 cells" 1 ROA_3_2 --csv "$work/bad_text.csv"
[ "$(grep -c 'is not valid UTF-8' "$work/out")" -eq 3 ] || fail "csv: three bad rows: $(cat "$work/out")"
expect "csv: the good row still runs" "$work/out" "1,4,25.00,"

printf '1017\xff,1018\n1,2\n' > "$work/bad_header.csv"
run "csv: invalid UTF-8 header" 2 ROA_3_2 --csv "$work/bad_header.csv"
expect "csv: invalid UTF-8 header" "$work/err" "is not an input of ROA_3_2"

# --- Deep nesting: a parser or printer that recurses runs out of stack -------------------------
{ printf '{"form": "ROA_3_2", "press": ['; head -c 1000000 /dev/zero | tr '\0' '['
  head -c 1000000 /dev/zero | tr '\0' ']'; printf ']}\n'; } > "$work/deep.jsonl"
run "batch: a button nested a million deep" 1 --batch < "$work/deep.jsonl"
expect "batch: a button nested a million deep" "$work/out" '{"error":"button '

# --- Unknown forms, ids and buttons ---------------------------------------------------------
printf '%s\n' \
  '{"form": "NO_SUCH_FORM"}' \
  '{"form": "ROA_3_2", "fields": {"9999": "1"}}' \
  '{"form": "ROA_3_2", "fields": {"1020": "1"}}' \
  '{"form": "ROA_3_2", "fields": {"-1017": "1"}}' \
  '{"form": "ROA_3_2", "fields": {"1017": "1", "1018": "4"}, "press": [7]}' \
  '{"form": "ROA_3_2", "press": [4294967297]}' \
  '{"form": "ROA_3_2", "press": [1.5]}' > "$work/unknown.jsonl"
run "batch: unknown ids" 1 --batch < "$work/unknown.jsonl"
[ "$(grep -c '^{"error":' "$work/out")" -eq 7 ] || fail "batch: unknown ids: $(cat "$work/out")"
expect "batch: unknown form" "$work/out" 'unknown form \"NO_SUCH_FORM\"'
expect "batch: unknown field" "$work/out" 'field \"9999\" is not an input of ROA_3_2'
expect "batch: unknown button" "$work/out" 'button 7 is no section of ROA_3_2'

run "one run: unknown form" 2 NO_SUCH_FORM 1017=1
expect "one run: unknown form" "$work/err" 'unknown form'
run "one run: unknown field" 2 ROA_3_2 9999=1
run "one run: unknown button" 2 ROA_3_2 1017=1 --press 9
run "describe: unknown form" 2 --describe NO_SUCH_FORM
printf '9999\n1\n' > "$work/unknown.csv"
run "csv: unknown header id" 2 ROA_3_2 --csv "$work/unknown.csv"
expect "csv: unknown header id" "$work/err" '"9999" is not an input of ROA_3_2'
run "csv: missing file" 2 ROA_3_2 --csv "$work/no_such_file.csv"
expect "csv: missing file" "$work/err" 'cannot open'
run "csv: a directory" 2 ROA_3_2 --csv "$work"
expect "csv: a directory" "$work/err" "vertora-calc: cannot open $work: Is a directory"

# A row of a million cells is one faulty row, not a million columns.
{ printf '1017,1018\n'; head -c 1000000 /dev/zero | tr '\0' ','; printf '\n1,4\n'; } \
  > "$work/wide.csv"
run "csv: a million cells" 1 ROA_3_2 --csv "$work/wide.csv"
expect "csv: a million cells" "$work/out" "line 2: 1000001 cells, the header has 2"

# --- An output that cannot be written -------------------------------------------------------
for output in closed full; do
  for mode in list batch csv one; do
    case $mode in
      list) args=(--list) ;;
      batch) args=(--batch) ;;
      csv) args=(ROA_3_2 --csv "$work/bad_text.csv") ;;
      one) args=(ROA_3_2 1017=1 1018=4) ;;
    esac
    if [ $output = closed ]; then
      "$calc" "${args[@]}" < "$work/unknown.jsonl" >&- 2> "$work/err"
    else
      "$calc" "${args[@]}" < "$work/unknown.jsonl" > /dev/full 2> "$work/err"
    fi
    status=$?
    [ $status -eq 1 ] || fail "$mode into a $output stdout: exit status $status, expected 1"
    if grep -qE 'AddressSanitizer|runtime error|terminate called' "$work/err"; then
      fail "$mode into a $output stdout: $(head -c 300 "$work/err")"
    fi
    if [ $output = full ]; then
      expect "$mode into a full device" "$work/err" \
        "vertora-calc: cannot write the output: No space left on device"
    fi
  done
done

[ $failed -eq 0 ] && echo "all hostile inputs ended cleanly"
exit $failed
