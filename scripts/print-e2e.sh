#!/usr/bin/env bash
# Prints a 360-row payment plan through the real program path on a private
# CUPS server whose default printer is a PDF printer (cups-pdf), and checks
# what came out: six jobs, one per page, holding the plan's lines. Then the
# same plan's schedule window prints its table as one job: the column header
# on every page, the first and last rows and the totals. Then, with the
# printer gone, that Print shows one "PRINTER ERROR !!!" box and prints
# nothing.
#
#   scripts/print-e2e.sh <vertora_gui_tests>
#
# Needs root (cupsd and the cups-pdf backend); exits 77, "skipped", without
# root, cupsd, cups-pdf or pdftotext. The system's own CUPS is not touched.
set -euo pipefail

gui_tests=${1:?usage: print-e2e.sh <vertora_gui_tests>}
readonly printer=VertoraPDF
readonly ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
readonly job_timeout_s=60

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  [ -f "${server:-}/log/error_log" ] && tail -n 20 "$server/log/error_log" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || skip "needs root to run a private cupsd"
[ -x /usr/sbin/cupsd ] || skip "no cupsd (package cups)"
if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f "$ppd" ]; then
  skip "no cups-pdf (printer-driver-cups-pdf)"
fi
for tool in lpadmin lpstat pdftotext pdftocairo pdfinfo; do
  command -v "$tool" >/dev/null || skip "no $tool"
done

# cups-pdf writes each job into ~/PDF of the user who printed it.
pdf_dir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
created_pdf_dir=false
[ -d "$pdf_dir" ] || { mkdir -p "$pdf_dir" && created_pdf_dir=true; }

server=$(mktemp -d /tmp/vertora-print.XXXXXX)
chmod 755 "$server"
cupsd_pid=
marker="$server/marker"

cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  # Only the PDFs this run made.
  if [ -f "$marker" ]; then
    find "$pdf_dir" -maxdepth 1 -name '*.pdf' -newer "$marker" -delete || true
  fi
  if $created_pdf_dir; then rmdir "$pdf_dir" 2>/dev/null || true; fi
  rm -rf "$server"
}
trap cleanup EXIT

mkdir "$server"/{spool,cache,state,log}
chown lp:lp "$server"/{spool,cache,state,log}
cat >"$server/cupsd.conf" <<EOF
Listen $server/cups.sock
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$server/cups-files.conf" <<EOF
ServerRoot $server
RequestRoot $server/spool
CacheDir $server/cache
StateDir $server/state
ErrorLog $server/log/error_log
AccessLog $server/log/access_log
PageLog $server/log/page_log
DataDir /usr/share/cups
ServerBin /usr/lib/cups
User lp
Group lp
Sandboxing relaxed
EOF

/usr/sbin/cupsd -f -c "$server/cupsd.conf" -s "$server/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$server/cups.sock"
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd did not start: $(cat "$server/log/error_log" 2>/dev/null)"
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || fail "cupsd does not answer on $CUPS_SERVER"

# Label=1: every file starts with its job number, so jobs never overwrite
# each other and sort in printing order. pdftocairo turns the jobs into
# PostScript for cups-pdf with fonts whose text pdftotext can still read.
# (lpadmin warns that printer drivers are deprecated.)
lpadmin -p "$printer" -v cups-pdf:/ -E -P "$ppd" -o Label=1 \
  -o pdftops-renderer-default=pdftocairo 2>/dev/null
lpadmin -d "$printer"

run_gui_test() {
  VERTORA_PRINT_E2E=1 QT_QPA_PLATFORM=offscreen "$gui_tests" --gtest_filter="PrintEndToEndTest.$1"
}

# The PDFs written since the marker, oldest job first.
new_pdfs() {
  find "$pdf_dir" -maxdepth 1 -name '*.pdf' -newer "$marker" -printf '%f\n' |
    sort -t_ -k2 -n | sed "s|^|$pdf_dir/|"
}

wait_for_jobs() {
  local deadline=$((SECONDS + job_timeout_s))
  while [ -n "$(lpstat -W not-completed -o 2>/dev/null)" ]; do
    [ $SECONDS -lt $deadline ] || fail "jobs still pending after ${job_timeout_s} s: $(lpstat -o)"
    sleep 0.2
  done
}

contains() {  # file, text; runs of blanks read as one space
  pdftotext -layout "$1" - | tr -s ' \t' ' ' | grep -F -- "$2" >/dev/null ||
    fail "$(basename "$1") lacks \"$2\""
}

start=$SECONDS
touch "$marker"
sleep 1  # file times have one-second steps on some file systems
run_gui_test PrintsA360RowPlanOnTheDefaultPrinter
wait_for_jobs
mapfile -t pdfs < <(new_pdfs)
completed=$(lpstat -W completed -o | wc -l)
[ "$completed" -eq 6 ] || fail "expected 6 completed jobs, got $completed"
[ "${#pdfs[@]}" -eq 6 ] || fail "expected 6 PDFs in $pdf_dir, got ${#pdfs[@]}: ${pdfs[*]}"
contains "${pdfs[0]}" "MORTGAGE CALCULATOR"
contains "${pdfs[0]}" "1 month: 1028.61 1000.00 28.61 99971.39"
contains "${pdfs[0]}" "60 month:"
contains "${pdfs[1]}" "61 month:"
contains "${pdfs[5]}" "360 month:"
# The notice up to "fi", which the font draws as a ligature that the
# PostScript step leaves without its letters.
contains "${pdfs[5]}" "Vertora v1.4 - business"
echo "six jobs printed in $((SECONDS - start)) s"

# The schedule window's Print: one job of table pages and a chart page.
run_gui_test PrintsTheScheduleTableOfA360RowPlan
wait_for_jobs
mapfile -t pdfs < <(new_pdfs)
[ "${#pdfs[@]}" -eq 7 ] || fail "expected the schedule as a 7th PDF, got ${#pdfs[@]}: ${pdfs[*]}"
schedule=${pdfs[6]}
pages=$(pdfinfo "$schedule" | awk '/^Pages:/ { print $2 }')
[ "${pages:-0}" -ge 3 ] || fail "the schedule printed on ${pages:-no} pages"
for page in $(seq 1 $((pages - 1))); do
  pdftotext -f "$page" -l "$page" -layout "$schedule" - | tr -s ' \t' ' ' |
    grep -F "Month Payment Interest Capital covered Balance" >/dev/null ||
    fail "page $page of the schedule lacks the column header"
done
contains "$schedule" "Interest rate per period, %: 1.00"
contains "$schedule" "1 1028.61 1000.00 28.61 99971.39"
contains "$schedule" "360 1028.61 10.18 1018.43 0.00"
contains "$schedule" "Page $pages of $pages"
echo "the schedule printed on $pages pages"

# No default printer: one error box (checked by the test), and nothing printed.
lpadmin -x "$printer"
run_gui_test WithoutADefaultPrinterWarnsOnceAndPrintsNothing
sleep 1
mapfile -t pdfs < <(new_pdfs)
[ "${#pdfs[@]}" -eq 7 ] || fail "printed without a default printer: ${pdfs[*]}"
[ -z "$(lpstat -o 2>/dev/null)" ] || fail "jobs queued without a default printer: $(lpstat -o)"
echo "print end to end: passed in $((SECONDS - start)) s"
