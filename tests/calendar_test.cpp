/*
 * Tests the civil-date helpers that bond schedules rely on: ISO parsing, day numbers and month
 * steps.
 */
#include "forms/calendar.h"

#include <gtest/gtest.h>

namespace vertora {
namespace {

TEST(Calendar, ParsesOnlyDaysThatExist) {
  struct Case {
    std::string_view text;
    bool valid;
  };
  // Only four-digit years with two-digit months and days parse. 1900 is no leap year because a
  // century is not divisible by 400; 2000 is.
  for (const Case& c :
       {Case{"2027-01-31", true}, Case{"2024-02-29", true}, Case{"2000-02-29", true},
        Case{"1900-02-29", false}, Case{"2027-02-29", false}, Case{"2027-13-01", false},
        Case{"2027-00-10", false}, Case{"2027-04-31", false}, Case{"2027-1-1", false},
        Case{" 2027-01-01", false}, Case{"2027-01-01 ", false}, Case{"0999-01-01", false},
        Case{"2027/01/01", false}, Case{"", false}}) {
    EXPECT_EQ(ParseIsoDate(c.text).has_value(), c.valid) << c.text;
  }
  EXPECT_EQ(FormatIsoDate(*ParseIsoDate(u"2008-03-01")), "2008-03-01");
}

TEST(Calendar, DayNumbersRoundTripAndCountDays) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  // 2008 is a leap year, so 366 + 31 + 28 + 31 = 456.
  EXPECT_EQ(DayNumber({2009, 4, 1}) - DayNumber({2008, 1, 1}), 456);
  // Steps of 997 days cover dates well before and after day 0.
  for (long day = -800000; day < 3000000; day += 997) {
    EXPECT_EQ(DayNumber(DateOfDayNumber(day)), day);
  }
}

TEST(Calendar, MonthStepsClampToTheMonthEnd) {
  const CivilDate start{2027, 1, 31};
  // Jan 31 plus one month clamps to Feb 28, and a leap year gives Feb 29.
  EXPECT_EQ(AddMonths(start, 1), (CivilDate{2027, 2, 28}));
  EXPECT_EQ(AddMonths(start, 2), (CivilDate{2027, 3, 31}));
  EXPECT_EQ(AddMonths(start, 13), (CivilDate{2028, 2, 29}));
  EXPECT_EQ(AddMonths({2017, 11, 15}, -6), (CivilDate{2017, 5, 15}));
  EXPECT_EQ(AddMonths({2017, 8, 31}, -6), (CivilDate{2017, 2, 28}));
  EXPECT_EQ(AddMonths({2027, 3, 15}, -15), (CivilDate{2025, 12, 15}));
}

}  // namespace
}  // namespace vertora
