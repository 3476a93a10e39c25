// The time-value-of-money solver: each quantity solved from the other four
// gives back the value the terms were built with.
#include "finance/tvm.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <iomanip>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>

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

// The reference: 50 significant digits and an exponent range no growth
// factor leaves, with (1 + r)^n taken straight, so it shares no formula with
// the solver's logarithms.
using Exact = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<50>,
                                            boost::multiprecision::et_off>;

// pv·(1+r)^n + pmt·(1 + r·k)·((1+r)^n − 1)/r + fv at the annual rate `percent`.
Exact ExactBalance(const TvmTerms& t, const Exact& percent) {
  const Exact c = t.compoundingPerYear;
  const Exact perPeriod =
      pow(1 + percent / (100 * c), c / Exact(t.paymentsPerYear)) - 1;  // r per payment
  const Exact growth = pow(1 + perPeriod, Exact(t.n));
  const Exact k = t.timing == PaymentTiming::Begin ? 1 : 0;
  return t.pv * growth + t.pmt * (1 + perPeriod * k) * (growth - 1) / perPeriod + t.fv;
}

// Whether the exact balance changes sign within a relative 1e-9 of `percent`:
// the rate is a root to at least the figures shown.
bool BalancesNear(const TvmTerms& t, double percent) {
  const Exact below = ExactBalance(t, Exact(percent) * (1 - Exact(1e-9) * (percent > 0 ? 1 : -1)));
  const Exact above = ExactBalance(t, Exact(percent) * (1 + Exact(1e-9) * (percent > 0 ? 1 : -1)));
  return (below < 0) != (above < 0);
}

TvmTerms Terms(double n, double i, double pv, double pmt, double fv, double perYear,
               PaymentTiming timing = PaymentTiming::End) {
  return {n, i, pv, pmt, fv, perYear, perYear, timing};
}
constexpr auto kBegin = PaymentTiming::Begin;

TEST(TvmSolver, RatesWhereverTheyAreFiniteWithTheOtherNoted) {
  struct Case {
    TvmTerms terms;
    double rate;                      // the one shown: of two, the one nearer 0
    std::optional<double> otherRate;  // the one the note names
    bool touches = false;             // a double rate: the balance only touches 0
  };
  const Case cases[] = {
      // A rate of exactly 0 and another.
      {Terms(10, 0, -1000, 300, -2000, 12), 0, 189.2530},
      {Terms(10, 0, -1000, 300, -2000.01, 12), 0.0034, 189.2512},
      // Large counts, and a rate above the old search range.
      {Terms(100000, 0, -1000, 20, 0, 12), 24, std::nullopt},
      {Terms(1000, 0, 26887.83, -42606.00, 0, 1), 158.4583, std::nullopt},
      {Terms(1, 0, -1, 0, 1000, 12), 1198800, std::nullopt},
      // (1+r)^n beyond a double: n·ln(1+r) ≥ 699.
      {Terms(5125, 0, 41545, -6066.4, 0, 1), 14.60199783, std::nullopt},
      {Terms(73.64, 0, 434750704, -390935628.62, 72194, 1, kBegin), -99.98153643, 892.2400},
      {Terms(334, 0, 868502673, -162070.93, 27861, 12, kBegin), -15.1510, -1023.9727},
      // Two rates either side of 0, and a double rate where the balance only touches 0.
      {Terms(2, 0, -100, 230, -362, 1), 10, 20},
      {Terms(2, 0, -1, 2.2, -3.41, 1), 10, std::nullopt, true},
  };
  for (const Case& c : cases) {
    const TvmTerms& t = c.terms;
    SCOPED_TRACE(testing::Message() << "n=" << t.n << " pv=" << t.pv << " pmt=" << t.pmt
                                    << " fv=" << t.fv << " p/y=" << t.paymentsPerYear);
    const TvmSolution solution = SolveInterestRate(t);
    ASSERT_TRUE(solution.solved()) << Utf16ToUtf8(solution.problem);
    EXPECT_NEAR(solution.value, c.rate, 5e-5 * std::max(1.0, std::abs(c.rate)));
    ASSERT_EQ(solution.otherValue.has_value(), c.otherRate.has_value());
    if (c.otherRate) {
      EXPECT_NEAR(*solution.otherValue, *c.otherRate, 5e-5);
      EXPECT_TRUE(BalancesNear(t, *solution.otherValue));
    }
    // Every rate reported is a root of the exact balance (a double rate only touches 0).
    if (c.rate != 0 && !c.touches) {
      EXPECT_TRUE(BalancesNear(t, solution.value));
    }
  }
}

TEST(TvmSolver, SaysWhyNoOneRateIsFound) {
  struct Case {
    TvmTerms terms;
    std::u16string_view starts;
  };
  const Case cases[] = {
      // One payment at the start, nothing at the end: any rate balances.
      {Terms(1, 0, -1, 1, 0, 12, kBegin), u"Every interest rate balances"},
      {Terms(0, 0, -100, 0, 100, 12), u"Every interest rate balances"},
      {Terms(1, 0, -1, 2, 0, 12, kBegin),
       u"No interest rate balances these values: the rate "
       u"does not change them"},
      {Terms(0, 0, -100, 5, 50, 12),
       u"No interest rate balances these values: the rate does "
       u"not change them"},
      // The signs are fine, the rate is beyond what a double shows.
      {Terms(1, 0, -1e-10, 0, 1e300, 1),
       u"The interest rate that balances these values lies "
       u"outside the range searched"},
      {Terms(1, 0, -1, 0, 1e-300, 1),
       u"The interest rate that balances these values lies "
       u"outside the range searched"},
      // Two sign changes and no rate.
      {Terms(2, 0, -100, 100, -200, 1), u"No interest rate in the range searched"},
      {Terms(10, 0, 100, 10, 100, 12), u"No interest rate balances these values: check the signs"},
  };
  for (const Case& c : cases) {
    const TvmSolution solution = SolveInterestRate(c.terms);
    EXPECT_FALSE(solution.solved());
    EXPECT_TRUE(solution.problem.starts_with(c.starts)) << Utf16ToUtf8(solution.problem);
  }
}

// Cases users make: built at a known rate, with the amount worked out exactly
// and rounded to the cent as a user would type it. The rate solved must be
// the root of the rounded case near the one it was built at (one of the two
// reported where two balance), and N, PV, PMT and FV solved from the others
// must each balance the exact equation.
struct RoundTripCase {
  TvmTerms terms;
  const char* kind;  // which amount is zero
};

// pv·(1+r)^n + … at `percent` with amount `a` set to `value`.
Exact BalanceWith(TvmTerms t, double TvmTerms::*a, double value, const Exact& percent) {
  t.*a = value;
  return ExactBalance(t, percent);
}

// The value of amount `a` that balances t at its rate, rounded to the cent.
double BalancingAmount(const TvmTerms& t, double TvmTerms::*a) {
  const Exact atZero = BalanceWith(t, a, 0, Exact(t.i));
  const Exact perUnit = BalanceWith(t, a, 1, Exact(t.i)) - atZero;
  return std::round(static_cast<double>(-atZero / perUnit) * 100) / 100;
}

std::optional<RoundTripCase> RandomRoundTripCase(std::mt19937_64& random) {
  constexpr double kFrequencies[] = {1, 2, 4, 12, 24, 26, 52, 365};
  std::uniform_real_distribution<double> unit(0, 1);
  const auto pick = [&] { return kFrequencies[random() % std::size(kFrequencies)]; };
  const auto money = [&](double lowDigits, double highDigits) {
    const double sign = random() % 2 == 0 ? 1 : -1;
    const double size = std::pow(10, lowDigits + unit(random) * (highDigits - lowDigits));
    return sign * std::round(size * 100) / 100;
  };
  TvmTerms t;
  t.paymentsPerYear = pick();
  t.compoundingPerYear = pick();
  t.timing = random() % 2 == 0 ? PaymentTiming::End : PaymentTiming::Begin;
  t.i = std::round((-50 + unit(random) * 250) * 1000) / 1000;
  if (t.i == 0) return std::nullopt;
  const double years = 0.25 + unit(random) * 39.75;
  t.n = std::max(2.0, std::round(years * t.paymentsPerYear * 100) / 100);
  static constexpr const char* kKinds[] = {"PV = 0", "PMT = 0", "FV = 0", "none zero"};
  const std::size_t kind = random() % 4;
  double TvmTerms::*worked = &TvmTerms::fv;
  if (kind != 0) t.pv = money(2, 7);
  if (kind != 1) t.pmt = money(0, 4);
  if (kind == 2) {
    t.fv = 0;
    worked = &TvmTerms::pmt;
  }
  t.*worked = BalancingAmount(t, worked);
  // An amount that rounds to a few cents no longer stands for the rate.
  if (!(std::abs(t.*worked) >= 1) || !std::isfinite(t.*worked)) return std::nullopt;
  return RoundTripCase{t, kKinds[kind]};
}

// The rate near `percent` that balances t exactly: Newton steps in exact arithmetic.
Exact ExactRateNear(const TvmTerms& t, Exact percent) {
  for (int step = 0; step < 40; ++step) {
    const Exact h = Exact(1e-30) * (1 + abs(percent));
    const Exact slope = (ExactBalance(t, percent + h) - ExactBalance(t, percent - h)) / (2 * h);
    const Exact move = ExactBalance(t, percent) / slope;
    percent -= move;
    if (abs(move) <= Exact(1e-40) * (1 + abs(percent))) break;
  }
  return percent;
}

// Whether some N ≥ 0 balances t exactly: pv·G + c·(G − 1) + fv = 0 with
// G = (1+r)^N and c = pmt·(1 + r·k)/r needs G = (c − fv)/(pv + c) ≥ 1 for
// growth, ≤ 1 for a negative rate. A payment rounded to the cent may fall
// short of the interest, and no N then balances.
bool SomePaymentCountBalances(const TvmTerms& t) {
  const Exact c = t.compoundingPerYear;
  const Exact r = pow(1 + Exact(t.i) / (100 * c), c / Exact(t.paymentsPerYear)) - 1;
  const Exact perPayment = t.pmt * (1 + r * (t.timing == PaymentTiming::Begin ? 1 : 0)) / r;
  const Exact growth = (perPayment - t.fv) / (t.pv + perPayment);
  return growth > 0 && (r > 0 ? growth >= 1 : growth <= 1);
}

// The exact balance with `a` set to `value`, against the size of its terms.
double RelativeBalance(TvmTerms t, double TvmTerms::*a, double value) {
  t.*a = value;
  const Exact rate(t.i);
  TvmTerms sizes = t;
  for (double TvmTerms::*amount : {&TvmTerms::pv, &TvmTerms::pmt, &TvmTerms::fv})
    sizes.*amount = std::abs(t.*amount);
  return static_cast<double>(abs(ExactBalance(t, rate)) / ExactBalance(sizes, rate));
}

TEST(TvmSolver, EveryKindOfCaseRoundTrips) {
  std::mt19937_64 random(20270612);
  int cases = 0;
  std::map<std::string, int> kinds;
  while (cases < 2000) {
    const std::optional<RoundTripCase> made = RandomRoundTripCase(random);
    if (!made) continue;
    ++cases;
    ++kinds[made->kind];
    const TvmTerms& t = made->terms;
    SCOPED_TRACE(testing::Message()
                 << std::setprecision(17) << made->kind << ": n=" << t.n << " i=" << t.i
                 << " pv=" << t.pv << " pmt=" << t.pmt << " fv=" << t.fv
                 << " p_y=" << t.paymentsPerYear << " c_y=" << t.compoundingPerYear
                 << (t.timing == PaymentTiming::Begin ? " begin" : " end"));
    const TvmSolution rate = SolveInterestRate(t);
    ASSERT_TRUE(rate.solved()) << Utf16ToUtf8(rate.problem);
    const double exact = static_cast<double>(ExactRateNear(t, Exact(t.i)));
    const double nearest =
        rate.otherValue && std::abs(*rate.otherValue - exact) < std::abs(rate.value - exact)
            ? *rate.otherValue
            : rate.value;
    // Far finer than the four decimals shown.
    EXPECT_NEAR(nearest, exact, 1e-7 * std::max(1.0, std::abs(exact))) << rate.value;

    const std::pair<double TvmTerms::*, TvmSolution (*)(const TvmTerms&)> solvers[] = {
        {&TvmTerms::n, SolvePaymentCount},
        {&TvmTerms::pv, SolvePresentValue},
        {&TvmTerms::pmt, SolvePayment},
        {&TvmTerms::fv, SolveFutureValue},
    };
    for (const auto& [quantity, solve] : solvers) {
      const TvmSolution solved = solve(t);
      if (quantity == &TvmTerms::n && !SomePaymentCountBalances(t)) {
        EXPECT_FALSE(solved.solved()) << solved.value;
        continue;
      }
      ASSERT_TRUE(solved.solved()) << Utf16ToUtf8(solved.problem);
      EXPECT_LE(RelativeBalance(t, quantity, solved.value), 1e-10) << solved.value;
    }
  }
  // The draw reached every kind, each many times.
  for (const auto& [kind, count] : kinds) EXPECT_GT(count, 300) << kind;
  EXPECT_EQ(kinds.size(), 4u);
}

// Where (1+r)^n overflows or underflows a double, the other quantities still
// come out right, against the exact balance.
TEST(TvmSolver, QuantitiesWhereTheGrowthFactorLeavesTheDouble) {
  struct Case {
    TvmTerms terms;
    TvmSolution (*solve)(const TvmTerms&);
    double TvmTerms::*solved;
    double expected;
  };
  const Case cases[] = {
      {Terms(8797, -15.809, -362728, 0, -63408, 1), SolvePayment, &TvmTerms::pmt, 10024.17},
      {Terms(3869, 983.35, 0, 0, 0, 12), SolveFutureValue, &TvmTerms::fv, 0},
      {Terms(3000, 100, 0, -1, 0, 1), SolvePresentValue, &TvmTerms::pv, 1},
      {Terms(-3000, 100, 5, 0, 0, 1), SolveFutureValue, &TvmTerms::fv, 0},
      {Terms(2000, -50, 0, -1, 0, 1), SolveFutureValue, &TvmTerms::fv, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.terms.n << " i=" << c.terms.i);
    const TvmSolution solution = c.solve(c.terms);
    ASSERT_TRUE(solution.solved()) << Utf16ToUtf8(solution.problem);
    EXPECT_NEAR(solution.value, c.expected, 0.005);
    TvmTerms solved = c.terms;
    solved.*c.solved = solution.value;
    // The solved value balances the exact equation, relative to the terms' size.
    const Exact balance = ExactBalance(solved, Exact(c.terms.i));
    TvmTerms sizes = solved;
    for (double TvmTerms::*amount : {&TvmTerms::pv, &TvmTerms::pmt, &TvmTerms::fv})
      sizes.*amount = std::abs(solved.*amount);
    const Exact scale = ExactBalance(sizes, Exact(c.terms.i));
    EXPECT_LE(abs(balance), 1e-12 * (abs(scale) + 1)) << solution.value;
  }
  // Beyond a double, a future value says so rather than showing a wrong figure.
  const TvmSolution tooLarge = SolveFutureValue(Terms(3869, 983.35, -1, 0, 0, 12));
  EXPECT_TRUE(tooLarge.solved() && std::isinf(tooLarge.value));
}

}  // namespace
}  // namespace vertora
