// The loan planner's window: filled in as a user does, OK shows the
// results and opens the schedule in a window of its own.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "app/catalogue.h"
#include "forms/schedule.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// A fresh planner fed 1000 at 5% over three payments, with 100 extra on payment 2. Row 2 traced:
// payment 1 pays 4.17 interest and 331.94 principal, leaving 668.06. Its interest is 668.06 ×
// 5%/12 = 2.78, so 336.11 pays 333.33 principal, and with the extra 100 this leaves 234.73.
TEST(LoanPlannerWindow, OkShowsTheResultsAndOpensTheSchedule) {
  OpenForm planner("LOAN_PLANNER");
  auto* perYear = qobject_cast<QComboBox*>(planner.control("per_year"));
  ASSERT_NE(perYear, nullptr);
  EXPECT_EQ(perYear->currentData().toString(), "12") << "a fresh window plans monthly payments";

  planner.type("amount", "1000");
  planner.type("rate", "5");
  planner.type("payments", "3");
  planner.type("first_date", "2027-01-31");
  planner.type("extra", "2:100");

  QString schedule;
  {
    ModalDriver driver;
    driver.expect(
        "the schedule window", [](QWidget* w) { return w->windowTitle() == "Loan schedule"; },
        [&schedule](QWidget* w) {
          auto* window = qobject_cast<ScheduleWindow*>(w);
          ASSERT_NE(window, nullptr);
          // The schedule is read here, before reject closes its window.
          schedule = QString::fromStdString(ScheduleText(window->schedule()));
          window->reject();
        });
    planner.click("ok");
  }
  EXPECT_EQ(planner.field("payment")->text(), "336.11");
  // The third payment clears what row 2 left: 234.73 plus about 0.98 interest is 235.71.
  EXPECT_EQ(planner.field("last_payment")->text(), "235.71");
  EXPECT_EQ(planner.field("count")->text(), "3");
  // Payments fall on month ends from 2027-01-31, so February's is clamped to 2027-02-28 and the
  // third lands on 2027-03-31.
  EXPECT_EQ(planner.field("payoff_date")->text(), "2027-03-31");
  EXPECT_EQ(planner.field("interest_saved")->text(), "0.41");
  EXPECT_TRUE(schedule.contains("Extras: 2:100.00")) << schedule.toStdString();
  EXPECT_TRUE(
      schedule.contains(QRegularExpression("\\b2 +2027-02-28 +336\\.11 +2\\.78 +333\\.33 "
                                           "+100\\.00 +234\\.73\\n")))
      << schedule.toStdString();
}

// Each bad field gets a message box of its own, the amount first and then the extras. The valid
// first item 3:1 of the extras does not hide the bad x after the semicolon.
TEST(LoanPlannerWindow, BadFieldsGetAMessageEachAndNoSchedule) {
  OpenForm planner("LOAN_PLANNER");
  planner.type("amount", "ten");
  planner.type("rate", "5");
  planner.type("payments", "12");
  planner.type("extra", "3:1;x");
  {
    ModalDriver driver;  // any other window, a schedule too, fails the test
    driver.expectMessage("ERROR !!!", "Loan amount must be a number of at least 0.01 !!!");
    driver.expectMessage("ERROR !!!",
                         "Extra repayments: \"x\" is not of the form k:amount (with payment k) or "
                         "k-m:amount (with each of the payments k to m).");
    planner.click("ok");
  }
  // A refused OK leaves NaN in the results.
  EXPECT_EQ(planner.field("payment")->text(), "NaN");
  EXPECT_EQ(planner.field("payoff_date")->text(), "NaN");
}

}  // namespace
}  // namespace vertora::gui_test
