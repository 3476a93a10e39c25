#include "platform/shell/vertora_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <utility>

#include "app/catalogue.h"
#include "app/selector.h"
#include "finance/loan_compare.h"
#include "platform/help/explain_feature.h"
#include "platform/help/help_feature.h"
#include "platform/keeping/form_keeper.h"
#include "platform/keeping/keep_actions.h"
#include "platform/keeping/keeping_feature.h"
#include "platform/shell/artwork.h"
#include "platform/shell/single_instance.h"
#include "platform/what_if/loan_compare_feature.h"
#include "platform/what_if/what_if_feature.h"
#include "platform/window/access_keys.h"
#include "platform/window/command_keys.h"
#include "platform/window/dialog_units.h"
#include "platform/window/focus_keys.h"
#include "platform/window/input_links_feature.h"
#include "platform/window/qt_dialog_host.h"
#include "report/report_window.h"

namespace vertora {
namespace {

// A later start of the program: the window on top comes forward and opens
// the start's file, once the start has been answered.
void TakeLaterStart(QtDialogHost& selector, const QString& file) {
  QWidget* top = QApplication::activeModalWidget();
  if (top == nullptr) top = selector.widget();
  top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
  top->raise();
  top->activateWindow();
  if (file.isEmpty()) return;
  QTimer::singleShot(0, selector.widget(), [&selector, file] { OpenScenarioFile(file, selector); });
}

}  // namespace

void CVertoraApp::PrepareApplication() {
  DescribeApplication();
  // The desktop's icon theme first (the installed icon, or the user's own),
  // the icon drawn here when the theme has none.
  QApplication::setWindowIcon(QIcon::fromTheme(kDesktopId, ApplicationIcon()));
  SubstituteDialogFonts();
  KeepUnusedAccessKeysOutOfFields();
  RegisterWindowFeatures();
}

void CVertoraApp::RegisterWindowFeatures() {
  static bool registered = false;
  if (std::exchange(registered, true)) return;
  RegisterWindowFeature(MakeWhatIfFeature());
  RegisterWindowFeature(MakeLoanCompareFeature(), &LoanPlannerForm());
  RegisterWindowFeature(MakeKeepingFeature());
  // Margin and markup say one thing two ways: the keys read the one typed last.
  RegisterWindowFeature(MakeTypedLastWinsFeature({"margin", "markup"}), FindForm("PROFIT_MARGIN"));
  // Figures of another regression model than the one chosen would mislead.
  RegisterWindowFeature(MakeChoiceEmptiesResultsFeature("model"), FindForm("STATISTICS"));
  RegisterWindowFeature(MakeExplainFeature());
  RegisterWindowFeature(MakeHelpFeature());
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
  AddHelpToSelector(host);
  // Quit, from whichever window is in front (the selector's File menu shows it).
  QObject quitKeys;
  TakeKeysFirst(
      [this](QObject& /*receiver*/, const QKeyEvent& key) {
        if (key.keyCombination() != kQuitKeys) return false;
        quit();
        return true;
      },
      &quitKeys);
  if (laterStarts_ != nullptr) {
    QObject::connect(laterStarts_, &SingleInstance::started, host.widget(),
                     [&host](const QString& file) { TakeLaterStart(host, file); });
  }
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
      quit();
      return true;
    default:
      return false;
  }
}

void CVertoraApp::quit() {
  if (mainWindow_ == nullptr) return;
  QWidget* selector = mainWindow_->widget();
  for (QWidget* top = QApplication::activeModalWidget(); top != nullptr && top != selector;
       top = QApplication::activeModalWidget()) {
    if (!top->close()) return;  // it stays open: so does the program
  }
  // As closing the main window: the selector takes it as Cancel.
  selector->close();
}

}  // namespace vertora
