// What-if table and goal seek from a form window, by keyboard alone: the
// shortcuts and context menu entries, the dialogs' named fields, Tab order,
// Enter and Escape, and the grid in the schedule window.
#include "platform/what_if/what_if_dialogs.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "app/catalogue.h"
#include "forms/dialog_template.h"
#include "forms/what_if.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// Top-level windows are told apart by object name alone, so each ModalDriver expectation below
// names the dialog it waits for as "what-if-dialog", "goal-seek-dialog" or "what-if-progress".
bool HasObjectName(QWidget* window, const char* name) {
  return window->objectName() == name;
}

// Parses the portable text, such as "Ctrl+Shift+T", and sends only the first key combination of
// the sequence to `window`, with its modifiers; any later chord would be dropped.
void PressShortcut(QWidget* window, const char* keys) {
  const QKeySequence sequence(QString::fromLatin1(keys), QKeySequence::PortableText);
  const QKeyCombination combination = sequence[0];
  PressKey(window, combination.key(), combination.keyboardModifiers());
}

TEST(WhatIfDialogs, EveryFormWindowOffersBothInItsContextMenu) {
  OpenForm form("ROA_3_2");
  QWidget* window = form.window()->window();
  // With ActionsContextMenu the window's own actions() are its context menu, so reading their
  // texts is enough to check what a right-click offers.
  EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);
  QStringList texts;
  for (const QAction* action : window->actions()) texts << action->text();
  EXPECT_TRUE(texts.contains("What-if table...")) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains("Goal seek...")) << texts.join(", ").toStdString();
}

TEST(WhatIfDialogs, ATwoInputTableFromTheKeyboardOpensInTheScheduleWindow) {
  OpenForm form("PASKOLOS_6_7");
  form.type("mortgage_amount", "200000");
  QWidget* window = form.window()->window();
  // The window is shown and activated first so that the shortcut pressed at the end of the block
  // reaches it.
  ShowActive(window);
  Schedule shown;
  int chartLines = 0;
  {
    // Each expectation pairs a test that picks out the window with what to do to it; the handlers
    // run as those windows come up during the shortcut press at the end of the block.
    ModalDriver driver;
    driver.expect(
        "the what-if dialog", [](QWidget* w) { return HasObjectName(w, "what-if-dialog"); },
        [](QWidget* w) {
          auto* dialog = qobject_cast<WhatIfDialog*>(w);
          ASSERT_NE(dialog, nullptr);
          // Tab stops are walked from the row input: row input, row values, column input, column
          // values, results, which is the order the keystrokes below rely on.
          const std::vector<QWidget*> stops = TabStops(dialog->rowInput());
          ASSERT_GE(stops.size(), 5u);
          EXPECT_EQ(stops[0], dialog->rowInput());
          EXPECT_EQ(stops[1], dialog->rowValues());
          EXPECT_EQ(stops[2], dialog->columnInput());
          EXPECT_EQ(stops[3], dialog->columnValues());
          EXPECT_EQ(stops[4], dialog->results());
          for (QWidget* field : {static_cast<QWidget*>(dialog->rowInput()),
                                 static_cast<QWidget*>(dialog->rowValues()),
                                 static_cast<QWidget*>(dialog->columnInput()),
                                 static_cast<QWidget*>(dialog->columnValues()),
                                 static_cast<QWidget*>(dialog->results())}) {
            EXPECT_FALSE(field->accessibleName().isEmpty());
          }
          EXPECT_EQ(dialog->rowValues()->accessibleName(), "Row values");
          // Inputs in form order: amount, rate, periods; the columns start with "(none)".
          QWidget* focus = dialog->rowInput();
          // One Down moves the row input from the amount to the rate; the value list
          // 0.25:0.75:0.05 then gives 0.25, 0.30 … 0.75, eleven rows.
          PressKey(focus, Qt::Key_Down);
          PressKey(focus, Qt::Key_Tab);
          TypeText(dialog->rowValues(), "0.25:0.75:0.05");
          PressKey(dialog->rowValues(), Qt::Key_Tab);
          // Three Downs from "(none)" pass amount and rate and land on periods, so the three typed
          // column values become the table's columns.
          for (int i = 0; i < 3; ++i) PressKey(dialog->columnInput(), Qt::Key_Down);
          PressKey(dialog->columnInput(), Qt::Key_Tab);
          TypeText(dialog->columnValues(), "120,240,360");
          // Return in the last field accepts the dialog, which leads to the schedule window
          // handled next.
          PressKey(dialog->columnValues(), Qt::Key_Return);
        });
    driver.expect(
        "the schedule window", [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w); },
        [&](QWidget* w) {
          auto* schedule = qobject_cast<ScheduleWindow*>(w);
          // The schedule is copied out before Escape closes the window, since the checks run after
          // the driver's block ends.
          shown = schedule->schedule();
          schedule->showChart();
          for (QChartView* view : schedule->chartViews()) {
            // Series are summed over every chart view, so the count holds however many views the
            // chart is split into.
            chartLines += static_cast<int>(view->chart()->series().size());
          }
          PressKey(schedule, Qt::Key_Escape);
        });
    PressShortcut(window, kWhatIfShortcut);
  }
  // Eleven rows from the rate list; four columns, the rate column followed by one for each of 120,
  // 240 and 360 periods.
  ASSERT_EQ(shown.rows.size(), 11u);
  ASSERT_EQ(shown.columns.size(), 4u);
  EXPECT_EQ(shown.columns[0].name, "interest_rate_pct");
  EXPECT_EQ(shown.columns[3].name, "360");
  // Row 5 is 0.25 + 5 × 0.05 = 0.50.
  EXPECT_EQ(shown.rows[5], (std::vector<std::string>{"0.50", "2220.41", "1432.86", "1199.10"}));
  EXPECT_EQ(chartLines, 3) << "a line per column value";
}

// A table of seconds runs off the interface thread: its progress shows with
// Cancel, and Cancel leaves the dialog open to ask for less.
TEST(WhatIfDialogs, ALongTableShowsItsProgressAndCancelStopsIt) {
  OpenForm planner("LOAN_PLANNER");
  planner.type("amount", "200000");
  planner.type("rate", "6");
  QWidget* window = planner.window()->window();
  ShowActive(window);
  bool stillAsking = false;
  int progressShown = 0;
  {
    ModalDriver driver;
    driver.expect(
        "the what-if dialog", [](QWidget* w) { return HasObjectName(w, "what-if-dialog"); },
        [&](QWidget* w) {
          auto* dialog = qobject_cast<WhatIfDialog*>(w);
          ASSERT_NE(dialog, nullptr);
          // The row input is chosen by its item data, the field id 1573, rather than by
          // keystrokes.
          dialog->rowInput()->setCurrentIndex(dialog->rowInput()->findData(1573));
          // 1:10000:1 is ten thousand values, enough that the table cannot finish before the
          // progress handler cancels it.
          TypeText(dialog->rowValues(), "1:10000:1");  // a minute and more of loans
          PressKey(dialog->rowValues(), Qt::Key_Return);
          // Read just after the Return press returns, after the progress was cancelled, so it
          // records that Cancel left the dialog up.
          stillAsking = dialog->isVisible();
          PressKey(dialog, Qt::Key_Escape);
        });
    driver.expect(
        "its progress", [](QWidget* w) { return HasObjectName(w, "what-if-progress"); },
        [&](QWidget* w) {
          auto* progress = qobject_cast<QProgressDialog*>(w);
          ASSERT_NE(progress, nullptr);
          ++progressShown;
          // The timer is owned by the progress dialog, so if the dialog is gone before 300 ms the
          // Escape is never sent.
          QTimer::singleShot(300, progress, [progress] { PressKey(progress, Qt::Key_Escape); });
        });
    PressShortcut(window, kWhatIfShortcut);
  }
  // Exactly one progress dialog came up for the single run.
  EXPECT_EQ(progressShown, 1);
  EXPECT_TRUE(stillAsking);
  // A hidden schedule window would pass; only a visible one means a table opened despite Cancel.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<ScheduleWindow*>(top) != nullptr && top->isVisible())
        << "no table opens when cancelled";
  }
}

TEST(WhatIfDialogs, GoalSeekFromTheKeyboardWritesTheInputAndPressesTheSection) {
  OpenForm form("ROA_3_2");
  form.type("total_assets", "300");
  QWidget* window = form.window()->window();
  ShowActive(window);
  {
    ModalDriver driver;
    driver.expect(
        "the goal seek dialog", [](QWidget* w) { return HasObjectName(w, "goal-seek-dialog"); },
        [](QWidget* w) {
          auto* dialog = qobject_cast<GoalSeekDialog*>(w);
          ASSERT_NE(dialog, nullptr);
          // Tab stops from the result drop-down: result, target, input; one Tab from the result
          // therefore lands in the target.
          const std::vector<QWidget*> stops = TabStops(dialog->result());
          ASSERT_GE(stops.size(), 3u);
          EXPECT_EQ(stops[1], dialog->target());
          EXPECT_EQ(stops[2], dialog->input());
          EXPECT_EQ(dialog->target()->accessibleName(), "Target value");
          PressKey(dialog->result(), Qt::Key_Tab);
          TypeText(dialog->target(), "15");
          PressKey(dialog->target(), Qt::Key_Return);
        });
    PressShortcut(window, kGoalSeekShortcut);
  }
  // With total assets 300, a 15 % return needs a net profit of 45, since 45 / 300 × 100 = 15.
  EXPECT_EQ(form.text("net_profit"), "45");
  EXPECT_EQ(form.text("roa_pct"), "15.00");

  // Escape leaves everything as it was; an unreachable target says why and keeps the dialog.
  form.type("total_assets", "0");
  ShowActive(window);
  {
    ModalDriver driver;
    driver.expect(
        "the goal seek dialog", [](QWidget* w) { return HasObjectName(w, "goal-seek-dialog"); },
        [](QWidget* w) {
          auto* dialog = qobject_cast<GoalSeekDialog*>(w);
          TypeText(dialog->target(), "15");
          // Queued before the Return press because the message box it opens runs its own modal
          // loop; the queued call then finds the box active, answers it, and escapes the dialog.
          QTimer::singleShot(0, dialog, [dialog] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, dialog) << "a message box says why";
            EXPECT_TRUE(qobject_cast<QMessageBox*>(box)->text().startsWith("No value of"));
            PressKey(box, Qt::Key_Return);
            PressKey(dialog, Qt::Key_Escape);
          });
          PressKey(dialog->target(), Qt::Key_Return);
        });
    PressShortcut(window, kGoalSeekShortcut);
  }
  // Still 45 from the first seek: the failed attempt wrote nothing into the form.
  EXPECT_EQ(form.text("net_profit"), "45");
}

// The rate written is rounded; the worksheet keeps the solution in full behind it.
TEST(WhatIfDialogs, GoalSeekKeepsTheSolutionInFullBehindTheRoundedText) {
  OpenForm form("CASH_FLOWS");
  form.type("flows", "-1000;300;400;500");
  form.type("rate", "10");
  QWidget* window = form.window()->window();
  ShowActive(window);
  {
    ModalDriver driver;
    // The note on the full solution is closed by key so it does not hold up the goal seek.
    driver.closeOtherMessagesByKey();  // the note of the solution in full
    driver.expect(
        "the goal seek dialog", [](QWidget* w) { return HasObjectName(w, "goal-seek-dialog"); },
        [](QWidget* w) {
          auto* dialog = qobject_cast<GoalSeekDialog*>(w);
          ASSERT_NE(dialog, nullptr);
          TypeText(dialog->target(), "0");
          PressKey(dialog->target(), Qt::Key_Return);
        });
    PressShortcut(window, kGoalSeekShortcut);
  }
  // NPV is zero for flows −1000, 300, 400, 500 at about 8.8963 %: 275.49 + 337.31 + 387.20 ≈ 1000.
  EXPECT_EQ(form.text("rate"), "8.8963");
  EXPECT_EQ(form.text("npv"), "0.00");
  const auto* calculator = dynamic_cast<const CalculatorForm*>(form.dialog.get());
  ASSERT_NE(calculator, nullptr);
  // valueBehind gives the unrounded figure kept for that field only while its text is still the
  // rounded one shown.
  const std::optional<double> full =
      calculator->fieldMemory().valueBehind(form.id("rate"), u"8.8963");
  ASSERT_TRUE(full.has_value());
  // Agrees to nine decimals, far past the four the text holds, so the full solution is what the
  // next calculation uses.
  EXPECT_NEAR(*full, 8.896339469, 1e-9);
}

TEST(WhatIfDialogs, AFormsScheduleWindowOffersBothAndRunsThemOverTheForm) {
  OpenForm planner("LOAN_PLANNER");
  planner.type("amount", "1000");
  planner.type("rate", "5");
  planner.type("payments", "3");
  QWidget* window = planner.window()->window();
  ShowActive(window);
  // Both the first and the reopened schedule are found by their title, as neither is told apart
  // here by class.
  const auto isSchedule = [](QWidget* w) { return w->windowTitle() == "Loan schedule"; };
  QStringList entries;
  {
    ModalDriver driver;
    driver.expect("the schedule window", isSchedule, [&entries](QWidget* w) {
      auto* bar = w->findChild<QMenuBar*>();
      ASSERT_NE(bar, nullptr);
      for (const QAction* menu : bar->actions()) {
        if (menu->text() != "&What-if") continue;
        // Only the entries under the "&What-if" top-level menu are collected.
        for (const QAction* entry : menu->menu()->actions()) entries << entry->text();
      }
      PressShortcut(w, kGoalSeekShortcut);  // closes the schedule, then asks over the form
    });
    driver.expect(
        "the goal seek dialog", [](QWidget* w) { return HasObjectName(w, "goal-seek-dialog"); },
        [window](QWidget* w) {
          auto* dialog = qobject_cast<GoalSeekDialog*>(w);
          ASSERT_NE(dialog, nullptr);
          EXPECT_EQ(dialog->parentWidget(), window);
          EXPECT_EQ(dialog->result()->currentText(), "Payment");
          EXPECT_EQ(dialog->input()->currentText(), "Loan amount");
          TypeText(dialog->target(), "400");
          // A target payment of 400 makes the seek change the loan amount, and the form then opens
          // a new schedule.
          PressKey(dialog->target(), Qt::Key_Return);
        });
    driver.expect("the new schedule", isSchedule, [](QWidget* w) { PressKey(w, Qt::Key_Escape); });
    // Pressing OK opens the first schedule, and every expectation above follows from it.
    planner.click("ok");
    QCoreApplication::processEvents();  // the goal seek waits for the schedule to close
  }
  // The schedule's What-if menu carries the form's commands, including the planner's Compare.
  EXPECT_EQ(entries, (QStringList{"What-if table...", "Goal seek...", "Co&mpare..."}));
  EXPECT_EQ(planner.field("payment")->text(), "400.00");
}

QString AccessibleName(QWidget* widget) {
  // The name is read through the accessibility interface, as assistive tools get it, rather than
  // from the widget property; a widget with no interface reads as empty.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// The drop-downs are named by their labels (not by the item shown), their
// items read as the form's labels with the field's name behind them, and
// the result offered is what the key pressed last solved.
TEST(WhatIfDialogs, DropDownsReadAsLabelsAndOfferWhatTheLastKeySolved) {
  OpenForm tvm("TVM");
  for (const auto& [name, text] :
       {std::pair{"n", "360"}, {"i", "6"}, {"pv", "200000"}, {"fv", "0"}}) {
    tvm.type(name, text);
  }
  QWidget* window = tvm.window()->window();
  ShowActive(window);
  const auto goalSeek = [window](std::function<void(GoalSeekDialog*)> check) {
    ModalDriver driver;
    driver.expect(
        "the goal seek dialog", [](QWidget* w) { return HasObjectName(w, "goal-seek-dialog"); },
        [check](QWidget* w) {
          check(qobject_cast<GoalSeekDialog*>(w));
          PressKey(w, Qt::Key_Escape);
        });
    PressShortcut(window, kGoalSeekShortcut);
  };
  // With nothing pressed yet, the dialog is expected to preselect the first result of the first
  // section.
  const int firstResult = tvm.description->sections.front().results.front().id;
  goalSeek([firstResult](GoalSeekDialog* dialog) {  // nothing pressed yet: the first, as before
    EXPECT_EQ(dialog->result()->currentData().toInt(), firstResult);
  });
  tvm.click("solve_pmt");
  ShowActive(window);
  goalSeek([&tvm](GoalSeekDialog* dialog) {
    EXPECT_EQ(AccessibleName(dialog->result()), "Result");
    EXPECT_EQ(AccessibleName(dialog->input()), "Input to change");
    QComboBox* result = dialog->result();
    EXPECT_EQ(result->currentData().toInt(), tvm.id("pmt"));
    EXPECT_EQ(result->currentData(kFieldNameRole).toString(), "pmt");
    // The shown text is the form's label for the field, looked up from the dialog template.
    EXPECT_EQ(result->currentText().toStdString(),
              FieldLabel(*FindDialogTemplate(tvm.description->templateId), tvm.id("pmt")));
    for (QComboBox* list : {result, dialog->input()}) {
      for (int i = 0; i < list->count(); ++i) {
        // No item text ends in "(name)"; the field's name is held in kFieldNameRole instead.
        EXPECT_FALSE(
            list->itemText(i).endsWith(u'(' + list->itemData(i, kFieldNameRole).toString() + u')'))
            << list->itemText(i).toStdString();
      }
    }
  });
  ShowActive(window);
  ModalDriver driver;
  driver.expect(
      "the what-if dialog", [](QWidget* w) { return HasObjectName(w, "what-if-dialog"); },
      [&tvm](QWidget* w) {
        auto* dialog = qobject_cast<WhatIfDialog*>(w);
        EXPECT_EQ(AccessibleName(dialog->rowInput()), "Row input");
        EXPECT_EQ(AccessibleName(dialog->columnInput()), "Column input");
        QListWidget* results = dialog->results();
        for (int i = 0; i < results->count(); ++i) {
          // After solve_pmt, only the payment entry in the results list is checked, and every
          // other entry is unchecked.
          const bool isPmt = results->item(i)->data(Qt::UserRole).toInt() == tvm.id("pmt");
          EXPECT_EQ(results->item(i)->checkState() == Qt::Checked, isPmt) << i;
        }
        PressKey(w, Qt::Key_Escape);
      });
  PressShortcut(window, kWhatIfShortcut);
}

// Pictures of a two-input table and its chart for README, into
// $VERTORA_SCREENSHOT_DIR when set; scripts/screenshots.sh runs it on a
// virtual X display.
TEST(ScheduleScreenshot, WhatIfTableAndChart) {
  const FormSpec& form = *FindForm("PASKOLOS_6_7");
  const std::vector<std::pair<int, std::u16string>> fields = {{1442, u"200000"}};
  // The table is computed directly, with no dialog: rate values by row, four period counts by
  // column, and the period payment as the only result.
  const WhatIfGrid grid =
      RunWhatIf({&form,
                 fields,
                 {{form.inputNamed("interest_rate_pct"), ValuesOf("0.25:0.75:0.05")},
                  {form.inputNamed("periods"), ValuesOf("120,180,240,360")}},
                 {form.resultNamed("period_payment")}});
  ScheduleWindow window(WhatIfSchedule(grid, fields), nullptr);
  window.resize(820, 620);
  window.show();
  // The window must be exposed before it is grabbed, or the pictures could be blank.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  SaveTableAndChart(window, "what-if-table.png", "what-if-chart.png");
}

}  // namespace
}  // namespace vertora::gui_test
