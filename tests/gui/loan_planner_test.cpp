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
#include "platform/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

enum Field {
  kAmount = 1571,
  kRate = 1572,
  kPayments = 1573,
  kPerYear = 1574,
  kFirstDate = 1576,
  kExtra = 1577,
  kPayment = 1579,
  kLastPayment = 1580,
  kCount = 1581,
  kPayoffDate = 1584,
  kInterestSaved = 1585,
};

struct Planner {
  Planner() : dialog(CreateDialog("LOAN_PLANNER")), host(*dialog, nullptr) {
    dialog->onInitDialog(host);
    host.widget()->show();
  }
  void type(int id, const QString& text) { TypeText(host.control(id), text); }
  QString shown(int id) const { return qobject_cast<QLineEdit*>(host.control(id))->text(); }

  std::unique_ptr<Dialog> dialog;
  QtDialogHost host;
};

TEST(LoanPlannerWindow, OkShowsTheResultsAndOpensTheSchedule) {
  Planner planner;
  auto* perYear = qobject_cast<QComboBox*>(planner.host.control(kPerYear));
  ASSERT_NE(perYear, nullptr);
  EXPECT_EQ(perYear->currentData().toString(), "12") << "a fresh window plans monthly payments";

  planner.type(kAmount, "1000");
  planner.type(kRate, "5");
  planner.type(kPayments, "3");
  planner.type(kFirstDate, "2027-01-31");
  planner.type(kExtra, "2:100");

  QString schedule;
  {
    ModalDriver driver;
    driver.expect(
        "the schedule window", [](QWidget* w) { return w->windowTitle() == "Loan schedule"; },
        [&schedule](QWidget* w) {
          auto* window = qobject_cast<ScheduleWindow*>(w);
          ASSERT_NE(window, nullptr);
          schedule = QString::fromStdString(ScheduleText(window->schedule()));
          window->reject();
        });
    ClickButton(planner.host.widget(), kOkButton);
  }
  EXPECT_EQ(planner.shown(kPayment), "336.11");
  EXPECT_EQ(planner.shown(kLastPayment), "235.71");
  EXPECT_EQ(planner.shown(kCount), "3");
  EXPECT_EQ(planner.shown(kPayoffDate), "2027-03-31");
  EXPECT_EQ(planner.shown(kInterestSaved), "0.41");
  EXPECT_TRUE(schedule.contains("Extras: 2:100.00")) << schedule.toStdString();
  EXPECT_TRUE(
      schedule.contains(QRegularExpression("\\b2 +2027-02-28 +336\\.11 +2\\.78 +333\\.33 "
                                           "+100\\.00 +234\\.73\\n")))
      << schedule.toStdString();
}

TEST(LoanPlannerWindow, BadFieldsGetAMessageEachAndNoSchedule) {
  Planner planner;
  planner.type(kAmount, "ten");
  planner.type(kRate, "5");
  planner.type(kPayments, "12");
  planner.type(kExtra, "3:1;x");
  {
    ModalDriver driver;  // any other window, a schedule too, fails the test
    driver.expectMessage("ERROR !!!", "Loan amount must be a number of at least 0.01 !!!");
    driver.expectMessage("ERROR !!!",
                         "Extra repayments: \"x\" is not of the form k:amount (with payment k) or "
                         "k-m:amount (with each of the payments k to m).");
    ClickButton(planner.host.widget(), kOkButton);
  }
  EXPECT_EQ(planner.shown(kPayment), "NaN");
  EXPECT_EQ(planner.shown(kPayoffDate), "NaN");
}

}  // namespace
}  // namespace vertora::gui_test
