/*
 * Checks the depreciation calculator through its public calls. BuildDepreciation turns a
 * DepreciationRequest into either a list of DepreciationYear rows or a UTF-16 error message, and
 * DepreciationScheduleTable formats those years into a Schedule of text rows and totals. The
 * helpers below split that variant, so each test reads the years, the error text or the
 * depreciation column as it is displayed. The tests start from hand-checked figures for each
 * method and go on to half-up rounding, partial first years and invariants over 400 seeded random
 * requests. They end with the table's labels and CSV, the error messages and the method names.
 */
#include "finance/depreciation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "forms/utf.h"

namespace vertora {
namespace {

using Method = DepreciationMethod;

// Unwraps a successful build. An error message is reported as a non-fatal failure and an empty
// list comes back, so the caller's size check fails with the message in the log instead of
// std::get throwing bad_variant_access.
std::vector<DepreciationYear> Years(const DepreciationRequest& request) {
  auto built = BuildDepreciation(request);
  if (auto* error = std::get_if<std::u16string>(&built)) {
    ADD_FAILURE() << Utf16ToUtf8(*error);
    return {};
  }
  return std::get<std::vector<DepreciationYear>>(std::move(built));
}

// Gives the build's error message in UTF-8, or the fixed text "(no error)" when the request
// builds. Tests can then compare success and failure alike as plain strings, as the last case of
// BadRequestsGetAPlainMessage does.
std::string Error(const DepreciationRequest& request) {
  const auto built = BuildDepreciation(request);
  const auto* error = std::get_if<std::u16string>(&built);
  return error ? Utf16ToUtf8(*error) : "(no error)";
}

// The depreciation column as the schedule shows it.
std::vector<std::string> DepreciationTexts(const DepreciationRequest& request) {
  // The table is built from the same request and its computed years: the request gives the input
  // labels and the years give the rows.
  const Schedule schedule = DepreciationScheduleTable(request, Years(request));
  std::vector<std::string> texts;
  // Column 1 is depreciation. The columns run year, depreciation, accumulated, book_value, as the
  // CSV header in ScheduleTableForTheWindowAndTheCommandLine shows.
  for (const auto& row : schedule.rows) texts.push_back(row.at(1));
  return texts;
}

// Converts to whole cents, rounding to the nearest and halves away from zero, so sums are compared
// as exact integers: 0.1 + 0.2 is 0.30000000000000004 as a double but 10 + 20 = 30 cents.
long long Cents(double amount) {
  return std::llround(amount * 100);
}

TEST(Depreciation, WorkedExamples) {
  struct Case {
    DepreciationRequest request;
    std::vector<std::string> expected;  // the first years; all of them when complete
    std::string total;
  };
  // Straight line: (30000 − 7500) / 10 = 2250. Sum of years' digits divides by 1 + … + 10 = 55, so
  // year 1 is 22500 × 10/55 = 4090.909 → 4090.91. Declining balance with the default factor 2
  // takes 20 % of book value, and year 10 takes only the 22.12 left above salvage (2100 −
  // 2077.88), not 20 % of 322.12. The switching method turns to straight line in year 4, when 2160
  // / 2 = 1080 beats 40 % of 2160 = 864. Units writes off 9000 / 9000 = 1.00 a unit.
  const std::vector<Case> cases = {
      {{.cost = 30000, .salvage = 7500, .life = 10, .method = Method::StraightLine},
       {"2250.00", "2250.00"},
       "22500.00"},
      {{.cost = 30000, .salvage = 7500, .life = 10, .method = Method::SumOfYearsDigits},
       // Each year rounds on its own, as a hand calculation does: 22500 * 8/55 = 3272.727...
       {"4090.91", "3681.82", "3272.73", "2863.64", "2454.55", "2045.45", "1636.36", "1227.27",
        "818.18", "409.09"},
       "22500.00"},
      {{.cost = 2400, .salvage = 300, .life = 10, .method = Method::DecliningBalance},
       {"480.00", "384.00", "307.20", "245.76", "196.61", "157.29", "125.83", "100.66", "80.53",
        "22.12"},
       "2100.00"},
      {{.cost = 10000, .salvage = 0, .life = 5, .method = Method::DecliningToStraightLine},
       {"4000.00", "2400.00", "1440.00", "1080.00", "1080.00"},
       "10000.00"},
      {{.cost = 10000,
        .salvage = 1000,
        .life = 3,
        .method = Method::Units,
        .unitsTotal = 9000,
        .unitsPerYear = {3000, 4000, 2000}},
       {"3000.00", "4000.00", "2000.00"},
       "9000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(DepreciationMethodName(c.request.method)));
    const std::vector<std::string> texts = DepreciationTexts(c.request);
    // None of these cases has a partial first year, so there is one row per year of life.
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.request.life));
    // Only the listed years are compared; the index streamed on failure says which year differs.
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(texts[i], c.expected[i]) << i;
    // Of the totals, only index 1 is checked: the depreciation sum, which equals cost minus
    // salvage in every case here, e.g. 30000 − 7500 = 22500.00.
    EXPECT_EQ(DepreciationScheduleTable(c.request, Years(c.request)).totals.at(1), c.total);
  }
}

// Each year is its exact decimal amount rounded half up, never a binary double's; the year that
// ends the write-off takes what rounding left, and no year after it.
TEST(Depreciation, EachYearIsItsExactAmountRoundedHalfUp) {
  struct Case {
    DepreciationRequest request;
    std::size_t from;  // the first year compared, from 0
    std::vector<std::string> expected;
  };
  // In the last case, 9000.09 / 3 = 3000.03 a year, and a third of that is 1000.01. The final
  // partial year is the other two thirds, 2000.02, and the four years add up to 9000.09.
  const std::vector<Case> cases = {
      // 20907 / 40 = 522.675 exactly: 522.68 for 39 years, the last year the rest.
      {{.cost = 108807, .salvage = 87900, .life = 40}, 37, {"522.68", "522.68", "522.48"}},
      // Salvage is reached in year 5 (908.2734...): the cent short goes there, not into year 7.
      {{.cost = 137155,
        .salvage = 13715.5,
        .life = 7,
        .method = Method::DecliningToStraightLine,
        .factor = 3},
       4,
       {"908.28", "0.00", "0.00"}},
      // Half of 1000.01 is 500.005: half up is 500.01.
      {{.cost = 1000.01, .life = 4, .method = Method::DecliningBalance},
       0,
       {"500.01", "250.00", "125.00", "62.50"}},
      // A third of a year of 3000.03 a year: 1000.01 exactly, then the rest of each year.
      {{.cost = 9000.09, .life = 3, .firstYearMonths = 4},
       0,
       {"1000.01", "3000.03", "3000.03", "2000.02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.cost);
    const std::vector<std::string> texts = DepreciationTexts(c.request);
    // The expected texts run to the last year, so this size check also proves that no year follows
    // the one that ends the write-off.
    ASSERT_EQ(texts.size(), c.from + c.expected.size());
    // Compares only the tail that starts at index from; the first case checks years 38 to 40 of
    // 40.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(c.from), texts.end()),
              c.expected);
  }
}

// 12000 over 3 years is 4000 an asset year: 4 months take 4/12 of it (1333.33), and the final year
// takes the other 8/12 (2666.67), so the years add up to 12000. In the declining-balance case,
// 10000 × 40 % / 4 = 1000, then (10000 − 1000) × 40 % = 3600.
TEST(Depreciation, PartialFirstYearTakesItsShareAndAddsAFinalYear) {
  // Four months of the first asset year, then the rest of each asset year
  // with the start of the next.
  EXPECT_EQ(DepreciationTexts({.cost = 12000, .life = 3, .firstYearMonths = 4}),
            (std::vector<std::string>{"1333.33", "4000.00", "4000.00", "2666.67"}));
  // Asset years 3000, 2000, 1000, half of each in each of two schedule years.
  EXPECT_EQ(
      DepreciationTexts(
          {.cost = 6000, .life = 3, .method = Method::SumOfYearsDigits, .firstYearMonths = 6}),
      (std::vector<std::string>{"1500.00", "2500.00", "1500.00", "500.00"}));
  // Declining balance: a quarter of the first year's 40 %, then 40 % of the book value.
  EXPECT_EQ(
      DepreciationTexts(
          {.cost = 10000, .life = 5, .method = Method::DecliningBalance, .firstYearMonths = 3})
          .at(1),
      "3600.00");
}

// Accumulated + book value = cost every year, nothing below salvage or
// negative, and the methods that reach salvage end exactly on it.
TEST(Depreciation, ScheduleInvariantsOfEveryMethod) {
  // The seed is fixed, so every run draws the same 400 requests and a failure can be reproduced
  // from its trace.
  std::mt19937 random(18);
  // Costs run from 0.01 to 5,000,000.00 and are drawn as whole cents, so the cost itself has no
  // fraction of a cent.
  std::uniform_int_distribution<long long> cents(1, 500'000'000);
  std::uniform_int_distribution<int> life(1, 40);
  std::uniform_int_distribution<int> months(1, 12);
  std::uniform_real_distribution<double> factor(0.5, 4);
  std::uniform_int_distribution<int> units(0, 5000);
  for (int i = 0; i < 400; ++i) {
    DepreciationRequest request;
    // Cycles through the five methods in turn; this relies on the method enum values running from
    // 0 to 4.
    request.method = static_cast<Method>(i % 5);
    request.cost = static_cast<double>(cents(random)) / 100;
    // Every third request has no salvage. The rest take i % 7 sevenths of cost floored to a cent,
    // zero when i % 7 is 0; e.g. i = 4 on a cost of 100.00 gives 57.14, so salvage stays within
    // cost.
    request.salvage = i % 3 == 0 ? 0 : std::floor(request.cost * (i % 7) / 7 * 100) / 100;
    // Every eleventh request has a one-year life, the shortest allowed.
    request.life = i % 11 == 0 ? 1 : life(random);
    request.factor = i % 2 == 0 ? 2 : factor(random);
    // A quarter of the requests get a first year of 1 to 12 months; 12 months counts as a full
    // year and adds no final year.
    request.firstYearMonths = i % 4 == 0 ? months(random) : 12;
    // A partial first year makes the schedule one year longer than the life.
    const int yearCount = request.life + (request.firstYearMonths < 12 ? 1 : 0);
    if (request.method == Method::Units) {
      for (int year = 0; year < yearCount; ++year) {
        // One figure per schedule year, from 0 to 500.0 in tenths, summed into the total so that
        // the builder's check of the sum against the total passes.
        request.unitsPerYear.push_back(units(random) / 10.0);
        request.unitsTotal += request.unitsPerYear.back();
      }
      // If every year drew zero, the total would be zero, which is rejected; setting both the last
      // year and the total to 1 keeps the request valid.
      if (request.unitsTotal == 0) request.unitsPerYear.back() = request.unitsTotal = 1;
    }
    SCOPED_TRACE(testing::Message()
                 << DepreciationMethodName(request.method) << " " << request.cost << " / "
                 << request.salvage << " / " << request.life << " months "
                 << request.firstYearMonths << " factor " << request.factor);

    const std::vector<DepreciationYear> years = Years(request);
    ASSERT_EQ(years.size(), static_cast<std::size_t>(yearCount));
    long long accumulated = 0;
    for (std::size_t y = 0; y < years.size(); ++y) {
      const DepreciationYear& year = years[y];
      EXPECT_EQ(year.year, static_cast<int>(y) + 1);
      // No year's depreciation may be negative.
      EXPECT_GE(Cents(year.depreciation), 0);
      accumulated += Cents(year.depreciation);
      // The running sum of yearly cents must equal each year's accumulated figure, so rounding
      // each year cannot drift from the total.
      EXPECT_EQ(Cents(year.accumulated), accumulated);
      // Accumulated plus book value must equal cost to the cent in every year.
      EXPECT_EQ(Cents(year.accumulated) + Cents(year.bookValue), Cents(request.cost));
      EXPECT_GE(Cents(year.bookValue), Cents(request.salvage));
    }
    // Declining balance takes a fixed rate of book value and is not required to reach salvage by
    // the end of its life. Every other method must end on salvage to the cent.
    if (request.method != Method::DecliningBalance) {
      EXPECT_EQ(Cents(years.back().bookValue), Cents(request.salvage));
    }
  }
}

// Cost equal to salvage leaves nothing to write off.
TEST(Depreciation, NothingToWriteOffShowsZeroesNeverMinusZero) {
  const DepreciationRequest request{.cost = 500, .salvage = 500, .life = 3};
  const Schedule schedule = DepreciationScheduleTable(request, Years(request));
  for (const auto& row : schedule.rows) {
    // row[0] is taken from the row itself, so only the amounts are checked: each year shows 0.00,
    // not -0.00.
    EXPECT_EQ(row, (std::vector<std::string>{row[0], "0.00", "0.00", "500.00"}));
  }
  // Only the depreciation column has a total; the other columns' totals are empty.
  EXPECT_EQ(schedule.totals, (std::vector<std::string>{"", "0.00", "", ""}));
}

TEST(Depreciation, ScheduleTableForTheWindowAndTheCommandLine) {
  const DepreciationRequest request{.cost = 2400,
                                    .salvage = 300,
                                    .life = 10,
                                    .method = Method::DecliningBalance,
                                    .firstYearMonths = 6};
  const Schedule schedule = DepreciationScheduleTable(request, Years(request));
  EXPECT_EQ(schedule.title, "Depreciation schedule");
  using Inputs = std::vector<std::pair<std::string, std::string>>;
  // The factor is not set in the request yet shows as 2, the default; the 6-month first year is
  // listed as an input.
  EXPECT_EQ(schedule.inputs, (Inputs{{"Cost", "2400.00"},
                                     {"Salvage value", "300.00"},
                                     {"Life", "10 years"},
                                     {"Method", "Declining balance"},
                                     {"Factor", "2"},
                                     {"First year", "6 months"}}));
  ASSERT_EQ(schedule.columns.size(), 4u);
  EXPECT_EQ(schedule.columns[0].name, "year");
  EXPECT_EQ(schedule.columns[0].kind, ScheduleColumn::Kind::Count);
  EXPECT_EQ(schedule.columns[3].name, "book_value");
  // Year 1 is 2400 × 20 % = 480 for a full year, half of it for 6 months (240.00), which leaves
  // 2160.00.
  EXPECT_EQ(schedule.rows.front(), (std::vector<std::string>{"1", "240.00", "240.00", "2160.00"}));
  // Ten years of life plus the final partial year.
  EXPECT_EQ(schedule.rows.size(), 11u);
  // The chart settings are column indices: book value (3) as the balance and depreciation (1) as
  // the principal. Interest is -1, since no column here matches it.
  EXPECT_EQ(schedule.chart.balance, 3);
  EXPECT_EQ(schedule.chart.principal, 1);
  EXPECT_EQ(schedule.chart.interest, -1);
  EXPECT_EQ(schedule.chart.rowsPerYear, 1);
  // The CSV header uses the column names, and its first data row matches rows.front().
  EXPECT_TRUE(ScheduleCsv(schedule).starts_with(
      "year,depreciation,accumulated,book_value\n1,240.00,240.00,2160.00\n"));
}

TEST(Depreciation, BadRequestsGetAPlainMessage) {
  const DepreciationRequest units{.cost = 10000,
                                  .salvage = 1000,
                                  .life = 3,
                                  .method = Method::Units,
                                  .unitsTotal = 9000,
                                  .unitsPerYear = {3000, 4000, 2000}};
  // Each case starts from a valid units request and makes one change, so each message belongs to
  // exactly one fault.
  const auto with = [&](auto change) {
    DepreciationRequest request = units;
    change(request);
    return Error(request);
  };
  // 3000 + 3000 + 2000 = 8000, against a total of 9000.
  EXPECT_EQ(with([](auto& r) { r.unitsPerYear[1] = 3000; }),
            "The units per year add up to 8000, 1000 fewer than the total units (9000).");
  // Fractional units are accepted; 9000.5 is 0.5 over the total.
  EXPECT_EQ(with([](auto& r) { r.unitsPerYear[2] = 2000.5; }),
            "The units per year add up to 9000.5, 0.5 more than the total units (9000).");
  EXPECT_EQ(with([](auto& r) { r.unitsPerYear.pop_back(); }),
            "There are 2 figures of units per year for 3 years; give one for each year.");
  // A 7-month first year makes 4 schedule years, so the three figures are now one short.
  EXPECT_EQ(with([](auto& r) { r.firstYearMonths = 7; }),
            "There are 3 figures of units per year for 4 years (a life of 3 and a final partial "
            "year); give one for each year.");
  EXPECT_EQ(with([](auto& r) { r.unitsPerYear[0] = -1; }),
            "The units of year 1 must be zero or more.");
  EXPECT_EQ(with([](auto& r) { r.unitsTotal = 0; }), "The total units must be more than zero.");
  EXPECT_EQ(with([](auto& r) { r.salvage = 12000; }),
            "The salvage value (12000.00) is above the cost (10000.00).");
  EXPECT_EQ(with([](auto& r) { r.salvage = -1; }), "The salvage value must be zero or more.");
  // NaN gets the same message as zero.
  EXPECT_EQ(with([](auto& r) { r.cost = NAN; }), "The cost must be more than zero.");
  EXPECT_EQ(with([](auto& r) { r.cost = 0; }), "The cost must be more than zero.");
  // 2e12 is above the limit of 1e12.
  EXPECT_EQ(with([](auto& r) { r.cost = 2e12; }), "The cost must not be above 1000000000000.00.");
  EXPECT_EQ(with([](auto& r) { r.life = 0; }),
            "The life must be a whole number of years from 1 to 100.");
  EXPECT_EQ(with([](auto& r) { r.life = 101; }),
            "The life must be a whole number of years from 1 to 100.");
  EXPECT_EQ(with([](auto& r) { r.firstYearMonths = 13; }),
            "The first year must have from 1 to 12 months.");
  // A factor of zero is rejected for the switching method.
  EXPECT_EQ(with([](auto& r) {
              r.method = Method::DecliningToStraightLine;
              r.factor = 0;
            }),
            "The declining-balance factor must be more than zero.");
  // Unit figures mean nothing to the other methods.
  EXPECT_EQ(with([](auto& r) {
              r.method = Method::StraightLine;
              r.unitsPerYear.clear();
            }),
            "(no error)");
}

// Each method's display name parses back to the same method; an abbreviation and an empty name
// parse to nothing.
TEST(Depreciation, MethodNamesRoundTrip) {
  for (Method method : {Method::StraightLine, Method::SumOfYearsDigits, Method::DecliningBalance,
                        Method::DecliningToStraightLine, Method::Units}) {
    EXPECT_EQ(ParseDepreciationMethod(DepreciationMethodName(method)), method);
  }
  EXPECT_EQ(ParseDepreciationMethod("SL"), std::nullopt);
  EXPECT_EQ(ParseDepreciationMethod(""), std::nullopt);
}

}  // namespace
}  // namespace vertora
