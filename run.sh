#!/usr/bin/env bash
# Builds Vertora on a fresh Debian machine and launches the desktop program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
exec build/vertora "$@"
