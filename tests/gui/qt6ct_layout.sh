#!/usr/bin/env bash
# The layout tests under qt6ct, the usual way to set a Qt font, style and
# palette outside KDE: on a private X display (the offscreen platform loads
# no platform theme), with a qt6ct configuration of this run's own.
#   qt6ct_layout.sh GUI_TESTS FILTER FONT_POINTS SCALE STYLE PALETTE
# PALETTE is a colour scheme file of qt6ct's, or "none" for the style's own.
# Skipped (77) where qt6ct or a virtual X display is missing.
set -euo pipefail
tests=$1 filter=$2 points=$3 scale=$4 style=$5 palette=$6
command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null || exit 77
compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqt6ct.so" >/dev/null || exit 77

home=$(mktemp -d /tmp/vertora-qt6ct.XXXXXX)
trap 'rm -rf "$home"' EXIT
custom=false
[ "$palette" = none ] || custom=true
# qt6ct reads its file from the configuration folder, which the tests'
# QStandardPaths test mode moves under ~/.qttest.
for folder in "$home/.config/qt6ct" "$home/.qttest/config/qt6ct"; do
  mkdir -p "$folder"
  cat >"$folder/qt6ct.conf" <<CONF
[Appearance]
style=$style
custom_palette=$custom
color_scheme_path=$palette
standard_dialogs=default

[Fonts]
general="DejaVu Sans,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="DejaVu Sans Mono,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
done
unset QT_STYLE_OVERRIDE
export HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORMTHEME=qt6ct QT_SCALE_FACTOR=$scale
export VERTORA_EXPECT_DESKTOP_FONT_POINTS=$points
[ "$custom" = false ] || export VERTORA_EXPECT_DARK_PALETTE=1
exec xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb "$tests" --gtest_brief=1 \
  --gtest_filter="DesktopTheme.*:$filter"
