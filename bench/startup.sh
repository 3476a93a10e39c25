#!/usr/bin/env bash
# Start-up of the desktop program on a virtual X display, measured from
# outside: time from exec until the selector window "VERTORA" is mapped, and
# resident memory once it shows. The floor is bench/bare_window.cpp, a bare
# Qt 6 window with five tabs, measured the same way.
# Targets: start-up within 1.3 times the floor; under 45 MB resident; the
# same start-up with a 100,000-entry tape in the data folder (the tape loads
# when its window first opens, not at start).
#
#   bench/startup.sh [build folder] [runs]      (default: build 10)
set -euo pipefail
build=${1:-build}
runs=${2:-10}
for tool in Xvfb xwininfo; do
  command -v $tool >/dev/null || { echo "$tool missing: run scripts/install-deps.sh" >&2; exit 1; }
done
for program in "$build/vertora" "$build/bench/bare_window"; do
  [ -x "$program" ] || { echo "$program missing: build with the GUI and benchmarks" >&2; exit 1; }
done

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
export HOME=${TMPDIR:-/tmp}/vertora-startup-home  # settings written at exit stay out of the real home
mkdir -p "$HOME"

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

floor=$(measure "$build/bench/bare_window" "bare window")
vertora=$(measure "$build/vertora" "VERTORA")
# The same with a full tape: 100,000 entries of a loan's payment solved.
data="$HOME/.local/share/Vertora/Vertora"
mkdir -p "$data"
python3 - "$data/tape.jsonl" <<'PY'
import json, sys
with open(sys.argv[1], "w") as tape:
    for i in range(100000):
        tape.write(json.dumps({"time": "2026-03-01T14:05:09+01:00", "form": "TVM",
            "fields": {"n": "360", "i": "6", "pv": str(100000 + i), "pmt": "", "fv": "0",
                       "p_y": "", "c_y": "", "timing": "end"},
            "press": ["solve_pmt"], "messages": [], "results": {"pmt": "-599.55"}}) + "\n")
PY
with_tape=$(measure "$build/vertora" "VERTORA")
rm -f "$data/tape.jsonl"
read -r floor_ms floor_mb <<<"$floor"
read -r vertora_ms vertora_mb <<<"$vertora"
read -r tape_ms tape_mb <<<"$with_tape"
printf "  with a 100,000-entry tape: %.1f ms, %.1f MB resident (without: %.1f ms, %.1f MB)\n" \
  "$tape_ms" "$tape_mb" "$vertora_ms" "$vertora_mb"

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
