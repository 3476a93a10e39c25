// Every action a form's window offers, and the schedule window it opens:
// menus, context menu entries and shortcuts, their texts, keys and order,
// for a plain form, a worksheet, the loan planner and a depreciation plan.
// The lists are written out here so that no change to how windows gather
// their commands moves, renames or drops one unseen.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>

#include "forms/schedule.h"
#include "platform/keeping/form_keeper.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// "Goal seek...  Ctrl+Shift+G"; "----" for a separator; "(off)" marks a
// disabled one.
QString ActionLine(const QAction* action) {
  if (action->isSeparator()) return QStringLiteral("----");
  QString line = action->text();
  const QString keys = action->shortcut().toString(QKeySequence::PortableText);
  if (!keys.isEmpty()) line += QStringLiteral("  ") + keys;
  if (!action->isEnabled()) line += QStringLiteral(" (off)");
  return line;
}

void ListMenu(const QString& path, const QMenu* menu, QStringList& lines) {
  for (const QAction* action : menu->actions()) {
    if (action->menu() != nullptr) {
      ListMenu(path + QStringLiteral(" > ") + action->text(), action->menu(), lines);
    } else {
      lines << path + QStringLiteral(": ") + ActionLine(action);
    }
  }
}

// The window's menu bar, its context menu (its own actions) and any other
// shortcut it holds, in the order they show.
QStringList ActionsOf(QWidget* window) {
  QStringList lines;
  if (const auto* bar = window->layout() != nullptr
                            ? qobject_cast<const QMenuBar*>(window->layout()->menuBar())
                            : nullptr) {
    for (const QAction* top : bar->actions()) {
      if (top->menu() != nullptr)
        ListMenu(QStringLiteral("menu ") + top->text(), top->menu(), lines);
    }
  }
  if (window->contextMenuPolicy() == Qt::ActionsContextMenu) {
    for (const QAction* action : window->actions())
      lines << QStringLiteral("context: ") + ActionLine(action);
  }
  for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
    if (shortcut->parent() == window)
      lines << QStringLiteral("shortcut: ") + shortcut->key().toString(QKeySequence::PortableText);
  }
  return lines;
}

// A form's window as the program opens it, with the data folder kept.
class WindowActions : public testing::Test {
 protected:
  WindowActions() {
    QSettings().remove(QStringLiteral("keep"));
    FormKeeper::install(&keeper);
  }
  ~WindowActions() override {
    FormKeeper::install(nullptr);
    QSettings().remove(QStringLiteral("keep"));
  }

  // The actions of the schedule window that `press` opens.
  static QStringList ScheduleActions(const std::function<void()>& press) {
    QStringList lines;
    ModalDriver driver;
    driver.closeOtherMessagesByKey();
    driver.expect(
        "the schedule window",
        [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
        [&lines](QWidget* w) {
          lines = ActionsOf(w);
          qobject_cast<QDialog*>(w)->reject();
        });
    press();
    return lines;
  }

  QTemporaryDir data;
  FormKeeper keeper{data.path()};
};

// What every form's window offers, in its context menu and as shortcuts.
const QStringList kWhatIf = {
    "context: What-if table...  Ctrl+Shift+T",
    "context: Goal seek...  Ctrl+Shift+G",
};
const QStringList kCompare = {"context: Co&mpare...  Ctrl+Shift+M"};
const QStringList kKeeping = {
    "context: &Open Scenario...  Ctrl+O",
    "context: &Save Scenario  Ctrl+S",
    "context: Save Scenario &As...  Ctrl+Shift+S",
    "context: ----",
    "context: &Tape  Ctrl+T",
    "context: &Clear  Ctrl+Shift+Del",
};
// Explain stays off until a press.
const QStringList kExplainAndHelp = {
    "context: ----",
    "context: &Explain  Shift+F1 (off)",
    "context: &Help on This Form  F1",
};

// The schedule window's own menus, then the form's commands in its What-if menu.
const QStringList kScheduleMenus = {
    "menu &File: Save &As...  Ctrl+Shift+S",
    "menu &File: &Export PDF...  Ctrl+E",
    "menu &File: Export C&hart...  Ctrl+Shift+E",
    "menu &File: &Print...  Ctrl+P",
    "menu &File: &Close  Ctrl+W",
    "menu &Edit: &Copy  Ctrl+C",
    "menu &Edit: Select &All  Ctrl+A",
    "menu &View: &Table  Ctrl+1",
    "menu &View: &Chart  Ctrl+2",
};
const QStringList kScheduleWhatIf = {
    "menu &What-if: What-if table...  Ctrl+Shift+T",
    "menu &What-if: Goal seek...  Ctrl+Shift+G",
};
const QStringList kScheduleHelp = {"menu &Help: &Help on This Form  F1"};

QString Joined(const QStringList& lines) {
  return lines.join(QStringLiteral("\n"));
}

TEST_F(WindowActions, PlainFormOffersWhatIfAndKeeping) {
  OpenForm form("ROA_3_2");
  EXPECT_EQ(Joined(ActionsOf(form.window())), Joined(kWhatIf + kKeeping + kExplainAndHelp));
}

TEST_F(WindowActions, WorksheetOffersWhatIfAndKeeping) {
  for (const char* worksheet : {"TVM", "CASH_FLOWS"}) {
    SCOPED_TRACE(worksheet);
    OpenForm form(worksheet);
    EXPECT_EQ(Joined(ActionsOf(form.window())), Joined(kWhatIf + kKeeping + kExplainAndHelp));
  }
}

TEST_F(WindowActions, LoanPlannerAddsCompareToItsWindowAndItsSchedule) {
  OpenForm planner("LOAN_PLANNER");
  EXPECT_EQ(Joined(ActionsOf(planner.window())), Joined(kWhatIf + kCompare + kKeeping + kExplainAndHelp));
  planner.type("amount", "1000");
  planner.type("rate", "5");
  planner.type("payments", "3");
  const QStringList shown = ScheduleActions([&] { planner.click("ok"); });
  EXPECT_EQ(Joined(shown), Joined(kScheduleMenus + kScheduleWhatIf +
                                  QStringList{"menu &What-if: Co&mpare...  Ctrl+Shift+M"} +
                                  kScheduleHelp));
}

TEST_F(WindowActions, DepreciationPlanOffersWhatIfAndKeepingInBoth) {
  OpenForm form("DEPRECIATION");
  EXPECT_EQ(Joined(ActionsOf(form.window())), Joined(kWhatIf + kKeeping + kExplainAndHelp));
  form.type("cost", "2400");
  form.type("salvage", "300");
  form.type("life", "10");
  const QStringList shown = ScheduleActions([&] { form.click("ok"); });
  EXPECT_EQ(Joined(shown), Joined(kScheduleMenus + kScheduleWhatIf + kScheduleHelp));
}

}  // namespace
}  // namespace vertora::gui_test
