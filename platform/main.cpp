// The desktop program: the selector window, until it closes.
#include <QApplication>

#include "platform/vertora_app.h"

int main(int /*argc*/, char** argv) {
  // The program takes no arguments; Qt gets only the program name and reads
  // its own settings from its environment variables.
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  QApplication application(qtArgc, qtArgv);

  vertora::CVertoraApp app;
  app.InitInstance();
  return app.ExitInstance();
}
