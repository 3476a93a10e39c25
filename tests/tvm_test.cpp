// The time-value-of-money solver: each quantity solved from the other four
// gives back the value the terms were built with.
#include "finance/tvm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "forms/utf.h"

namespace vertora {
namespace {

bool NearWithin(double solved, double original, double tolerance) {
  return std::abs(solved - original) <= tolerance * std::max(1.0, std::abs(original));
}
bool Near(double solved, double original) {
  return NearWithin(solved, original, 1e-9);
}

// Seeded terms that balance: n, i, pv, pmt chosen, fv solved from them.
TvmTerms RandomBalancedTerms(std::mt19937& random) {
  constexpr double kPerYear[] = {1, 2, 4, 12, 26, 52};
  constexpr double kCompounding[] = {1, 2, 4, 12, 365, 0};  // 0: the same as per year
  std::uniform_real_distribution<double> unit(0, 1);
  TvmTerms t;
  t.n = std::floor(1 + unit(random) * 480);
  t.i = unit(random) < 0.1 ? 0.0 : 0.25 + unit(random) * 30;
  t.pv = std::pow(10, 2 + unit(random) * 5);
  t.pmt = -t.pv * (0.001 + unit(random) * 0.1);
  t.paymentsPerYear = kPerYear[random() % 6];
  t.compoundingPerYear = kCompounding[random() % 6];
  if (t.compoundingPerYear == 0) t.compoundingPerYear = t.paymentsPerYear;
  t.timing = random() % 2 == 0 ? PaymentTiming::End : PaymentTiming::Begin;
  t.fv = SolveFutureValue(t).value;
  return t;
}

TEST(TvmSolver, EachQuantitySolvedFromTheOtherFourGivesItBack) {
  std::mt19937 random(20261216);
  for (int trial = 0; trial < 400; ++trial) {
    const TvmTerms t = RandomBalancedTerms(random);
    SCOPED_TRACE(testing::Message()
                 << "n=" << t.n << " i=" << t.i << " pv=" << t.pv << " pmt=" << t.pmt << " fv="
                 << t.fv << " p/y=" << t.paymentsPerYear << " c/y=" << t.compoundingPerYear
                 << " begin=" << (t.timing == PaymentTiming::Begin));
    ASSERT_TRUE(std::isfinite(t.fv));
    EXPECT_PRED2(Near, SolvePresentValue(t).value, t.pv);
    EXPECT_PRED2(Near, SolvePayment(t).value, t.pmt);
    // A balance small against pv is a difference of large terms: compare with pv's scale.
    EXPECT_LE(std::abs(SolveFutureValue(t).value - t.fv), 1e-9 * std::max(t.pv, std::abs(t.fv)));

    const TvmSolution n = SolvePaymentCount(t);
    ASSERT_TRUE(n.solved()) << Utf16ToUtf8(n.problem);
    EXPECT_PRED3(NearWithin, n.value, t.n, 1e-8);

    const TvmSolution i = SolveInterestRate(t);
    ASSERT_TRUE(i.solved()) << Utf16ToUtf8(i.problem);
    // Of two balancing rates the one nearer 0 is shown; the other is named.
    const bool found =
        NearWithin(i.value, t.i, 1e-8) || (i.otherValue && NearWithin(*i.otherValue, t.i, 1e-8));
    EXPECT_TRUE(found) << i.value;
  }
}

TEST(TvmSolver, SaysWhyNothingBalances) {
  struct Case {
    TvmTerms terms;
    TvmSolution (*solve)(const TvmTerms&);
    std::u16string_view starts;
  };
  const Case cases[] = {
      // Money received all along: no rate, and a negative count.
      {{10, 0, 100, 10, 100}, SolveInterestRate, u"No interest rate balances"},
      {{0, 5, 100, 10, 100}, SolvePaymentCount, u"These values balance only at a negative"},
      {{0, 0, 100, 0, -100}, SolvePaymentCount, u"With a zero rate and a zero payment"},
      {{0, 5, 100, -1, -1000}, SolvePaymentCount, u"No number of payments balances"},
      {{0, 5, 100, 0, 0}, SolvePayment, u"With no payments"},
      {{10, -1300, 100, 0, 0}, SolvePayment, u"The interest rate must stay above -100 %"},
  };
  for (const Case& c : cases) {
    const TvmSolution solution = c.solve(c.terms);
    EXPECT_FALSE(solution.solved());
    EXPECT_TRUE(std::isnan(solution.value));
    EXPECT_TRUE(solution.problem.starts_with(c.starts)) << Utf16ToUtf8(solution.problem);
  }
}

TEST(TvmSolver, RatesAtTheEdgesStayExact) {
  // A vanishing rate and a huge rate over a long term: no cancellation, no overflow.
  TvmTerms tiny{360, 1e-9, 100000, 0, 0};
  EXPECT_NEAR(SolvePayment(tiny).value, -100000.0 / 360, 1e-6);
  TvmTerms huge{10000, 600, 100000, 0, 0, 12, 12};
  EXPECT_NEAR(SolvePayment(huge).value, -100000 * 0.5, 1e-6);
  EXPECT_NEAR(PeriodicRate(12, 12, 4), std::cbrt(1.03) - 1, 1e-15);
  EXPECT_NEAR(AnnualRate(PeriodicRate(7.25, 26, 365), 26, 365), 7.25, 1e-12);
}

}  // namespace
}  // namespace vertora
