// The main selector window (MAIN_TAB) with its tabs and OK dispatch, and the
// about box.
#pragma once

#include "app/selection_pages.h"
#include "forms/dialog.h"

namespace vertora {

inline constexpr int kSelectorTemplateId = 310;
inline constexpr int kAboutTemplateId = 100;
inline constexpr int kTabControlId = 1000;
inline constexpr int kAboutLinkId = 1458;
// Menu commands that no window handles itself: the application does.
inline constexpr int kAboutCommand = 57664;
inline constexpr int kExitCommand = 57665;

// OK opens the form chosen on the page on show (or says that none is); the
// selector stays open.
class MAIN_TAB : public Dialog, public TabbedDialog {
 public:
  MAIN_TAB();

  TAB_Ctrl& tabControl() override { return tabs_; }
  void onInitDialog(DialogHost& host) override;

 private:
  void dispatch(DialogHost& host);

  TAB_Ctrl tabs_;
};

// The about box: OK and Cancel close it as in any window without handlers.
class CAboutDlg : public Dialog {
 public:
  CAboutDlg() : Dialog(kAboutTemplateId) {}

  // The link shows the project's web address, fixed when the program is built.
  void onInitDialog(DialogHost& host) override;
};

}  // namespace vertora
