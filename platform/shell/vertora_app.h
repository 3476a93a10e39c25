// The application object: start-up, the selector run modally, shut-down,
// and the commands that travel past every window (About, Exit).
#pragma once

#include <QString>

#include "forms/dialog_host.h"
#include "platform/shell/qt_report_host.h"

namespace vertora {

class QtDialogHost;
class SingleInstance;

// The id shared by the desktop entry, the AppStream metainfo and the icon.
inline constexpr char kDesktopId[] = "org.vertora.vertora";

class CVertoraApp {
 public:
  // Name, icon and fonts of every window; also what the tests need.
  static void PrepareApplication();
  // Name, version and desktop id: all that --help and --version need.
  static void DescribeApplication();
  // What every form's window offers beyond its template, in the order its
  // commands show: what-if and goal seek, the loan planner's Compare, keeping,
  // Explain and Help.
  // Once a run; PrepareApplication calls it.
  static void RegisterWindowFeatures();

  // Runs the selector until it closes, with a scenario file opened over it
  // when one is given. Returns false: the process then ends.
  bool InitInstance(const QString& scenario = QString());
  int ExitInstance();
  // Later starts of the program come to the selector from now on: it comes
  // to the front and opens the scenario file each hands over.
  void ServeLaterStarts(SingleInstance* laterStarts) { laterStarts_ = laterStarts; }

  // Shows the about box over the window that asked for it.
  static void ShowAboutBox(DialogHost& from);

 private:
  bool onCommand(int command, DialogHost& from);
  // Closes every window, those over the selector first, and so ends the run.
  void quit();

  QtReportHost reportHost_;
  QtDialogHost* mainWindow_ = nullptr;
  SingleInstance* laterStarts_ = nullptr;
};

}  // namespace vertora
