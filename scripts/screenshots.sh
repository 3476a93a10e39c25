#!/usr/bin/env bash
# Pictures of the program for a person to look at, in screenshots/:
#   <template id>.png  every dialog template rendered offscreen
#   font-16pt/<template id>.png  the same at a desktop font of 16 pt
#   dark/<template id>.png  the same in a dark desktop palette
#   selector-screen.png  the real program on a virtual X display
#   tape-window.png  the tape window with a few entries, also copied to docs/
#   schedule-table.png, schedule-chart.png  the schedule window with a
#     360-row dated schedule on the virtual display, also copied to docs/
#     for README, as is 371.png (time value of money) as worksheet-tvm.png
#   worksheet-<form>-chart.png, worksheet-<form>-chart-dark.png  each
#     worksheet's Chart key window (and its table); the NPV profile, the
#     statistics fit and the break-even chart also copied to docs/
#   charts-2x/, charts-16pt/  the worksheets' Chart key windows again at
#     twice the scale and at a 16 pt font on a 1366x768 screen, where labels
#     and marked points have the least room
# VERTORA_BUILD_DIR chooses the build directory (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VERTORA_BUILD_DIR:-build}
out=$PWD/screenshots

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel 2
mkdir -p "$out"

render() {  # folder, then environment settings
  local folder=$1
  shift
  mkdir -p "$folder"
  env VERTORA_SCREENSHOT_DIR="$folder" QT_QPA_PLATFORM=offscreen "$@" \
    "$build/tests/vertora_gui_tests" --gtest_filter='RenderTemplates.*' --gtest_brief=1
}
render "$out"
render "$out/font-16pt" VERTORA_TEST_FONT_POINTS=16
render "$out/dark" VERTORA_TEST_DARK_PALETTE=1
for setting in 2x:QT_SCALE_FACTOR=2 16pt:VERTORA_TEST_FONT_POINTS=16; do
  mkdir -p "$out/charts-${setting%%:*}"
  env VERTORA_SCREENSHOT_DIR="$out/charts-${setting%%:*}" "${setting#*:}" \
    QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/gui/screen_1366x768.json" \
    "$build/tests/vertora_gui_tests" --gtest_filter=ScheduleScreenshot.WorksheetCharts --gtest_brief=1
done

# On the virtual display: start the program, photograph the screen once its
# window is up, then end the program we started.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -eu
  "$1/vertora" &
  program=$!
  sleep 3
  VERTORA_SCREEN_GRAB="$2/selector-screen.png" QT_QPA_PLATFORM=xcb \
    "$1/tests/vertora_gui_tests" --gtest_filter=ScreenGrab.* --gtest_brief=1
  kill "$program"
  wait "$program" 2>/dev/null || true
  VERTORA_SCREENSHOT_DIR="$2" QT_QPA_PLATFORM=xcb \
    "$1/tests/vertora_gui_tests" --gtest_filter=ScheduleScreenshot.*:KeepTest.TapeScreenshot --gtest_brief=1
' grab "$build" "$out"
mkdir -p docs
cp "$out/schedule-table.png" "$out/schedule-chart.png" "$out/what-if-table.png" \
  "$out/what-if-chart.png" "$out/compare-table.png" "$out/compare-chart.png" \
  "$out/tape-window.png" docs/
cp "$out/371.png" docs/worksheet-tvm.png
cp "$out/worksheet-cash_flows-chart.png" "$out/worksheet-statistics-chart.png" \
  "$out/worksheet-break_even-chart.png" docs/
echo "Pictures in $out"
