// Loans compared from the planner's window: the command, the dialog's named
// fields and Tab order, loans kept as the inputs change, a renamed loan, and
// the table and chart of the schedule window against the planner's own
// figures.
#include "platform/what_if/loan_compare_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "finance/loan_compare.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

void PressShortcut(QWidget* window, const char* keys) {
  const QKeySequence sequence(QString::fromLatin1(keys), QKeySequence::PortableText);
  const QKeyCombination combination = sequence[0];
  PressKey(window, combination.key(), combination.keyboardModifiers());
}

// OK in the planner: the results it shows, in the compared columns' order.
std::vector<std::string> PlannerResults(const OpenForm& planner) {
  {
    ModalDriver driver;
    driver.expect(
        "the loan schedule", [](QWidget* w) { return w->windowTitle() == "Loan schedule"; },
        [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    planner.click("ok");
  }
  std::vector<std::string> shown;
  for (const char* name :
       {"payment", "last_payment", "count", "payoff_date", "total_interest", "interest_saved"}) {
    shown.push_back(planner.text(name).toStdString());
  }
  return shown;
}

// The planner's compare dialog, opened (or brought back) from the planner by its shortcut.
LoanCompareDialog* OpenCompare(QWidget* plannerWindow) {
  ShowActive(plannerWindow);
  QApplication::processEvents();
  PressShortcut(plannerWindow, kCompareShortcut);
  auto* dialog = plannerWindow->findChild<LoanCompareDialog*>();
  // A transient window counts as active with its owner: wait for the dialog itself.
  if (dialog != nullptr) {
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
  }
  return dialog;
}

TEST(LoanCompareDialog, CompareWithThreeScenarios) {
  OpenForm planner("LOAN_PLANNER");
  QWidget* window = planner.window()->window();
  EXPECT_NE(MenuItem(window, "Co&mpare..."), nullptr) << "in the window's context menu";

  struct Loan {
    QString amount, rate, payments, firstDate;
  };
  const Loan loans[] = {{"200000", "6", "360", "2027-01-01"},
                        {"200000", "5.5", "180", "2027-01-01"},
                        {"150000", "4.25", "240", "2027-03-15"}};
  std::vector<std::vector<std::string>> planned;
  LoanCompareDialog* dialog = nullptr;
  for (const Loan& loan : loans) {
    planner.type("amount", loan.amount);
    planner.type("rate", loan.rate);
    planner.type("payments", loan.payments);
    planner.type("first_date", loan.firstDate);
    planned.push_back(PlannerResults(planner));

    LoanCompareDialog* opened = OpenCompare(window);
    ASSERT_NE(opened, nullptr);
    if (dialog != nullptr) {
      EXPECT_EQ(opened, dialog) << "one dialog keeps the window's loans";
    }
    dialog = opened;
    EXPECT_FALSE(dialog->isModal()) << "the planner stays usable beside it";
    ASSERT_EQ(QApplication::focusWidget(), dialog->addButton());
    PressKey(dialog->addButton(), Qt::Key_Return);
    PressKey(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
  }

  // The planner's own schedule window offers it too: the schedule closes, the dialog comes back.
  ShowActive(window);
  {
    ModalDriver driver;
    driver.expect(
        "the loan schedule", [](QWidget* w) { return w->windowTitle() == "Loan schedule"; },
        [](QWidget* w) { PressShortcut(w, kCompareShortcut); });
    planner.click("ok");
    QCoreApplication::processEvents();  // the dialog opens once the schedule has closed
  }
  EXPECT_EQ(window->findChild<LoanCompareDialog*>(), dialog);
  ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
  for (std::size_t place = 0; place < kMaxLoanScenarios; ++place) {
    EXPECT_EQ(dialog->nameField(place)->accessibleName(),
              QStringLiteral("Name of scenario %1").arg(QChar(char16_t(u'A' + place))));
    EXPECT_EQ(dialog->removeButton(place)->accessibleName(),
              QStringLiteral("Remove scenario %1").arg(QChar(char16_t(u'A' + place))));
  }
  EXPECT_EQ(dialog->nameField(1)->text(), "B");
  EXPECT_TRUE(dialog->inputsLabel(1)->text().startsWith(
      "Loan amount: 200000, Annual interest rate %: 5.5, Number of payments: 180"))
      << dialog->inputsLabel(1)->text().toStdString();
  EXPECT_FALSE(dialog->nameField(3)->isEnabled()) << "D is free";
  // Tab reads each loan's name and Remove, then the buttons; D's are skipped while free.
  std::vector<QWidget*> stops;
  for (QWidget* stop : TabStops(dialog->nameField(0))) {
    if (stop->isEnabled()) stops.push_back(stop);
  }
  const std::vector<QWidget*> expectedStops = {
      dialog->nameField(0), dialog->removeButton(0), dialog->nameField(1), dialog->removeButton(1),
      dialog->nameField(2), dialog->removeButton(2), dialog->addButton(),  dialog->compareButton()};
  ASSERT_GE(stops.size(), expectedStops.size());
  EXPECT_EQ(std::vector<QWidget*>(stops.begin(), stops.begin() + expectedStops.size()),
            expectedStops);

  // B renamed from the keyboard; Enter in its name compares.
  // From Add current: Compare, Close, then round to A's name and Remove, and B's name.
  QWidget* focus = dialog->addButton();
  ASSERT_EQ(QApplication::focusWidget(), focus);
  for (int i = 0; i < 5; ++i) {
    PressKey(focus, Qt::Key_Tab);
    focus = QApplication::focusWidget();
  }
  ASSERT_EQ(focus, dialog->nameField(1));
  dialog->nameField(1)->selectAll();
  TypeText(dialog->nameField(1), "Fifteen years");

  Schedule shown;
  int chartLines = 0;
  {
    ModalDriver driver;
    driver.expect(
        "the schedule window", [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w); },
        [&](QWidget* w) {
          auto* schedule = qobject_cast<ScheduleWindow*>(w);
          shown = schedule->schedule();
          EXPECT_EQ(schedule->rowsView()->model()->rowCount(), 3);
          schedule->showChart();
          for (QChartView* view : schedule->chartViews()) {
            for (QAbstractSeries* series : view->chart()->series()) {
              if (qobject_cast<QLineSeries*>(series) != nullptr) ++chartLines;
            }
          }
          PressKey(schedule, Qt::Key_Escape);
        });
    PressKey(dialog->nameField(1), Qt::Key_Return);
  }
  EXPECT_EQ(shown.title, "Loans compared");
  ASSERT_EQ(shown.rows.size(), 3u);
  const char* names[] = {"A", "Fifteen years", "C"};
  for (std::size_t i = 0; i < 3; ++i) {
    std::vector<std::string> expected = planned[i];
    expected.insert(expected.begin(), names[i]);
    EXPECT_EQ(shown.rows[i], expected) << "the planner's own figures for " << names[i];
  }
  EXPECT_EQ(chartLines, 3) << "a balance line per loan";

  // Removing a loan frees its place for the next Add current.
  dialog->removeButton(1)->click();
  EXPECT_FALSE(dialog->nameField(1)->isEnabled());
  dialog->addButton()->click();
  EXPECT_EQ(dialog->nameField(1)->text(), "B");
  dialog->addButton()->click();
  EXPECT_FALSE(dialog->addButton()->isEnabled()) << "four loans at most";
  EXPECT_EQ(dialog->scenarios().size(), kMaxLoanScenarios);
  PressKey(dialog, Qt::Key_Escape);
}

// Pictures of three loans compared, into $VERTORA_SCREENSHOT_DIR when set;
// scripts/screenshots.sh runs it on a virtual X display.
TEST(ScheduleScreenshot, LoansCompared) {
  const auto loan = [](std::string name, const char16_t* rate, const char16_t* payments,
                       const char16_t* extra) {
    LoanScenario scenario{std::move(name), {}};
    for (const auto& [input, text] :
         {std::pair{"amount", u"200000"}, std::pair{"rate", rate}, std::pair{"payments", payments},
          std::pair{"first_date", u"2027-01-31"}, std::pair{"extra", extra}}) {
      scenario.fields.emplace_back(LoanPlannerForm().inputNamed(input)->id, text);
    }
    return scenario;
  };
  const std::vector<LoanScenario> loans = {loan("30 years", u"6", u"360", u""),
                                           loan("15 years", u"5.5", u"180", u""),
                                           loan("30 years, extras", u"6", u"360", u"12-360:200")};
  ScheduleWindow window(CompareLoans(loans), nullptr);
  window.resize(820, 620);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  SaveTableAndChart(window, "compare-table.png", "compare-chart.png");
}

}  // namespace
}  // namespace vertora::gui_test
