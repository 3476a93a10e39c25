// Worksheets with several solve keys on real widgets: Enter keeps what was
// typed and moves on to the next field, a solve key (clicked, or by its Alt
// key) solves, and the focus goes to what it solved; a message about a
// field brings the focus back to that field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <utility>
#include <vector>

#include "platform/window/access_keys.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

struct SolveCase {
  const char* form;
  std::vector<std::pair<const char*, const char*>> given;
  const char* typedInto;  // Enter here keeps this text
  const char* typed;
  const char* next;  // where Enter moves the focus
  const char* key;   // the solve key that overwrites it
  const char* solved;
};

const SolveCase kCases[] = {
    {"TVM",
     {{"n", "360"}, {"i", "6"}, {"pv", "200000"}, {"fv", "0"}},
     "pmt",
     "-1000",
     "fv",
     "solve_pmt",
     "-1199.10"},
    {"BOND",
     {{"settlement", "2008-02-15"},
      {"maturity", "2017-11-15"},
      {"coupon", "5.75"},
      {"yield", "6.5"}},
     "price",
     "95",
     "redemption",
     "solve_price",
     "94.63436"},
    // The last field's Enter goes round to the first.
    {"ICONV",
     {{"nominal", "12"}, {"c_y", "12"}},
     "effective",
     "1",
     "nominal",
     "solve_effective",
     "12.6825"},
};

bool AnyDefaultButton(QWidget* window) {
  const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
  return std::ranges::any_of(buttons, [](const QPushButton* b) { return b->isDefault(); });
}

TEST(WorksheetKeys, EnterKeepsWhatWasTypedAndOnlyASolveKeySolves) {
  for (const SolveCase& test : kCases) {
    SCOPED_TRACE(test.form);
    OpenForm form(test.form);
    ShowActive(form.window());
    for (const auto& [name, text] : test.given) form.type(name, text);
    form.type(test.typedInto, test.typed);
    form.field(test.typedInto)->setFocus();
    EXPECT_FALSE(AnyDefaultButton(form.window())) << "Enter presses no button from a field";
    ModalDriver none;
    PressKey(form.field(test.typedInto), Qt::Key_Return);
    EXPECT_EQ(form.text(test.typedInto), test.typed);
    EXPECT_EQ(QApplication::focusWidget(), form.control(test.next));

    // The solve key by its Alt key: the answer is written and focused.
    auto* key = qobject_cast<QPushButton*>(form.control(test.key));
    ASSERT_NE(key, nullptr);
    const std::optional<QChar> letter = AccessKeyOf(key);
    ASSERT_TRUE(letter.has_value()) << key->text().toStdString();
    PressKey(QApplication::focusWidget(), letter->toUpper().unicode(), Qt::AltModifier);
    // A button's access key clicks it as a short animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.text(test.typedInto) != test.typed; }));
    EXPECT_EQ(form.text(test.typedInto), test.solved);
    EXPECT_EQ(form.window()->focusWidget(), form.control(test.typedInto)) << "the solved field";

    // A solve key with the focus is what Enter presses.
    form.type(test.typedInto, test.typed);
    key->setFocus();
    PressKey(key, Qt::Key_Return);
    EXPECT_EQ(form.text(test.typedInto), test.solved);
  }
}

TEST(WorksheetKeys, SolvingTheYieldFocusesTheYieldNotTheFirstResultBelow) {
  OpenForm form("BOND");
  ShowActive(form.window());
  form.type("settlement", "2008-02-15");
  form.type("maturity", "2017-11-15");
  form.type("coupon", "5.75");
  form.type("price", "94.63436");
  ModalDriver none;
  form.click("solve_yield");
  EXPECT_EQ(form.text("yield"), "6.500000");
  EXPECT_EQ(form.window()->focusWidget(), form.control("yield"));
}

// After a message about a field the focus is back in it, its text selected
// to be typed over; a message about no one field leaves a form's results alone.
TEST(WorksheetKeys, AMessageAboutAFieldBringsTheFocusBackToItSelected) {
  struct Case {
    const char* form;
    std::vector<std::pair<const char*, const char*>> given;
    const char* key;
    const char* bad;
  };
  const Case cases[] = {
      {"ROA_3_2", {{"net_profit", "15"}, {"total_assets", "3x0"}}, "ok", "total_assets"},
      {"BOND",
       {{"settlement", "2008-02-15"}, {"maturity", "2017-13-15"}, {"coupon", "5"}, {"yield", "6"}},
       "solve_price",
       "maturity"},
      {"TVM", {{"n", "360"}, {"i", "six"}, {"pv", "1"}, {"fv", "0"}}, "solve_pmt", "i"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.form);
    OpenForm form(test.form);
    ShowActive(form.window());
    for (const auto& [name, text] : test.given) form.type(name, text);
    {
      ModalDriver driver;
      driver.closeOtherMessagesByKey();
      form.click(test.key);
      EXPECT_EQ(driver.seen().size(), 1) << driver.seen().join(u'\n').toStdString();
    }
    EXPECT_EQ(form.window()->focusWidget(), form.control(test.bad));
    EXPECT_EQ(form.field(test.bad)->selectedText(), form.text(test.bad));
  }
}

}  // namespace
}  // namespace vertora::gui_test
