// The DATE worksheet as vertora-calc runs it: its 30/360 days are the
// bonds' day count, its actual days the calendar's, and a date plus the days
// it solved gives the date back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "cli/batch.h"
#include "finance/day_count.h"
#include "forms/calendar.h"

namespace vertora {
namespace {

using nlohmann::json;

// Sends one DATE request through the batch runner with the given fields and a single key press,
// then parses the dumped reply again so each test reads a plain json object.
json RunDate(const json& fields, const std::string& key) {
  return json::parse(
      RunBatchRequest({{"form", "DATE"}, {"fields", fields}, {"press", {key}}}).dump());
}

// Month ends and February's last days come up often: they are where 30/360 differs.
CivilDate RandomDate(std::mt19937& random) {
  // Years stay in 1000 to 9999, the range the form accepts; the last test shows years outside it
  // refused.
  const int year = std::uniform_int_distribution<int>(1000, 9999)(random);
  const int month = std::uniform_int_distribution<int>(1, 12)(random);
  const int last = DaysInMonth(year, month);
  // On about half the draws the day is one of the month's last four, from last - 3 to last; for
  // February 2027 that is 25 to 28.
  const int day = random() % 2 == 0 ? std::uniform_int_distribution<int>(last - 3, last)(random)
                                    : std::uniform_int_distribution<int>(1, last)(random);
  return {year, month, day};
}

TEST(DateForm, DaysAreTheBondDayCountAndTheCalendars) {
  // A fixed seed makes all 300 date pairs the same on every run, so a failure can be reproduced
  // from its trace.
  std::mt19937 random(20261216);
  for (int trial = 0; trial < 300; ++trial) {
    CivilDate first = RandomDate(random);
    CivilDate second = RandomDate(random);
    // Every third pair puts the second date 0 to 399 days after the first, since random pairs are
    // mostly centuries apart.
    if (trial % 3 == 0) second = DateOfDayNumber(DayNumber(first) + random() % 400);  // close
    const json dates = {{"date1", FormatIsoDate(first)}, {"date2", FormatIsoDate(second)}};
    SCOPED_TRACE(dates.dump());

    json thirty = dates;
    thirty["basis"] = "30/360";
    const json counted = RunDate(thirty, "solve_days");
    ASSERT_EQ(counted["messages"], json::array());
    EXPECT_EQ(counted["results"]["1643"],
              std::to_string(DaysBetween(DayCountBasis::Us30_360, first, second)));

    // Without a basis field the days must equal the difference of day numbers, second minus first,
    // so they are negative when the second date is earlier.
    const json actual = RunDate(dates, "solve_days");
    const std::string days = actual["results"]["1643"];
    EXPECT_EQ(std::stol(days), DayNumber(second) - DayNumber(first));

    // The days just solved lead from each date to the other.
    const json forward = RunDate({{"date1", FormatIsoDate(first)}, {"days", days}}, "solve_date2");
    EXPECT_EQ(forward["results"]["1642"], FormatIsoDate(second));
    const json back = RunDate({{"date2", FormatIsoDate(second)}, {"days", days}}, "solve_date1");
    EXPECT_EQ(back["results"]["1641"], FormatIsoDate(first));
    // The weekday entry 1645 and entry 1646 must not depend on which key was pressed.
    EXPECT_EQ(back["results"]["1645"], actual["results"]["1645"]);
    EXPECT_EQ(back["results"]["1646"], actual["results"]["1646"]);
  }
}

TEST(DateForm, WeekdaysAcrossCenturiesAndTheEndsOfTheRange) {
  struct Case {
    const char* date;
    const char* weekday;
  };
  const Case cases[] = {{"1000-01-01", "Wednesday"}, {"1582-10-15", "Friday"},
                        {"1970-01-01", "Thursday"},  {"2000-02-29", "Tuesday"},
                        {"2024-03-01", "Friday"},    {"9999-12-31", "Friday"}};
  for (const Case& c : cases) {
    const json shown = RunDate({{"date1", c.date}, {"date2", c.date}}, "solve_days");
    EXPECT_EQ(shown["results"]["1645"], c.weekday) << c.date;
  }
}

TEST(DateForm, DaysThatLeaveTheYearsOfTheCalendarAreRefused) {
  // One day past 9999-12-31, and a count far past the 64-bit range, each give one message and a
  // NaN date.
  for (const char* days : {"1", "99999999999999999999999"}) {
    const json shown = RunDate({{"date1", "9999-12-31"}, {"days", days}}, "solve_date2");
    ASSERT_EQ(shown["messages"].size(), 1u) << days;
    EXPECT_EQ(shown["results"]["1642"], "NaN");
  }
  const json early = RunDate({{"date2", "1000-01-01"}, {"days", "1"}}, "solve_date1");
  EXPECT_EQ(early["results"]["1641"], "NaN");
  const json year = RunDate({{"date1", "0999-12-31"}, {"date2", "2000-01-01"}}, "solve_days");
  EXPECT_EQ(year["messages"][0]["text"], "First date must be in the years 1000 to 9999 !!!");
}

}  // namespace
}  // namespace vertora
