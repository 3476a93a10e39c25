// The layout tests run again under a settings tool's platform theme; this
// holds that the theme's font and palette did reach the program, so that a
// pass there means the windows fit them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace {

TEST(DesktopTheme, FontAndPaletteAreTheDesktops) {
  const QString points = qEnvironmentVariable("VERTORA_EXPECT_DESKTOP_FONT_POINTS");
  if (points.isEmpty()) GTEST_SKIP() << "no desktop theme set for this run";
  EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), points.toDouble());
  const QPalette palette = QApplication::palette();
  const bool dark =
      palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
  EXPECT_EQ(dark, qEnvironmentVariableIsSet("VERTORA_EXPECT_DARK_PALETTE"));
}

}  // namespace
