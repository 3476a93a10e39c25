// The GUI tests run on one QApplication, as the program does, offscreen
// unless QT_QPA_PLATFORM names another platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/vertora_app.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  vertora::CVertoraApp::PrepareApplication();
  return RUN_ALL_TESTS();
}
