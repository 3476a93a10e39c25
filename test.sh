#!/usr/bin/env bash
# Builds Vertora on a fresh Debian machine and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
# All tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# every fuzz target on its seeds and a fixed number of inputs from a fixed seed.
scripts/sanitize.sh
scripts/fuzz.sh
# The Debian package: its desktop metadata validated, then installed into a
# throwaway Debian root where both programs must run (debootstrap needs root).
if [ "$(id -u)" -eq 0 ]; then
  scripts/package-test.sh
else
  echo "package test skipped: it needs root for debootstrap"
fi
