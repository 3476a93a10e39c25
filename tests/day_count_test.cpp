#include "finance/day_count.h"

#include <gtest/gtest.h>

namespace vertora {
namespace {

using Basis = DayCountBasis;

TEST(DayCount, MonthEndsLeapYearsAndFebruary) {
  struct Case {
    Basis basis;
    CivilDate from;
    CivilDate to;
    long days;
  };
  const Case cases[] = {
      // 30/360 US: a 31st counts as the 30th when the other end is a 30th or 31st...
      {Basis::Us30_360, {2027, 1, 31}, {2027, 3, 31}, 60},
      {Basis::Us30_360, {2027, 1, 30}, {2027, 3, 31}, 60},
      // ...but not after an earlier day,
      {Basis::Us30_360, {2027, 1, 29}, {2027, 3, 31}, 62},
      {Basis::Us30_360, {2027, 1, 15}, {2027, 2, 28}, 43},
      // the last day of February counts as the 30th when it starts the count,
      {Basis::Us30_360, {2027, 2, 28}, {2027, 3, 31}, 30},
      {Basis::Us30_360, {2028, 2, 29}, {2028, 3, 31}, 30},
      {Basis::Us30_360, {2028, 2, 28}, {2028, 3, 31}, 33},  // not February's last in a leap year
      {Basis::Us30_360, {2027, 2, 28}, {2027, 8, 31}, 180},
      // and when both ends are, the second one too.
      {Basis::Us30_360, {2027, 2, 28}, {2028, 2, 29}, 360},
      {Basis::Us30_360, {2027, 8, 31}, {2028, 2, 29}, 179},
      {Basis::Us30_360, {2027, 3, 31}, {2027, 1, 31}, -60},
      // 30E/360: every 31st is the 30th; February keeps its days.
      {Basis::European30_360, {2027, 1, 31}, {2027, 3, 31}, 60},
      {Basis::European30_360, {2027, 1, 29}, {2027, 3, 31}, 61},
      {Basis::European30_360, {2027, 2, 28}, {2027, 3, 31}, 32},
      {Basis::European30_360, {2027, 2, 28}, {2028, 2, 29}, 361},
      {Basis::European30_360, {2027, 8, 31}, {2028, 2, 29}, 179},
      // The actual bases count calendar days.
      {Basis::ActualActual, {2027, 2, 28}, {2027, 3, 1}, 1},
      {Basis::Actual360, {2028, 2, 28}, {2028, 3, 1}, 2},
      {Basis::Actual365, {2027, 1, 1}, {2028, 1, 1}, 365},
      {Basis::ActualActual, {2028, 1, 1}, {2029, 1, 1}, 366},
      {Basis::ActualActual, {2029, 1, 1}, {2028, 1, 1}, -366},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysBetween(c.basis, c.from, c.to), c.days)
        << DayCountBasisName(c.basis) << " " << FormatIsoDate(c.from) << " to "
        << FormatIsoDate(c.to);
  }
}

TEST(DayCount, CouponPeriodLength) {
  const CivilDate previous{2027, 11, 15};
  const CivilDate next{2028, 5, 15};
  EXPECT_EQ(CouponPeriodDays(Basis::ActualActual, previous, next, 2), 182);
  EXPECT_EQ(CouponPeriodDays(Basis::ActualActual, {2027, 5, 15}, previous, 2), 184);
  EXPECT_EQ(CouponPeriodDays(Basis::Actual365, previous, next, 2), 182.5);
  EXPECT_EQ(CouponPeriodDays(Basis::Actual360, previous, next, 4), 90);
  EXPECT_EQ(CouponPeriodDays(Basis::Us30_360, previous, next, 1), 360);
  EXPECT_EQ(CouponPeriodDays(Basis::European30_360, previous, next, 2), 180);
}

TEST(DayCount, BasisNamesRoundTrip) {
  for (Basis basis : {Basis::Us30_360, Basis::ActualActual, Basis::Actual360, Basis::Actual365,
                      Basis::European30_360}) {
    EXPECT_EQ(ParseDayCountBasis(DayCountBasisName(basis)), basis);
  }
  EXPECT_EQ(ParseDayCountBasis("30e/360"), std::nullopt);
  EXPECT_EQ(ParseDayCountBasis("actual"), std::nullopt);
}

}  // namespace
}  // namespace vertora
