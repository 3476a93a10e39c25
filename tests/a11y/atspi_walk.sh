#!/usr/bin/env bash
# The program as a screen reader meets it: runs the real vertora on a
# private Xvfb display with its own session bus and AT-SPI bus, and walks
# the accessible tree with pyatspi (atspi_walk.py). Exits 77 (skipped) with
# the reason when a piece is missing or the bus cannot start.
# Usage: atspi_walk.sh VERTORA VERTORA-CALC
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ $# -eq 2 ] || { echo "usage: $0 VERTORA VERTORA-CALC" >&2; exit 2; }
# Debian's own Python, where python3-pyatspi lives (not a user's pyenv).
py=/usr/bin/python3
[ -x "$py" ] || skip "$py is missing"
command -v xvfb-run >/dev/null || skip "xvfb-run is missing (package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (package dbus)"
"$py" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (package python3-pyatspi)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the AT-SPI bus launcher is missing (package at-spi2-core)"

# Everything runs in a session of its own, ended with the display, and with
# settings of its own: no window size left by the user or an earlier run.
export NO_AT_BRIDGE=0 GTK_A11Y=none
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" \
  dbus-run-session -- "$py" "$here/atspi_walk.py" "$1" "$2"
