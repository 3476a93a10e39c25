/*
 * Puts F1 help for a form's manual page on three kinds of window: the form's window, its schedule
 * window and the dialogs opened over the form. All three go through ShowFormHelp. It also adds
 * Contents and Keyboard Shortcuts to the selector's Help menu. The schedule and selector paths
 * reach the menu bar through the window's layout, and they reuse or create the Help menu by its
 * text. The lambdas capture the form by reference, so the FormSpec must outlive the actions made
 * here.
 */
#include "platform/help/help_feature.h"

#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "forms/calculator_form.h"
#include "platform/help/help_window.h"
#include "platform/schedule/schedule_window.h"
#include "platform/window/command_keys.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

const QString kFormHelpText = QStringLiteral("&Help on This Form");

// Only a menu bar set on the window's layout is found; a window with no layout, or no bar in it,
// gives nullptr.
QMenuBar* MenuBarOf(QWidget* window) {
  return window->layout() != nullptr ? qobject_cast<QMenuBar*>(window->layout()->menuBar())
                                     : nullptr;
}

QMenu* HelpMenuOf(QMenuBar* bar) {
  // Reuses a top menu whose text is exactly "&Help", mnemonic included; if there is none, one is
  // appended to the bar.
  for (QAction* top : bar->actions()) {
    if (top->menu() != nullptr && top->text() == QLatin1String("&Help")) return top->menu();
  }
  return bar->addMenu(QStringLiteral("&Help"));
}

// F1 over `window` (a schedule or a dialog opened from the form): the
// form's page opens over it, and it stays open.
QAction* FormHelpAction(QWidget* window, const FormSpec& form) {
  // The action is parented to the window, so it is deleted with the schedule or dialog it serves.
  auto* help = new QAction(kFormHelpText, window);
  help->setShortcut(kHelpKeys);
  QObject::connect(help, &QAction::triggered, window,
                   [window, &form] { ShowFormHelp(form.className, window); });
  return help;
}

class HelpFeature : public WindowFeature {
 public:
  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    QWidget* window = host.widget()->window();
    AddWindowCommand(window, kFormHelpText, kHelpKeys,
                     [window, &form] { ShowFormHelp(form.className, window); });
  }

  // In the schedule's own Help menu.
  void addToScheduleWindow(ScheduleWindow& schedule, QtDialogHost& /*host*/,
                           const FormSpec& form) override {
    QAction* help = FormHelpAction(&schedule, form);
    // Without a menu bar, the action goes on the schedule widget itself: its shortcut still fires,
    // but it appears in no menu.
    if (QMenuBar* bar = MenuBarOf(&schedule)) {
      HelpMenuOf(bar)->addAction(help);
    } else {
      schedule.addAction(help);
    }
  }

  // What-if, goal seek and Compare work on the form: F1 there opens its page.
  void addToFormDialog(QDialog& dialog, QtDialogHost& /*host*/, const FormSpec& form) override {
    dialog.addAction(FormHelpAction(&dialog, form));
  }
};

}  // namespace

std::unique_ptr<WindowFeature> MakeHelpFeature() {
  return std::make_unique<HelpFeature>();
}

void AddHelpToSelector(QtDialogHost& selector) {
  QWidget* window = selector.widget()->window();
  QMenuBar* bar = MenuBarOf(window);
  if (bar == nullptr) return;
  QMenu* menu = HelpMenuOf(bar);
  // Captured before any insertion, so both new actions and the separator land above what was
  // first. With an empty menu, insertAction with nullptr appends and no separator is added.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  auto* contents = new QAction(QStringLiteral("&Contents"), menu);
  contents->setShortcut(kHelpKeys);
  QObject::connect(contents, &QAction::triggered, window,
                   [window] { ShowHelpPage(QString::fromLatin1(kContentsPage), window); });
  auto* keys = new QAction(QStringLiteral("&Keyboard Shortcuts"), menu);
  QObject::connect(keys, &QAction::triggered, window,
                   [window] { ShowHelpPage(QString::fromLatin1(kKeysPage), window); });
  menu->insertAction(first, contents);
  menu->insertAction(first, keys);
  if (first != nullptr) menu->insertSeparator(first);
}

}  // namespace vertora
