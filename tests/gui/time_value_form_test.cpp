// The time-value-of-money worksheet on real widgets: a solved figure goes on
// into the next solve at full precision until the user types over it.
#include <gtest/gtest.h>

#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

TEST(TimeValueFormGui, ASolvedFigureGoesOnAtFullPrecisionUntilTypedOver) {
  OpenForm form("TVM");
  form.type("n", "360");
  form.type("i", "6");
  form.type("pv", "200000");
  form.type("fv", "0");
  form.click("solve_pmt");
  EXPECT_EQ(form.text("pmt"), "-1199.10");
  form.click("solve_fv");
  EXPECT_EQ(form.text("fv"), "0.00");
  // Typed, the payment is the text's figure.
  form.type("pmt", "-1199.1");
  form.click("solve_fv");
  EXPECT_EQ(form.text("fv"), "-1.06");
}

}  // namespace
}  // namespace vertora::gui_test
