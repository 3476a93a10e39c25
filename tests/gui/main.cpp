// The GUI tests run on one QApplication, as the program does, offscreen
// unless QT_QPA_PLATFORM names another platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/shell/vertora_app.h"
#include "tests/gui/gui_helpers.h"

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform warns about every fixed-size window and every
// menu it shows.
void DropOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QStringLiteral("does not support propagateSizeHints"))) return;
  if (text.contains(QStringLiteral("does not support grabbing the keyboard"))) return;  // menus
  g_defaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_defaultHandler = qInstallMessageHandler(DropOffscreenNoise);
  // Window geometry and other settings go to a scratch folder of this run,
  // never the user's and never one an earlier run left a window size in.
  QStandardPaths::setTestModeEnabled(true);
  const QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
  QApplication application(argc, argv);
  vertora::CVertoraApp::PrepareApplication();
  // A desktop font of another size, as a user may choose (the layout tests
  // run again at 16 pt).
  if (const double points = qEnvironmentVariable("VERTORA_TEST_FONT_POINTS").toDouble();
      points > 0) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    QApplication::setFont(font);
  }
  // A dark desktop palette, for the screenshots.
  if (qEnvironmentVariableIsSet("VERTORA_TEST_DARK_PALETTE")) {
    QApplication::setPalette(vertora::gui_test::DarkPalette());
  }
  return RUN_ALL_TESTS();
}
