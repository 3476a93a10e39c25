// The desktop program: the selector window, until it closes.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "platform/keeping/form_keeper.h"
#include "platform/shell/quit_when_shown.h"
#include "platform/shell/single_instance.h"
#include "platform/shell/vertora_app.h"

namespace {

void DescribeOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Calculator for business finance and managerial accounting.\n"
                     "Qt's own options (such as -platform, -style, -reverse) are accepted too."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("A scenario file (*.vertora) to open."),
                               QStringLiteral("[FILE]"));
}

}  // namespace

int main(int argc, char** argv) {
  vertora::CVertoraApp::DescribeApplication();
  {
    // --help and --version answer without a display, before the window
    // system starts; Qt's options are not known yet and pass here.
    const QCoreApplication terminal(argc, argv);
    QCommandLineParser early;
    DescribeOptions(early);
    early.parse(QCoreApplication::arguments());
    if (early.isSet(QStringLiteral("help"))) early.showHelp();
    if (early.isSet(QStringLiteral("version"))) early.showVersion();
  }
  QApplication application(argc, argv);  // takes Qt's own options out of argv
  QCommandLineParser parser;
  DescribeOptions(parser);
  parser.process(application);  // anything else is an error, told on standard error

  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    std::fputs("vertora: give one scenario file\n", stderr);
    return 2;
  }
  const QString file = files.isEmpty() ? QString() : files.front();
  // A copy already running for this user and data folder takes the file.
  vertora::SingleInstance laterStarts(vertora::FormKeeper::defaultFolder());
  if (!laterStarts.claim(file)) return 0;
  const vertora::QuitWhenShown quitWhenShown;
  vertora::CVertoraApp app;
  app.ServeLaterStarts(&laterStarts);
  app.InitInstance(file);
  return app.ExitInstance();
}
