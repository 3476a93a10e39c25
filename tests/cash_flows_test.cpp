#include "finance/cash_flows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "finance/dated_flows.h"
#include "forms/number_text.h"
#include "forms/utf.h"
#include "tests/flows_with_roots.h"

namespace vertora {
namespace {

std::string Four(double value) {
  return Utf16ToUtf8(FormatResult(ResultFormat::FourDecimals, value));
}
std::string Two(double value) {
  return Utf16ToUtf8(FormatResult(ResultFormat::TwoDecimals, value));
}
// As the form shows every root: ascending, separated by "; ".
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
  EXPECT_EQ(Four(ClosestRoot(two, 15)), "10.0000");  // equally near: the lower root
  EXPECT_EQ(Four(ClosestRoot(two, 15.5)), "20.0000");

  const std::vector<double> even{-1000, 500, 500, 500};
  EXPECT_EQ(Two(NetPresentValue(even, 10)), "243.43");
  EXPECT_EQ(Two(NetFutureValue(even, 10)), "324.00");
  EXPECT_EQ(Four(Payback(even).value()), "2.0000");
  EXPECT_EQ(Four(DiscountedPayback(even, 10).value()), "2.3520");
  EXPECT_EQ(Four(ProfitabilityIndex(even, 10)), "1.2434");

  const std::vector<double> rising{-1000, 300, 400, 500};
  EXPECT_EQ(Four(Payback(rising).value()), "2.6000");
  EXPECT_FALSE(DiscountedPayback(rising, 10).has_value());

  const RateRoots none = InternalRatesOfReturn(std::vector<double>{100, 200});
  EXPECT_EQ(none.why, RateRoots::None::NoSignChange);
  EXPECT_TRUE(std::isnan(ClosestRoot(none, 10)));
}

TEST(CashFlows, FindsEveryRootOfFlowsBuiltFromKnownRates) {
  struct Case {
    std::vector<double> ratesPercent;  // ascending
    std::size_t flows;
  };
  const std::vector<Case> cases = {
      {{7}, 2},
      {{7}, 1000},
      {{-3}, 10000},
      {{0.001}, 400},
      {{10, 20}, 3},
      {{-50, 300}, 10000},
      {{-20, 0.5, 40}, 60},
      {{5, 10, 20}, 7},
      {{5, 10, 20}, 1001},
      {{5, 10, 20}, 10000},
      {{-90, -10, 15, 900}, 25},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    const std::vector<double> flows = FlowsWithRoots(c.ratesPercent, c.flows, seed++);
    ASSERT_EQ(flows.size(), c.flows);
    const RateRoots roots = InternalRatesOfReturn(flows);
    SCOPED_TRACE(testing::Message() << c.flows << " flows, first root " << c.ratesPercent[0]);
    EXPECT_EQ(roots.why, RateRoots::None::Found);
    EXPECT_TRUE(roots.complete);
    ASSERT_EQ(roots.ratesPercent.size(), c.ratesPercent.size()) << AllRoots(roots);
    for (std::size_t i = 0; i < c.ratesPercent.size(); ++i) {
      EXPECT_NEAR(roots.ratesPercent[i], c.ratesPercent[i], 1e-9);
    }
    EXPECT_NEAR(ClosestRoot(roots, c.ratesPercent.back() + 1), c.ratesPercent.back(), 1e-9);
  }
}

// Roots of high order, 10000 flows: the value is lost in rounding over most of the rates, yet
// the flows add up to exactly 0 at r = 0 (their whole amounts beyond 2^53 in all for order 50).
// That root is reported, and nothing the rounding makes up, dated or not.
TEST(CashFlows, ReportsOnlyTheExactRootOfFlowsWithARootOfHighOrder) {
  for (int order : {20, 50}) {
    SCOPED_TRACE(order);
    const std::vector<double> flows = BinomialFlows(order, 10000);
    EXPECT_EQ(AllRoots(InternalRatesOfReturn(flows)), "0.0000");
    std::vector<DatedFlow> dated;
    const long start = DayNumber({1000, 1, 1});
    for (std::size_t k = 0; k < flows.size(); ++k) {
      dated.push_back({DateOfDayNumber(start + static_cast<long>(k)), flows[k]});
    }
    EXPECT_EQ(AllRoots(DatedInternalRates(dated)), "0.0000");
  }
  // (1 − 1.1x)^21: a root of odd order at 10 %, not exactly representable. The value changes
  // sign across the wide range where it is lost in rounding, so that range holds the one root,
  // only as accurate as rounding allows.
  std::vector<double> odd{1};
  for (int k = 1; k <= 21; ++k) odd.push_back(-odd.back() * 1.1 * (21 - k + 1) / k);
  const RateRoots roots = InternalRatesOfReturn(odd);
  ASSERT_EQ(roots.ratesPercent.size(), 1u) << AllRoots(roots);
  EXPECT_GT(roots.ratesPercent[0], 0);
  EXPECT_LT(roots.ratesPercent[0], 30);
}

// Over 9999 periods at 10 % the growth factor leaves the range of a double; MIRR does not, and
// the net future value is −990 · 1.1^9999, beyond it: −infinity, never NaN.
TEST(CashFlows, MeasuresWhosePowersOverflowWorkInLogarithms) {
  std::vector<double> flows(10000, 1.0);
  flows[0] = -1000;
  EXPECT_EQ(Two(NetPresentValue(flows, 10)), "-990.00");
  const double future = NetFutureValue(flows, 10);
  EXPECT_TRUE(std::isinf(future) && future < 0) << future;
  // ((1.1^9999 − 1) / 0.1 / 1000)^(1/9999) − 1, by logarithms.
  const double expected =
      100 *
      std::expm1((9999 * std::log(1.1) + std::log1p(-std::pow(1.1, -9999)) - std::log(100)) / 9999);
  EXPECT_NEAR(ModifiedInternalRate(flows, 10, 10), expected, 1e-9);
  // At −99 % the discounting overflows instead: the present value is a huge positive figure.
  const double present = NetPresentValue(std::vector<double>{-1, 0, 0, 0, 1e305}, -99);
  EXPECT_TRUE(std::isinf(present) && present > 0) << present;
  // So do the discounted flows of the payback, 2^t at −50 %; the running sum keeps its sign.
  std::vector<double> late(2002, 0.0);
  late.front() = -1;
  late.back() = 1;
  EXPECT_EQ(DiscountedPayback(late, -50), 2000.0);
  EXPECT_EQ(DiscountedPayback(std::vector<double>{-1, 0.4, 0.1, -1, 2}, -50), 1.5);
}

TEST(CashFlows, SaysWhyThereIsNoRate) {
  struct Case {
    std::vector<double> flows;
    RateRoots::None why;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : std::vector<Case>{
           {{}, RateRoots::None::NoSignChange},
           {{0, 0, 0}, RateRoots::None::NoSignChange},
           {{-5, 0, -1}, RateRoots::None::NoSignChange},
           {{0, 0, 300}, RateRoots::None::NoSignChange},
           // Sign changes, yet the value stays below zero: −100 + 50x − 100x² has no real root.
           {{-100, 50, -100}, RateRoots::None::NoRealRoot},
           // Just short of touching zero.
           {{-1, 2, -1.0000001}, RateRoots::None::NoRealRoot},
           {{-1, nan, 2}, RateRoots::None::NoRealRoot},
       }) {
    const RateRoots roots = InternalRatesOfReturn(c.flows);
    EXPECT_TRUE(roots.ratesPercent.empty()) << AllRoots(roots);
    EXPECT_EQ(roots.why, c.why) << c.flows.size() << " flows";
  }
}

// Where the value touches zero without crossing it, the rate is found once.
TEST(CashFlows, FindsRootsThatOnlyTouchZero) {
  EXPECT_EQ(AllRoots(InternalRatesOfReturn(std::vector<double>{-1, 2, -1})), "0.0000");
  EXPECT_EQ(AllRoots(InternalRatesOfReturn(std::vector<double>{-1, 3, -3, 1})), "0.0000");
  // (1 − 1.1x)² · 1000: a double root at 10 %, not exactly representable.
  const RateRoots touching = InternalRatesOfReturn(std::vector<double>{1000, -2200, 1210});
  ASSERT_EQ(touching.ratesPercent.size(), 1u) << AllRoots(touching);
  EXPECT_NEAR(touching.ratesPercent[0], 10, 1e-6);
  // Leading and trailing zero flows move nothing.
  EXPECT_EQ(AllRoots(InternalRatesOfReturn(std::vector<double>{0, 0, -100, 230, -132, 0})),
            "10.0000; 20.0000");
}

TEST(CashFlows, PaybackCountsTheFirstTurn) {
  struct Case {
    std::vector<double> flows;
    std::optional<double> payback;
  };
  for (const Case& c : std::vector<Case>{
           {{-100, 50, 50}, 2.0},
           {{-100, 150, -100, 80}, 100.0 / 150},  // the first turn, though it dips again
           {{100, 200}, 0.0},                     // nothing to recover
           {{0, -100, 0, 200}, 2.5},
           {{-100, 30, 30}, std::nullopt},
       }) {
    const std::optional<double> payback = Payback(c.flows);
    ASSERT_EQ(payback.has_value(), c.payback.has_value()) << c.flows.size();
    if (payback) {
      EXPECT_DOUBLE_EQ(*payback, *c.payback);
    }
  }
}

TEST(CashFlows, MeasuresWithoutAMeaningAreNaN) {
  const std::vector<double> allPositive{100, 200};
  const std::vector<double> allNegative{-100, -200};
  EXPECT_TRUE(std::isnan(ModifiedInternalRate(allPositive, 10, 10)));
  EXPECT_TRUE(std::isnan(ModifiedInternalRate(allNegative, 10, 10)));
  EXPECT_TRUE(std::isnan(ModifiedInternalRate(std::vector<double>{-100}, 10, 10)));
  EXPECT_TRUE(std::isnan(ProfitabilityIndex(allPositive, 10)));
  EXPECT_TRUE(std::isnan(ProfitabilityIndex(std::vector<double>{0, 100}, 10)));
  EXPECT_TRUE(std::isnan(NetPresentValue(allPositive, -100)));
  EXPECT_TRUE(std::isnan(NetFutureValue(allPositive, -250)));
  EXPECT_TRUE(std::isnan(DiscountedPayback(allNegative, -100).value()));
  EXPECT_EQ(Two(NetPresentValue(std::vector<double>{-0.0, -0.0}, 10)), "0.00");
  // CF0 is never discounted, at any rate.
  EXPECT_EQ(NetPresentValue(std::vector<double>{-500, 0, 0}, 1e6), -500);
}

}  // namespace
}  // namespace vertora
