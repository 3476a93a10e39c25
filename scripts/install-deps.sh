#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Vertora.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev             # Qt 6 Widgets, Print Support (desktop program)
  qt6-charts-dev qt6-svg-dev         # the schedule window's chart; its SVG export
  libqt6opengl6-dev                  # Qt6OpenGL's CMake files, which Qt6Charts' need (Debian omits it)
  nlohmann-json3-dev                 # JSON: dialog templates, batch mode
  libcli11-dev                       # command-line parsing of vertora-calc
  libgtest-dev libgmock-dev          # unit tests
  libbenchmark-dev                   # bench/
  libboost-dev                       # Boost.Multiprecision: exact reference for the annuity tests
  fonts-liberation                   # metric-compatible stand-in for Arial
  xvfb xauth                         # screenshots on a virtual display
  qt6ct                              # layout tests under the settings tool's theme, font and palette
  at-spi2-core dbus python3-pyatspi  # accessibility test: the AT-SPI bus and a client that walks its tree
  librsvg2-bin                       # icon sizes rendered from the SVG at build time
  desktop-file-utils appstream       # validating the desktop file and AppStream metainfo
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils  # end-to-end print test
  clang libclang-rt-14-dev           # fuzzing and sanitizers
  mawk                               # bench/batch.sh: the awk that vertora-calc --csv is timed against
  debootstrap                        # installing the package into a throwaway root
  time x11-utils                     # bench/csv_memory.sh peak memory, bench/startup.sh xwininfo
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
