// How a worksheet's inputs act on each other as the user changes them:
// margin and markup (the one typed last is read), the regression model
// (results of the old one go), and the date worksheet's access keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

TEST(WorksheetInputs, MarginAndMarkupTheOneTypedLastIsRead) {
  OpenForm sheet("PROFIT_MARGIN");
  ShowActive(sheet.window());
  sheet.type("cost", "80");
  sheet.type("price", "100");
  sheet.type("margin", "20");
  sheet.click("solve_markup");  // a key's writing empties nothing
  EXPECT_EQ(sheet.text("margin"), "20");
  EXPECT_FALSE(sheet.text("markup").isEmpty());

  sheet.type("markup", "50");
  EXPECT_EQ(sheet.text("margin"), "");
  sheet.type("price", "");
  sheet.click("solve_price");
  EXPECT_EQ(sheet.text("price"), "120.00");  // from the markup: 80 + 50 %

  sheet.type("margin", "50");
  EXPECT_EQ(sheet.text("markup"), "");
  sheet.click("solve_price");
  EXPECT_EQ(sheet.text("price"), "160.00");  // from the margin: 80 / (1 - 50 %)

  sheet.type("markup", "");  // emptying a field types nothing
  EXPECT_EQ(sheet.text("margin"), "50");
}

TEST(WorksheetInputs, AnotherRegressionModelEmptiesTheResultsButNoInput) {
  OpenForm sheet("STATISTICS");
  ShowActive(sheet.window());
  sheet.type("data", "1,2;2,4;3,7");
  sheet.type("x_new", "4");
  sheet.click("ok");
  ASSERT_EQ(sheet.text("n"), "3");
  ASSERT_FALSE(sheet.text("y_predicted").isEmpty());
  sheet.choose("model", "ln");
  for (const Result& result : sheet.description->sections.front().results) {
    EXPECT_EQ(sheet.text(result.name), "") << result.name;
  }
  EXPECT_EQ(sheet.text("data"), "1,2;2,4;3,7");
  EXPECT_EQ(sheet.text("x_new"), "4");
  sheet.click("ok");
  EXPECT_EQ(sheet.text("n"), "3");
}

TEST(WorksheetInputs, AltBReachesTheDayCountBasis) {
  OpenForm sheet("DATE");
  ShowActive(sheet.window());
  QWidget* basis = sheet.control("basis");
  QLabel* label = nullptr;
  for (auto* candidate : sheet.window()->findChildren<QLabel*>()) {
    if (candidate->buddy() == basis) label = candidate;
  }
  ASSERT_NE(label, nullptr);

  EXPECT_EQ(label->text(), "Day count &basis");
  PressKey(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
  // The basis is a row of radios: the key goes to the one checked.
  EXPECT_EQ(QApplication::focusWidget()->parentWidget(), basis);
  auto* radio = qobject_cast<QRadioButton*>(QApplication::focusWidget());
  ASSERT_NE(radio, nullptr);
  EXPECT_TRUE(radio->isChecked());
  // Tab and Shift+Tab pass through the row once, as before.
  const auto inRow = [basis] { return basis->isAncestorOf(QApplication::focusWidget()); };
  PressKey(radio, Qt::Key_Tab);
  EXPECT_FALSE(inRow());
  PressKey(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), radio);
  PressKey(radio, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(inRow());
}

}  // namespace
}  // namespace vertora::gui_test
