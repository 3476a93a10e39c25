// The floor for bench/startup.sh: the least a Qt 6 Widgets program with a
// five-tab window costs to start and to keep in memory. No templates, no
// fonts of our own, no menu: whatever the desktop program takes beyond this
// is ours.
#include <QApplication>
#include <QTabWidget>
#include <QWidget>

#include "platform/shell/quit_when_shown.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const vertora::QuitWhenShown quitWhenShown;
  QTabWidget window;
  window.setWindowTitle(QStringLiteral("bare window"));
  for (int tab = 1; tab <= 5; ++tab) window.addTab(new QWidget, QString::number(tab));
  window.resize(890, 610);  // about the selector's size
  window.show();
  return QApplication::exec();
}
