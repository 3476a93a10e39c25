// Not a check: scripts/screenshots.sh runs this on the virtual display where
// the real program is showing, to photograph the screen. Skipped otherwise.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

TEST(ScreenGrab, SavesTheWholeScreen) {
  const QString file = qEnvironmentVariable("VERTORA_SCREEN_GRAB");
  if (file.isEmpty())
    GTEST_SKIP() << "set VERTORA_SCREEN_GRAB to a PNG file to photograph the screen";
  const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  ASSERT_FALSE(screen.isNull());
  EXPECT_TRUE(screen.save(file)) << file.toStdString();
}

}  // namespace
