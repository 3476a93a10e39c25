#!/usr/bin/env bash
# The desktop key tests under one desktop's platform theme: on a private X
# display, as Qt's offscreen platform ignores XDG_CURRENT_DESKTOP.
#   desktop_keys.sh GUI_TESTS DESKTOP   (DESKTOP "unset" for none)
# Skipped (77) where no virtual X display can start.
set -euo pipefail
tests=$1
desktop=$2
command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null || exit 77
# Qt also guesses the desktop from these when XDG_CURRENT_DESKTOP says nothing.
unset DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID XDG_SESSION_DESKTOP
if [ "$desktop" = unset ]; then
  unset XDG_CURRENT_DESKTOP
else
  export XDG_CURRENT_DESKTOP=$desktop
fi
exec xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb \
  "$tests" --gtest_filter='DesktopKeys*' --gtest_brief=1
