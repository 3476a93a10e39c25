/*
 * Checks the bond functions against worked figures, against each other and against 100-digit
 * arithmetic. Each test builds a BondTerms value and hands it to the free functions:
 * CouponSchedule for the dates and day counts around settlement, BondPrice and BondYield as
 * inverses, AccruedInterest, MacaulayDuration, ModifiedDuration and Convexity, and BondTermsError
 * and BondYieldError for messages on bad input. RandomBond and Describe feed two property tests
 * over seeded random bonds. Shown compares figures as the text a form displays, so the expected
 * strings include their rounding.
 */
#include "finance/bond.h"

#include <gtest/gtest.h>

#include <array>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <random>
#include <string>

#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using Basis = DayCountBasis;

// Going through FormatResult makes every expected string carry its rounding; a value off by less
// than half the last shown decimal still passes.
std::string Shown(ResultFormat format, double value) {
  return Utf16ToUtf8(FormatResult(format, value));
}

TEST(Bond, WorkedExamples) {
  const BondTerms priced{.settlement = {2008, 2, 15},
                         .maturity = {2017, 11, 15},
                         .couponPercent = 5.75,
                         .basis = Basis::Us30_360};
  // The yield of 6.5 % is above the 5.75 % coupon, so the price falls below 100.
  EXPECT_EQ(Shown(ResultFormat::FiveDecimals, BondPrice(priced, 6.5)), "94.63436");
  // Nov 15 to Feb 15 is 90 of a 180-day 30/360 period, and each half-year pays 5.75 / 2 = 2.875,
  // so 2.875 × 90 / 180 = 1.4375.
  EXPECT_EQ(Shown(ResultFormat::FiveDecimals, AccruedInterest(priced)), "1.43750");

  BondTerms solved = priced;
  solved.maturity = {2016, 11, 15};
  const std::optional<double> yield = BondYield(solved, 95.04287);
  ASSERT_TRUE(yield.has_value());
  // "6.500001" fixes how close the solver stops to 6.5, not only that it lands near it.
  EXPECT_EQ(Shown(ResultFormat::SixDecimals, *yield), "6.500001");

  const BondTerms longBond{.settlement = {2018, 7, 1},
                           .maturity = {2048, 1, 1},
                           .couponPercent = 8,
                           .basis = Basis::ActualActual};
  // The frequency is left as BondTerms sets it by default; only the basis and the dates differ
  // from the first example.
  EXPECT_EQ(Shown(ResultFormat::FourDecimals, MacaulayDuration(longBond, 9)), "10.9191");
  const BondTerms eightYears{.settlement = {2008, 1, 1},
                             .maturity = {2016, 1, 1},
                             .couponPercent = 8,
                             .basis = Basis::ActualActual};
  EXPECT_EQ(Shown(ResultFormat::FourDecimals, ModifiedDuration(eightYears, 9)), "5.7357");
}

TEST(Bond, CouponDatesAroundSettlement) {
  // Expected outputs of CouponSchedule for one settlement and maturity; accrued, toNext and period
  // are day counts under the case's basis.
  struct Case {
    CivilDate settlement;
    CivilDate maturity;
    int frequency;
    Basis basis;
    CivilDate previous;
    CivilDate next;
    int couponsLeft;
    double accrued, toNext, period;
  };
  // First row under 30/360: Nov 15 to Feb 15 is 3 × 30 = 90 days of a 180-day period. Under
  // actual/actual the same span is 30 + 31 + 31 = 92 days, Feb 15 to May 15 of leap 2008 is 29 +
  // 31 + 30 = 90, and the period is 182. Semiannual coupons from 2008-05-15 through 2017-11-15
  // make 20 left.
  const Case cases[] = {
      {{2008, 2, 15},
       {2017, 11, 15},
       2,
       Basis::Us30_360,
       {2007, 11, 15},
       {2008, 5, 15},
       20,
       90,
       90,
       180},
      {{2008, 2, 15},
       {2017, 11, 15},
       2,
       Basis::ActualActual,
       {2007, 11, 15},
       {2008, 5, 15},
       20,
       92,
       90,
       182},
      {{2008, 2, 15},
       {2017, 11, 15},
       2,
       Basis::Actual360,
       {2007, 11, 15},
       {2008, 5, 15},
       20,
       92,
       90,
       180},
      // Settling on a coupon date: nothing accrued, a whole period to the next.
      {{2018, 7, 1},
       {2048, 1, 1},
       2,
       Basis::ActualActual,
       {2018, 7, 1},
       {2019, 1, 1},
       59,
       0,
       184,
       184},
      {{2020, 6, 1}, {2025, 6, 1}, 1, Basis::Actual365, {2020, 6, 1}, {2021, 6, 1}, 5, 0, 365, 365},
      // Maturing on a month end: every coupon on a month end.
      {{2027, 3, 15},
       {2028, 2, 29},
       2,
       Basis::Us30_360,
       {2027, 2, 28},
       {2027, 8, 31},
       2,
       15,
       165,
       180},
      // Otherwise clamped to a shorter month, each date counted from maturity.
      {{2027, 1, 10},
       {2027, 5, 30},
       4,
       Basis::Us30_360,
       {2026, 11, 30},
       {2027, 2, 28},
       2,
       40,
       50,
       90},
      // The last day before maturity: one coupon left.
      {{2027, 11, 14},
       {2027, 11, 15},
       2,
       Basis::ActualActual,
       {2027, 5, 15},
       {2027, 11, 15},
       1,
       183,
       1,
       184},
      // 30E/360 counts 2027-02-28 to 2027-08-29 as 181 days; no more than a period accrues.
      {{2027, 8, 29},
       {2028, 2, 29},
       2,
       Basis::European30_360,
       {2027, 2, 28},
       {2027, 8, 31},
       2,
       180,
       0,
       180},
  };
  for (const Case& c : cases) {
    // The coupon is fixed at 5 because only the dates and day counts are checked here.
    const BondTerms terms{.settlement = c.settlement,
                          .maturity = c.maturity,
                          .couponPercent = 5,
                          .frequency = c.frequency,
                          .basis = c.basis};
    // The trace names the dates and basis, since every row runs in one test.
    SCOPED_TRACE(FormatIsoDate(c.settlement) + " to " + FormatIsoDate(c.maturity) + " " +
                 std::string(DayCountBasisName(c.basis)));
    // Each field is compared on its own so a failure shows which count is wrong, with the date
    // printed in ISO form.
    const CouponDates dates = CouponSchedule(terms);
    EXPECT_EQ(dates.previous, c.previous) << FormatIsoDate(dates.previous);
    EXPECT_EQ(dates.next, c.next) << FormatIsoDate(dates.next);
    EXPECT_EQ(dates.couponsLeft, c.couponsLeft);
    EXPECT_EQ(dates.daysAccrued, c.accrued);
    EXPECT_EQ(dates.daysToNext, c.toNext);
    EXPECT_EQ(dates.periodDays, c.period);
  }
}

TEST(Bond, OneCouponLeftEarnsSimpleInterest) {
  // 30/360: 60 days accrued and 120 to go of a 180-day period.
  const BondTerms terms{.settlement = {2027, 7, 15},
                        .maturity = {2027, 11, 15},
                        .couponPercent = 6,
                        .redemption = 100};
  // Worked: 103 is the redemption plus half the 6 % coupon, and 0.045 × 120 / 180 = 0.03, so 103 /
  // 1.03 = 100; less the accrued 3 × 60 / 180 = 1 gives a price of 99.
  const double price = BondPrice(terms, 9);
  EXPECT_NEAR(price, 103 / (1 + 0.045 * 120 / 180) - 3 * 60.0 / 180, 1e-12);
  // The yield solved from that price must return 9 to 1e-9, so BondYield uses the same
  // simple-interest pricing.
  EXPECT_NEAR(*BondYield(terms, price), 9, 1e-9);
}

TEST(Bond, ZeroCouponDurationIsTheTimeToMaturity) {
  const BondTerms terms{.settlement = {2020, 3, 1},
                        .maturity = {2030, 3, 1},
                        .couponPercent = 0,
                        .basis = Basis::ActualActual};
  // With no coupons the only flow is at maturity, so the Macaulay duration is exactly the ten
  // years.
  EXPECT_NEAR(MacaulayDuration(terms, 4), 10, 1e-12);
  // Modified duration divides by one period's growth, 1 + 4 % / 2 = 1.02, and the price discounts
  // 100 over 20 half-years.
  EXPECT_NEAR(ModifiedDuration(terms, 4), 10 / 1.02, 1e-12);
  EXPECT_NEAR(BondPrice(terms, 4), 100 / std::pow(1.02, 20), 1e-12);
}

BondTerms RandomBond(std::mt19937& random) {
  // Settlement days are drawn as day numbers so every draw is a real calendar date.
  std::uniform_int_distribution<long> settlementDay(DayNumber({1990, 1, 1}),
                                                    DayNumber({2040, 12, 31}));
  std::uniform_int_distribution<int> days(1, 40 * 365);
  // Coupons run from 0 to 15 % in steps of one eighth of a percent.
  std::uniform_int_distribution<int> couponEighths(0, 15 * 8);
  std::uniform_int_distribution<int> frequencyIndex(0, 2);
  std::uniform_int_distribution<int> basis(0, 4);
  std::uniform_real_distribution<double> redemption(90, 110);
  const long settlement = settlementDay(random);
  // Many bonds a few months from maturity, where one coupon is left. At
  // least a month: over a few days the price hardly moves with the yield, so
  // no yield can be told to 1e-9 from its price. (Drawn one at a time: the
  // order of evaluation within one expression is the compiler's choice.)
  const bool nearMaturity = random() % 4 == 0;
  // Near maturity the length is 30 to 229 days (1..14600 modulo 200, plus 30); otherwise it is 30
  // to 14629 days.
  const int length = days(random) % (nearMaturity ? 200 : 40 * 365) + 30;
  // The clauses of a braced initializer are evaluated left to right, so the draws below also keep
  // their order for a given seed.
  return {.settlement = DateOfDayNumber(settlement),
          .maturity = DateOfDayNumber(settlement + length),
          .couponPercent = couponEighths(random) / 8.0,
          .redemption = random() % 2 == 0 ? 100 : redemption(random),
          .frequency = std::array{1, 2, 4}[static_cast<std::size_t>(frequencyIndex(random))],
          .basis = static_cast<Basis>(basis(random))};
}

// The trace text carries every term, so a failing random bond can be rebuilt by hand.
std::string Describe(const BondTerms& terms) {
  return FormatIsoDate(terms.settlement) + " to " + FormatIsoDate(terms.maturity) + " coupon " +
         std::to_string(terms.couponPercent) + " redemption " + std::to_string(terms.redemption) +
         " frequency " + std::to_string(terms.frequency) + " " +
         std::string(DayCountBasisName(terms.basis));
}

TEST(Bond, PriceAndYieldRoundTrip) {
  // A fixed seed makes the 3000 bonds the same on every run.
  std::mt19937 random(2008);
  std::uniform_real_distribution<double> yieldPercent(-2, 25);
  for (int i = 0; i < 3000; ++i) {
    const BondTerms terms = RandomBond(random);
    const double yield = yieldPercent(random);
    SCOPED_TRACE(Describe(terms) + " yield " + std::to_string(yield));
    const double price = BondPrice(terms, yield);
    // A price that overflowed or came out NaN could not be solved back, so it stops the test case
    // at once.
    ASSERT_TRUE(std::isfinite(price));
    const std::optional<double> solved = BondYield(terms, price);
    ASSERT_TRUE(solved.has_value());
    // Both directions are checked: the yield comes back, and it reprices to the same price.
    EXPECT_NEAR(*solved, yield, 1e-9);
    EXPECT_NEAR(BondPrice(terms, *solved), price, 1e-9);
  }
}

// Duration and convexity agree with the price's own slope and curvature.
TEST(Bond, DurationAndConvexityMatchThePriceCurve) {
  std::mt19937 random(1018);
  std::uniform_real_distribution<double> yieldPercent(0, 20);
  for (int i = 0; i < 300; ++i) {
    const BondTerms terms = RandomBond(random);
    if (CouponSchedule(terms).couponsLeft == 1) continue;  // priced at simple interest
    const double yield = yieldPercent(random);
    SCOPED_TRACE(Describe(terms) + " yield " + std::to_string(yield));
    // The step is in percent; dividing by 100 below turns it into the rate units that durations
    // use.
    const double step = 1e-3;  // percent
    // Durations are relative to the dirty price; up and down stay clean because accrued interest
    // does not move with the yield, so their differences are unchanged.
    const double dirty = BondPrice(terms, yield) + AccruedInterest(terms);
    const double up = BondPrice(terms, yield + step);
    const double down = BondPrice(terms, yield - step);
    // Central difference: (P(y + h) − P(y − h)) / 2h with h = 1e-5 as a rate.
    const double slope = (up - down) / (2 * step / 100);
    // Second difference over h², the curvature that Convexity must match once divided by the dirty
    // price.
    const double curvature = (up - 2 * BondPrice(terms, yield) + down) / std::pow(step / 100, 2);
    EXPECT_NEAR(ModifiedDuration(terms, yield), -slope / dirty, 1e-6);
    // The tolerance grows with the convexity itself, which gets large on long bonds.
    EXPECT_NEAR(Convexity(terms, yield), curvature / dirty, 1e-3 * (1 + curvature / dirty));
  }
}

TEST(Bond, PricesNoYieldReachesGiveNothing) {
  const BondTerms terms{
      .settlement = {2027, 1, 10}, .maturity = {2027, 5, 30}, .couponPercent = 5, .frequency = 4};
  // Zero, negative, huge, NaN and infinite prices all leave the solver without a yield rather than
  // giving a figure.
  for (double price : {0.0, -5.0, 1e6, double{NAN}, double{INFINITY}}) {
    EXPECT_EQ(BondYield(terms, price), std::nullopt) << price;
  }
  BondTerms longBond = terms;
  // If no yield were found, value_or(0) would give 0 and the check below would fail.
  longBond.maturity = {2057, 5, 30};
  // Thirty years compound far enough for a price only a negative yield gives.
  EXPECT_LT(BondYield(longBond, 300).value_or(0), 0);
}

TEST(Bond, BadTermsGetAPlainMessageAndNoFigures) {
  const BondTerms good{.settlement = {2027, 1, 10}, .maturity = {2030, 1, 10}, .couponPercent = 5};
  struct Case {
    // Captureless lambdas convert to this function pointer, so each case spells out its one change
    // inline.
    void (*change)(BondTerms&);
    std::string message;
  };
  const Case cases[] = {
      {[](BondTerms& t) { t.maturity = t.settlement; },
       "The settlement date (2027-01-10) must come before the maturity date (2027-01-10)."},
      {[](BondTerms& t) { t.frequency = 3; }, "The frequency must be 1, 2 or 4 coupons a year."},
      {[](BondTerms& t) { t.frequency = 0; }, "The frequency must be 1, 2 or 4 coupons a year."},
      {[](BondTerms& t) { t.couponPercent = -1; }, "The coupon rate must be zero or more."},
      {[](BondTerms& t) { t.couponPercent = NAN; }, "The coupon rate must be zero or more."},
      {[](BondTerms& t) { t.redemption = 0; }, "The redemption value must be more than zero."},
      {[](BondTerms& t) {
         // A CivilDate can hold a day that does not exist, so it falls to BondTermsError to reject
         // it.
         t.settlement = {2027, 2, 30};
       },
       "The settlement date is not a calendar date."},
      {[](BondTerms& t) {
         t.maturity = {2027, 13, 1};
       },
       "The maturity date is not a calendar date."},
  };
  for (const Case& c : cases) {
    BondTerms terms = good;
    c.change(terms);
    const std::optional<std::u16string> error = BondTermsError(terms);
    ASSERT_TRUE(error.has_value()) << c.message;
    EXPECT_EQ(Utf16ToUtf8(*error), c.message);
    // Bad terms must give NaN from every figure, not a number computed from nonsense.
    EXPECT_TRUE(std::isnan(BondPrice(terms, 5)));
    EXPECT_TRUE(std::isnan(AccruedInterest(terms)));
    EXPECT_TRUE(std::isnan(MacaulayDuration(terms, 5)));
    EXPECT_EQ(BondYield(terms, 100), std::nullopt);
    // A schedule for bad terms has no coupons left.
    EXPECT_EQ(CouponSchedule(terms).couponsLeft, 0);
  }
  EXPECT_EQ(BondTermsError(good), std::nullopt);
  // With 2 coupons the per-period factor is 1 + y / 200; at −199.99 it is 0.00005 and still
  // positive, while at −200 it reaches 0.
  EXPECT_EQ(BondYieldError(good, -199.99), std::nullopt);
  EXPECT_EQ(Utf16ToUtf8(BondYieldError(good, -200).value_or(u"")),
            "The yield must be a number above -200 % with 2 coupons a year.");
  EXPECT_TRUE(BondYieldError(good, NAN).has_value());
  // Below that floor the price is NaN; BondYieldError is what gives the message.
  EXPECT_TRUE(std::isnan(BondPrice(good, -250)));
}

// Settled the day before a month-end maturity, the 30-day bases count 0 days
// to the last payment: every yield gives the same price, so none is solved.
TEST(Bond, NoYieldWhereThePriceDoesNotDependOnIt) {
  // Under both 30-day bases the 31st counts as the 30th, so Dec 30 to Dec 31 is 0 days.
  for (const Basis basis : {Basis::Us30_360, Basis::European30_360}) {
    for (const int frequency : {1, 2, 4}) {
      const BondTerms terms{.settlement = {2024, 12, 30},
                            .maturity = {2024, 12, 31},
                            .couponPercent = 5,
                            .frequency = frequency,
                            .basis = basis};
      SCOPED_TRACE(testing::Message() << "frequency " << frequency);
      EXPECT_EQ(CouponSchedule(terms).daysToNext, 0);
      // Because the price is flat in the yield, BondYield must refuse rather than return an
      // arbitrary rate.
      EXPECT_FALSE(PriceDependsOnYield(terms));
      EXPECT_FALSE(BondYield(terms, 100).has_value());
    }
  }
  // A day earlier, or counted in actual days, the yield matters again.
  BondTerms dayEarlier{
      .settlement = {2024, 12, 29}, .maturity = {2024, 12, 31}, .couponPercent = 5};
  // Dec 29 to Dec 31 counts 1 day under the default basis, so the discounting depends on the yield
  // again.
  EXPECT_TRUE(PriceDependsOnYield(dayEarlier));
  EXPECT_TRUE(BondYield(dayEarlier, 100).has_value());
  BondTerms actual{.settlement = {2024, 12, 30},
                   .maturity = {2024, 12, 31},
                   .couponPercent = 5,
                   .basis = Basis::ActualActual};
  EXPECT_TRUE(PriceDependsOnYield(actual));
}

// At a yield far below 0 over a long term, the discount factors leave the
// range of a double: the price says so (infinite), the durations stay exact
// against 100-digit arithmetic.
TEST(Bond, DurationsStayExactWhereThePriceOverflows) {
  using Exact = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<100>,
                                              boost::multiprecision::et_off>;
  // A century of quarterly coupons, about 400 periods, is long enough for extreme yields to
  // overflow the discounting.
  const BondTerms terms{.settlement = {2024, 1, 15},
                        .maturity = {2124, 1, 1},
                        .couponPercent = 5,
                        .frequency = 4,
                        .basis = Basis::Us30_360};
  struct Case {
    double yieldPercent;
    bool priceOverflows;
  };
  // With 4 coupons the floor is −400 %: at −399.99 the factor is 0.000025, and its 400th power is
  // far below what a double can hold.
  for (const Case c : {Case{-399.99, true}, Case{-350, true}, Case{-150, false}, Case{7, false}}) {
    SCOPED_TRACE(testing::Message() << "yield " << c.yieldPercent);
    const CouponDates dates = CouponSchedule(terms);
    // Per-period growth is 1 + y / 400 for quarterly coupons, computed exactly.
    const Exact perPeriod = 1 + Exact(c.yieldPercent) / 400;
    Exact value = 0, timeWeighted = 0, curved = 0;
    for (int k = 1; k <= dates.couponsLeft; ++k) {
      // Time in periods to coupon k: a fraction of a period to the next coupon, then whole periods
      // after it.
      const Exact time = Exact(dates.daysToNext) / dates.periodDays + (k - 1);
      // Each quarter pays 5 / 4 = 1.25, and the last coupon also returns the 100 redemption.
      const Exact flow = 1.25 + (k == dates.couponsLeft ? 100 : 0);
      const Exact present = flow / pow(perPeriod, time);
      value += present;
      timeWeighted += time * present;
      curved += time * (time + 1) * present;
    }
    // Dividing by 4 turns periods into years.
    const double macaulay = static_cast<double>(timeWeighted / value / 4);
    // Dividing by (4 × perPeriod)² turns the curvature per period into years, as Convexity reports
    // it.
    const double convexity = static_cast<double>(curved / value / pow(4 * perPeriod, 2));
    EXPECT_EQ(std::isinf(BondPrice(terms, c.yieldPercent)), c.priceOverflows);
    // The tolerances are relative, so the check is as tight for small durations as for large ones.
    EXPECT_NEAR(MacaulayDuration(terms, c.yieldPercent), macaulay, 1e-10 * macaulay);
    EXPECT_NEAR(ModifiedDuration(terms, c.yieldPercent), macaulay / static_cast<double>(perPeriod),
                1e-10 * macaulay / static_cast<double>(perPeriod));
    EXPECT_NEAR(Convexity(terms, c.yieldPercent), convexity, 1e-10 * convexity);
  }
}

}  // namespace
}  // namespace vertora
