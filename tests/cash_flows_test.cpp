#include "finance/cash_flows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

std::string Four(double value) {
  return Utf16ToUtf8(FormatResult(ResultFormat::FourDecimals, value));
}
std::string Two(double value) {
  return Utf16ToUtf8(FormatResult(ResultFormat::TwoDecimals, value));
}
std::string AllRoots(const RateRoots& roots) {
  std::string text;
  for (double r : roots.ratesPercent) text += (text.empty() ? "" : "; ") + Four(r);
  return text;
}

TEST(CashFlows, WorkedExamples) {
  EXPECT_EQ(Two(NetPresentValue(std::vector<double>{-10000, 3000, 4200, 6800}, 10)), "1307.29");

  std::vector<double> project{-70000, 12000, 15000, 18000, 21000, 26000};
  EXPECT_EQ(AllRoots(InternalRatesOfReturn(project)), "8.6631");
  project.pop_back();
  EXPECT_EQ(AllRoots(InternalRatesOfReturn(project)), "-2.1245");

  EXPECT_EQ(Four(ModifiedInternalRate(
                std::vector<double>{-120000, 39000, 30000, 21000, 37000, 46000}, 10, 12)),
            "12.6094");

  const RateRoots two = InternalRatesOfReturn(std::vector<double>{-100, 230, -132});
  EXPECT_EQ(AllRoots(two), "10.0000; 20.0000");
  EXPECT_EQ(Four(ClosestRoot(two, 12)), "10.0000");
  EXPECT_EQ(Four(ClosestRoot(two, 15)), "10.0000");  // a tie goes to the lower root
  EXPECT_EQ(Four(ClosestRoot(two, 16)), "20.0000");

  const std::vector<double> even{-1000, 500, 500, 500};
  EXPECT_EQ(Two(NetPresentValue(even, 10)), "243.43");
  EXPECT_EQ(Two(NetFutureValue(even, 10)), "324.00");
  EXPECT_EQ(Four(*Payback(even)), "2.0000");
  EXPECT_EQ(Four(*DiscountedPayback(even, 10)), "2.3520");
  EXPECT_EQ(Four(ProfitabilityIndex(even, 10)), "1.2434");

  const std::vector<double> rising{-1000, 300, 400, 500};
  EXPECT_EQ(Four(*Payback(rising)), "2.6000");
  EXPECT_FALSE(DiscountedPayback(rising, 10).has_value());

  const RateRoots none = InternalRatesOfReturn(std::vector<double>{100, 200});
  EXPECT_TRUE(none.ratesPercent.empty());
  EXPECT_EQ(none.why, RateRoots::None::NoSignChange);
  EXPECT_TRUE(std::isnan(ClosestRoot(none, 10)));
}

}  // namespace
}  // namespace vertora
