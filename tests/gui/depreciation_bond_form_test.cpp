// The depreciation and bond worksheets on real widgets: typing into the
// fields, picking from the drop-downs, pressing the buttons, reading the
// results, and the depreciation schedule's own window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/catalogue.h"
#include "forms/schedule.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

TEST(DepreciationFormGui, OkShowsTheResultsThenTheScheduleWindow) {
  // DDB at the default rate of 2/life gives 2400 × 2/10 = 480.00 in the first year, and the total
  // is cost less salvage, 2400 − 300 = 2100.00.
  OpenForm form("DEPRECIATION");
  EXPECT_EQ(form.window()->windowTitle(), "6. Depreciation");
  form.type("cost", "2400");
  form.type("salvage", "300");
  form.type("life", "10");
  form.choose("method", "ddb");

  QString scheduleText;
  {
    ModalDriver driver;
    driver.expect(
        "the depreciation schedule",
        [](QWidget* w) { return w->windowTitle() == "Depreciation schedule"; },
        [&](QWidget* w) {
          // The results are written before the schedule opens.
          EXPECT_EQ(form.text("first_year"), "480.00");
          auto* window = qobject_cast<ScheduleWindow*>(w);
          ASSERT_NE(window, nullptr);
          scheduleText = QString::fromStdString(ScheduleText(window->schedule()));
          // Rejecting closes the schedule window so that the click on OK can finish; the text has
          // already been copied out.
          window->done(QDialog::Rejected);
        });
    form.click("ok");
  }
  // The total is read after the window closes, which shows that it stays written.
  EXPECT_EQ(form.text("total"), "2100.00");
  EXPECT_TRUE(scheduleText.contains("Declining balance")) << scheduleText.toStdString();
  EXPECT_TRUE(scheduleText.contains("22.12")) << scheduleText.toStdString();
  EXPECT_TRUE(scheduleText.contains("300.00")) << "the last book value is the salvage";
}

TEST(DepreciationFormGui, UnitsTypedLineByLineAndAMismatchSaysByHowMuch) {
  OpenForm form("DEPRECIATION");
  form.type("cost", "10000");
  form.type("salvage", "1000");
  form.type("life", "3");
  form.choose("method", "units");
  form.type("units_total", "9000");
  auto* list = qobject_cast<QPlainTextEdit*>(form.control("units_per_year"));
  ASSERT_NE(list, nullptr);
  ModalDriver driver;
  // Enter in the list starts a new line; it does not press OK.
  TypeText(list, "3000");
  PressKey(list, Qt::Key_Return);
  TypeText(list, "4000");
  PressKey(list, Qt::Key_Return);
  TypeText(list, "1000");
  EXPECT_EQ(list->toPlainText(), "3000\n4000\n1000");
  // Nothing was seen, so Enter in the list never pressed OK.
  EXPECT_TRUE(driver.seen().isEmpty());

  // 3000 + 4000 + 1000 = 8000, which is 1000 short of units_total 9000, so the error names both
  // numbers.
  driver.expectMessage(
      "ERROR !!!", "The units per year add up to 8000, 1000 fewer than the total units (9000).");
  form.click("ok");
  // A rejected input leaves every result as NaN rather than keeping an older figure.
  EXPECT_EQ(form.text("first_year"), "NaN");
  EXPECT_EQ(form.text("total"), "NaN");
}

TEST(BondFormGui, SolvePriceThenSolveYieldGoesBack) {
  OpenForm form("BOND");
  EXPECT_EQ(form.window()->windowTitle(), "7. Bonds: price, yield, duration");
  form.type("settlement", "2008-02-15");
  form.type("maturity", "2017-11-15");
  form.type("coupon", "5.75");
  form.type("yield", "6.5");
  ModalDriver driver;
  form.click("solve_price");
  // Accrued is 5.75/2 × 90/180 = 1.43750, and dirty is 94.63436 + 1.43750 = 96.07186.
  EXPECT_EQ(form.text("price"), "94.63436");
  EXPECT_EQ(form.text("accrued"), "1.43750");
  EXPECT_EQ(form.text("dirty"), "96.07186");
  EXPECT_EQ(form.text("days_accrued"), "90");
  // There are semiannual coupons from 2008-05-15 through 2017-11-15: 19 half-years apart, so 20
  // are left.
  EXPECT_EQ(form.text("coupons_left"), "20");
  EXPECT_EQ(form.text("next_coupon"), "2008-05-15");
  EXPECT_EQ(form.text("previous_coupon"), "2007-11-15");
  const QString macaulay = form.text("macaulay");
  // Comparing the length with "7.5000" checks one integer digit and four decimals without fixing
  // the value.
  EXPECT_EQ(macaulay.size(), QString("7.5000").size())
      << "four decimals: " << macaulay.toStdString();

  // The price it wrote is where Solve yield reads.
  form.type("yield", "");
  form.click("solve_yield");
  EXPECT_EQ(form.text("yield"), "6.500000");
  // The recovered yield gives back the same duration text.
  EXPECT_EQ(form.text("macaulay"), macaulay);

  // A few months from maturity no yield makes the bond worth that much.
  form.type("settlement", "2027-01-10");
  form.type("maturity", "2027-05-30");
  form.type("price", "1000000");
  driver.expectMessage("ERROR !!!",
                       "No yield from -90 % to +1000 % a coupon period gives a clean price of "
                       "1000000.00000 with these terms.");
  form.click("solve_yield");
  // A failed solve writes NaN to yield and to the figures that depend on it.
  EXPECT_EQ(form.text("yield"), "NaN");
  EXPECT_EQ(form.text("macaulay"), "NaN");
  EXPECT_EQ(form.text("coupons_left"), "1") << "what the yield does not change is shown";
}

TEST(BondFormGui, TheBasisAndFrequencyDropDownsChangeTheCoupons) {
  OpenForm form("BOND");
  form.type("settlement", "2018-07-01");
  form.type("maturity", "2048-01-01");
  form.type("coupon", "8");
  form.type("yield", "9");
  form.choose("basis", "actual/actual");
  ModalDriver driver;
  form.click("solve_price");
  EXPECT_EQ(form.text("macaulay"), "10.9191");
  // With settlement on a coupon date, nothing has accrued yet.
  EXPECT_EQ(form.text("days_accrued"), "0") << "settled on a coupon date";
  EXPECT_EQ(form.text("coupons_left"), "59");

  // Quarterly coupons double the count, 59 → 118, and with settlement on a coupon date the
  // previous coupon is the settlement date.
  form.choose("frequency", "4");
  form.click("solve_price");
  EXPECT_EQ(form.text("coupons_left"), "118");
  EXPECT_EQ(form.text("previous_coupon"), "2018-07-01");
  EXPECT_EQ(form.text("next_coupon"), "2018-10-01");
}

}  // namespace
}  // namespace vertora::gui_test
