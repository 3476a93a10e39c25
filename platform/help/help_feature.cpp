#include "platform/help/help_feature.h"

#include <QAction>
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

QMenuBar* MenuBarOf(QWidget* window) {
  return window->layout() != nullptr ? qobject_cast<QMenuBar*>(window->layout()->menuBar())
                                     : nullptr;
}

QMenu* HelpMenuOf(QMenuBar* bar) {
  for (QAction* top : bar->actions()) {
    if (top->menu() != nullptr && top->text() == QLatin1String("&Help")) return top->menu();
  }
  return bar->addMenu(QStringLiteral("&Help"));
}

class HelpFeature : public WindowFeature {
 public:
  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    QWidget* window = host.widget()->window();
    AddWindowCommand(window, kFormHelpText, kHelpKeys,
                     [window, &form] { ShowFormHelp(form.className, window); });
  }

  // In the schedule's own Help menu: the page opens over it, and the
  // schedule stays open.
  void addToScheduleWindow(ScheduleWindow& schedule, QtDialogHost& /*host*/,
                           const FormSpec& form) override {
    auto* help = new QAction(kFormHelpText, &schedule);
    help->setShortcut(kHelpKeys);
    QObject::connect(help, &QAction::triggered, &schedule,
                     [&schedule, &form] { ShowFormHelp(form.className, &schedule); });
    if (QMenuBar* bar = MenuBarOf(&schedule)) {
      HelpMenuOf(bar)->addAction(help);
    } else {
      schedule.addAction(help);
    }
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
