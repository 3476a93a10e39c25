#!/usr/bin/env bash
# Start-up of the desktop program on a virtual X display, measured from
# outside: time from exec until the selector window "VERTORA" is mapped, and
# resident memory once it shows. The floor is bench/bare_window.cpp, a bare
# Qt 6 window with five tabs, measured the same way.
# Targets: start-up within 1.3 times the floor; under 45 MB resident; the
# same start-up with a 100,000-entry tape and every input of every form
# remembered in the data folder (the tape loads when its window first opens,
# the inputs when a form first opens, not at start).
#
#   bench/startup.sh [build folder] [runs]      (default: build 10)
#   bench/startup.sh --instructions [build folder]
#     instructions (callgrind, offscreen platform) until the first window
#     has painted: a count the load of the machine does not change.
#     VERTORA_QUIT_WHEN_SHOWN makes both programs close their window then.
set -euo pipefail
instructions=false
if [ "${1:-}" = --instructions ]; then
  instructions=true
  shift
fi
build=${1:-build}
runs=${2:-10}
tools="Xvfb xwininfo"
$instructions && tools=valgrind
for tool in $tools; do
  command -v $tool >/dev/null || { echo "$tool missing: run scripts/install-deps.sh" >&2; exit 1; }
done
for program in "$build/vertora" "$build/bench/bare_window"; do
  [ -x "$program" ] || { echo "$program missing: build with the GUI and benchmarks" >&2; exit 1; }
done
names="$(dirname "$0")/../tests/field_names.txt"

export HOME=${TMPDIR:-/tmp}/vertora-startup-home  # settings written at exit stay out of the real home
mkdir -p "$HOME"
data="$HOME/.local/share/Vertora/Vertora"

# A full data folder: 100,000 tape entries of a loan's payment solved, and
# every input of every form remembered.
fill_data_folder() {
  mkdir -p "$data"
  python3 - "$data" "$names" <<'PY'
import json, sys
folder, names = sys.argv[1], sys.argv[2]
with open(folder + "/tape.jsonl", "w") as tape:
    for i in range(100000):
        tape.write(json.dumps({"time": "2026-03-01T14:05:09+01:00", "form": "TVM",
            "fields": {"n": "360", "i": "6", "pv": str(100000 + i), "pmt": "", "fv": "0",
                       "p_y": "", "c_y": "", "timing": "end"},
            "press": ["solve_pmt"], "messages": [], "results": {"pmt": "-599.55"}}) + "\n")
inputs = {}
with open(names) as lines:
    for number, line in enumerate(lines):
        form, _, name = line.split()
        inputs.setdefault(form, {})[name] = str(1000 + number) + ".25"
with open(folder + "/inputs.json", "w") as file:
    json.dump(inputs, file)
PY
}
empty_data_folder() { rm -f "$data/tape.jsonl" "$data/inputs.json"; }

if $instructions; then
  # Instructions of one start, from callgrind's totals.
  count() {
    local out=$HOME/callgrind.out
    VERTORA_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen \
      valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >/dev/null 2>"$HOME/start.log" ||
      { cat "$HOME/start.log" >&2; return 1; }
    awk '/^(summary|totals):/ {print $2; exit}' "$out"
  }
  empty_data_folder
  floor=$(count "$build/bench/bare_window")
  vertora=$(count "$build/vertora")
  fill_data_folder
  full=$(count "$build/vertora")
  empty_data_folder
  awk -v f="$floor" -v v="$vertora" -v t="$full" 'BEGIN {
    print "instructions until the first window has painted (callgrind, offscreen)"
    printf "  %-52s %7.1f M\n", "bare Qt window, five tabs", f / 1e6
    printf "  %-52s %7.1f M  %.2fx\n", "vertora selector", v / 1e6, v / f
    printf "  %-52s %7.1f M  %.2fx\n", "with a full tape and every input remembered", t / 1e6, t / f
  }'
  exit 0
fi

# A display of our own, so that nothing else draws or grabs the screen. Without
# -noreset the server resets whenever its last client leaves, and a program
# that connects meanwhile is refused.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do ((display++)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=":$display"
until xwininfo -root >/dev/null 2>&1; do sleep 0.05; done
unset QT_QPA_PLATFORM

# One start: prints microseconds until the window is mapped, then resident kB.
start_once() {
  local program=$1 title=$2
  local begin end pid rss
  begin=$(date +%s%N)
  "$program" >/dev/null 2>"$HOME/start.log" &
  pid=$!
  until xwininfo -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'; do
    if ! kill -0 "$pid" 2>/dev/null || (($(date +%s%N) - begin > 30000000000)); then
      echo "$program showed no window \"$title\" within 30 s:" >&2
      cat "$HOME/start.log" >&2
      kill "$pid" 2>/dev/null
      return 1
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  sleep 0.5  # painted and settled
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(((end - begin) / 1000)) $rss"
}

# Median start-up (ms) and median resident memory (MB) over the runs.
measure() {
  local program=$1 title=$2 results middle=$(((runs + 1) / 2))
  start_once "$program" "$title" >/dev/null || return 1  # warms the file cache
  results=$(for ((i = 0; i < runs; i++)); do start_once "$program" "$title" || exit 1; done)
  echo "$(sort -n -k1,1 <<<"$results" | awk -v m=$middle 'NR == m {printf "%.1f", $1 / 1000}')" \
       "$(sort -n -k2,2 <<<"$results" | awk -v m=$middle 'NR == m {printf "%.1f", $2 / 1024}')"
}

empty_data_folder
floor=$(measure "$build/bench/bare_window" "bare window")
vertora=$(measure "$build/vertora" "VERTORA")
fill_data_folder
with_data=$(measure "$build/vertora" "VERTORA")
empty_data_folder
read -r floor_ms floor_mb <<<"$floor"
read -r vertora_ms vertora_mb <<<"$vertora"
read -r data_ms data_mb <<<"$with_data"
printf "  with a 100,000-entry tape and every input remembered: %.1f ms, %.1f MB resident (without: %.1f ms, %.1f MB)\n" \
  "$data_ms" "$data_mb" "$vertora_ms" "$vertora_mb"

awk -v fm="$floor_ms" -v fr="$floor_mb" -v vm="$vertora_ms" -v vr="$vertora_mb" -v runs="$runs" '
BEGIN {
  printf "start-up to a mapped window, median of %d runs on Xvfb\n", runs
  printf "  %-28s %8.1f ms %8.1f MB resident\n", "bare Qt window, five tabs", fm, fr
  printf "  %-28s %8.1f ms %8.1f MB resident\n", "vertora selector", vm, vr
  time_ratio = vm / fm
  printf "  ratio %.2fx time (target <= 1.3x), %.2fx memory; %.1f MB (target < 45 MB)\n",
         time_ratio, vr / fr, vr
  missed = time_ratio > 1.3 || vr >= 45
  print missed ? "over target" : "within target"
  exit missed
}'
