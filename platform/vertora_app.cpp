#include "platform/vertora_app.h"

#include <QApplication>
#include <QTimer>

#include "app/selector.h"
#include "platform/artwork.h"
#include "platform/dialog_units.h"
#include "platform/form_keeper.h"
#include "platform/keep_actions.h"
#include "platform/qt_dialog_host.h"
#include "report/report_window.h"

namespace vertora {

void CVertoraApp::PrepareApplication() {
  DescribeApplication();
  // The desktop's icon theme first (the installed icon, or the user's own),
  // the icon drawn here when the theme has none.
  QApplication::setWindowIcon(QIcon::fromTheme(kDesktopId, ApplicationIcon()));
  SubstituteDialogFonts();
}

void CVertoraApp::DescribeApplication() {
  QApplication::setApplicationName(QStringLiteral("Vertora"));
  QApplication::setOrganizationName(QStringLiteral("Vertora"));
  QApplication::setApplicationVersion(QStringLiteral(VERTORA_VERSION));
  // Lets a dock or task bar match the windows to the desktop entry and its icon.
  QGuiApplication::setDesktopFileName(kDesktopId);
}

bool CVertoraApp::InitInstance(const QString& scenario) {
  PrepareApplication();
  SetReportHost(&reportHost_);
  QtDialogHost::setApplicationCommands(
      [this](int command, DialogHost& from) { return onCommand(command, from); });

  FormKeeper keeper(FormKeeper::defaultFolder());
  FormKeeper::install(&keeper);
  MAIN_TAB selector;
  QtDialogHost host(selector, nullptr);
  mainWindow_ = &host;
  selector.onInitDialog(host);
  InstallSelectorKeeping(host);
  if (!scenario.isEmpty()) {
    QTimer::singleShot(0, host.widget(), [&host, scenario] { OpenScenarioFile(scenario, host); });
  }
  host.exec();
  FormKeeper::install(nullptr);
  mainWindow_ = nullptr;
  return false;
}

int CVertoraApp::ExitInstance() {
  QtDialogHost::setApplicationCommands(nullptr);
  SetReportHost(nullptr);
  return 0;
}

void CVertoraApp::ShowAboutBox(DialogHost& from) {
  CAboutDlg about;
  from.runModal(about);
}

bool CVertoraApp::onCommand(int command, DialogHost& from) {
  switch (command) {
    case kAboutCommand:
      ShowAboutBox(from);
      return true;
    case kExitCommand:
      // As closing the main window: the selector takes it as Cancel.
      if (mainWindow_ != nullptr) mainWindow_->widget()->close();
      return true;
    default:
      return false;
  }
}

}  // namespace vertora
