// The depreciation and bond worksheets on real widgets: typing into the
// fields, picking from the drop-downs, pressing the buttons, reading the
// results, and the depreciation schedule's own window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/catalogue.h"
#include "forms/schedule.h"
#include "platform/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

struct OpenForm {
  explicit OpenForm(std::string_view className)
      : dialog(CreateDialog(className)), host(*dialog, nullptr) {
    dialog->onInitDialog(host);
    host.widget()->show();
  }
  QWidget* window() const { return host.widget(); }
  QLineEdit* field(int id) const { return qobject_cast<QLineEdit*>(host.control(id)); }
  void type(int id, const QString& text) const {
    field(id)->clear();
    TypeText(field(id), text);
  }
  // Picks the drop-down item whose keyword is `keyword`, as a user's click does.
  void choose(int id, const QString& keyword) const {
    auto* list = qobject_cast<QComboBox*>(host.control(id));
    ASSERT_NE(list, nullptr) << "no drop-down " << id;
    const int index = list->findData(keyword);
    ASSERT_GE(index, 0) << "no item " << keyword.toStdString();
    list->setCurrentIndex(index);
  }
  QString result(int id) const { return QString::fromStdU16String(host.itemText(id)); }

  std::unique_ptr<Dialog> dialog;
  QtDialogHost host;
};

enum : int { kCost = 1601, kSalvage, kLife, kMethod, kFactor, kMonths, kUnitsTotal, kUnitsPerYear };
enum : int { kFirstYear = 1609, kTotal = 1610 };

TEST(DepreciationFormGui, OkShowsTheResultsThenTheScheduleWindow) {
  OpenForm form("DEPRECIATION");
  EXPECT_EQ(form.window()->windowTitle(), "6. Depreciation");
  form.type(kCost, "2400");
  form.type(kSalvage, "300");
  form.type(kLife, "10");
  form.choose(kMethod, "ddb");

  QString scheduleText;
  {
    ModalDriver driver;
    driver.expect(
        "the depreciation schedule",
        [](QWidget* w) { return w->windowTitle() == "Depreciation schedule"; },
        [&](QWidget* w) {
          // The results are written before the schedule opens.
          EXPECT_EQ(form.result(kFirstYear), "480.00");
          auto* window = qobject_cast<ScheduleWindow*>(w);
          ASSERT_NE(window, nullptr);
          scheduleText = QString::fromStdString(ScheduleText(window->schedule()));
          window->done(QDialog::Rejected);
        });
    ClickButton(form.window(), kOkButton);
  }
  EXPECT_EQ(form.result(kTotal), "2100.00");
  EXPECT_TRUE(scheduleText.contains("Declining balance")) << scheduleText.toStdString();
  EXPECT_TRUE(scheduleText.contains("22.12")) << scheduleText.toStdString();
  EXPECT_TRUE(scheduleText.contains("300.00")) << "the last book value is the salvage";
}

TEST(DepreciationFormGui, UnitsTypedLineByLineAndAMismatchSaysByHowMuch) {
  OpenForm form("DEPRECIATION");
  form.type(kCost, "10000");
  form.type(kSalvage, "1000");
  form.type(kLife, "3");
  form.choose(kMethod, "units");
  form.type(kUnitsTotal, "9000");
  auto* list = qobject_cast<QPlainTextEdit*>(form.host.control(kUnitsPerYear));
  ASSERT_NE(list, nullptr);
  ModalDriver driver;
  // Enter in the list starts a new line; it does not press OK.
  TypeText(list, "3000");
  PressKey(list, Qt::Key_Return);
  TypeText(list, "4000");
  PressKey(list, Qt::Key_Return);
  TypeText(list, "1000");
  EXPECT_EQ(list->toPlainText(), "3000\n4000\n1000");
  EXPECT_TRUE(driver.seen().isEmpty());

  driver.expectMessage(
      "ERROR !!!", "The units per year add up to 8000, 1000 fewer than the total units (9000).");
  ClickButton(form.window(), kOkButton);
  EXPECT_EQ(form.result(kFirstYear), "NaN");
  EXPECT_EQ(form.result(kTotal), "NaN");
}

enum : int {
  kSettlement = 1621,
  kMaturity,
  kCoupon,
  kYield,
  kPrice,
  kRedemption,
  kFrequency,
  kBasis,
  kAccrued,
  kDirty,
  kMacaulay,
  kModified,
  kConvexity,
  kDaysAccrued,
  kDaysToNext,
  kCouponsLeft,
  kNextCoupon,
  kPreviousCoupon
};
constexpr int kSolvePrice = 31;
constexpr int kSolveYield = 32;

TEST(BondFormGui, EnterSolvesThePriceAndSolveYieldGoesBack) {
  OpenForm form("BOND");
  EXPECT_EQ(form.window()->windowTitle(), "7. Bonds: price, yield, duration");
  form.type(kSettlement, "2008-02-15");
  form.type(kMaturity, "2017-11-15");
  form.type(kCoupon, "5.75");
  form.type(kYield, "6.5");
  ModalDriver driver;
  PressKey(form.field(kYield), Qt::Key_Return);  // Solve price is the default button
  EXPECT_EQ(form.result(kPrice), "94.63436");
  EXPECT_EQ(form.result(kAccrued), "1.43750");
  EXPECT_EQ(form.result(kDirty), "96.07186");
  EXPECT_EQ(form.result(kDaysAccrued), "90");
  EXPECT_EQ(form.result(kCouponsLeft), "20");
  EXPECT_EQ(form.result(kNextCoupon), "2008-05-15");
  EXPECT_EQ(form.result(kPreviousCoupon), "2007-11-15");
  const QString macaulay = form.result(kMacaulay);
  EXPECT_EQ(macaulay.size(), QString("7.5000").size())
      << "four decimals: " << macaulay.toStdString();

  // The price it wrote is where Solve yield reads.
  form.type(kYield, "");
  ClickButton(form.window(), kSolveYield);
  EXPECT_EQ(form.result(kYield), "6.500000");
  EXPECT_EQ(form.result(kMacaulay), macaulay);

  // A few months from maturity no yield makes the bond worth that much.
  form.type(kSettlement, "2027-01-10");
  form.type(kMaturity, "2027-05-30");
  form.type(kPrice, "1000000");
  driver.expectMessage("ERROR !!!",
                       "No yield from -90 % to +1000 % a coupon period gives a clean price of "
                       "1000000.00000 with these terms.");
  ClickButton(form.window(), kSolveYield);
  EXPECT_EQ(form.result(kYield), "NaN");
  EXPECT_EQ(form.result(kMacaulay), "NaN");
  EXPECT_EQ(form.result(kCouponsLeft), "1") << "what the yield does not change is shown";
}

TEST(BondFormGui, TheBasisAndFrequencyDropDownsChangeTheCoupons) {
  OpenForm form("BOND");
  form.type(kSettlement, "2018-07-01");
  form.type(kMaturity, "2048-01-01");
  form.type(kCoupon, "8");
  form.type(kYield, "9");
  form.choose(kBasis, "actual/actual");
  ModalDriver driver;
  ClickButton(form.window(), kSolvePrice);
  EXPECT_EQ(form.result(kMacaulay), "10.9191");
  EXPECT_EQ(form.result(kDaysAccrued), "0") << "settled on a coupon date";
  EXPECT_EQ(form.result(kCouponsLeft), "59");

  form.choose(kFrequency, "4");
  ClickButton(form.window(), kSolvePrice);
  EXPECT_EQ(form.result(kCouponsLeft), "118");
  EXPECT_EQ(form.result(kPreviousCoupon), "2018-07-01");
  EXPECT_EQ(form.result(kNextCoupon), "2018-10-01");
}

}  // namespace
}  // namespace vertora::gui_test
