// The DEPRECIATION and BOND worksheets as vertora-calc runs them: what the
// worked examples in tests/examples cannot show, the schedule's rows in the
// JSON "table", the list of units as people type it, and price and yield
// solved one from the other.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/batch.h"

namespace vertora {
namespace {

using nlohmann::json;

// Sends one request for the named form with its fields and a single button press through the batch
// runner, and parses the dumped reply again.
json RunForm(const std::string& form, const json& fields, const std::string& button) {
  return json::parse(
      RunBatchRequest({{"form", form}, {"fields", fields}, {"press", {button}}}).dump());
}

// The fields with one of them set.
json With(json fields, const std::string& name, const std::string& text) {
  // The fields come by value, so a shared base such as units or terms is not changed by a case.
  fields[name] = text;
  return fields;
}

json Depreciation(const json& fields) {
  return RunForm("DEPRECIATION", fields, "ok");
}

// One column of the schedule's rows.
std::vector<std::string> Column(const json& outcome, const std::string& name) {
  std::vector<std::string> texts;
  // Without a "table" the column is empty, so a missing schedule shows as a mismatch rather than a
  // read of an absent key.
  if (!outcome.contains("table")) return texts;
  const json& columns = outcome["table"]["columns"];
  // The column's position in "columns" picks the same cell from each row.
  const auto at = std::find(columns.begin(), columns.end(), name) - columns.begin();
  for (const json& row : outcome["table"]["rows"]) texts.push_back(row.at(at));
  return texts;
}

TEST(DepreciationForm, TheScheduleTableHoldsEveryYear) {
  struct Case {
    json fields;
    std::vector<std::string> depreciation;
    std::vector<std::string> bookValue;
  };
  // In the first case double declining balance takes 40 percent a year, giving 4000, 2400 and
  // 1440, then straight line splits the remaining 2160 as 1080 in each of the last two years. In
  // the second, 20 percent a year leaves 322.12, so the last year takes only 22.12 to stop at the
  // salvage of 300. With units, (10000 - 1000) / 9000 is 1 per unit.
  const std::vector<Case> cases = {
      {{{"cost", "10000"}, {"salvage", "0"}, {"life", "5"}, {"method", "ddb_sl"}},
       {"4000.00", "2400.00", "1440.00", "1080.00", "1080.00"},
       {"6000.00", "3600.00", "2160.00", "1080.00", "0.00"}},
      {{{"cost", "2400"}, {"salvage", "300"}, {"life", "10"}, {"method", "ddb"}},
       {"480.00", "384.00", "307.20", "245.76", "196.61", "157.29", "125.83", "100.66", "80.53",
        "22.12"},
       {"1920.00", "1536.00", "1228.80", "983.04", "786.43", "629.14", "503.31", "402.65", "322.12",
        "300.00"}},
      {{{"cost", "10000"},
        {"salvage", "1000"},
        {"life", "3"},
        {"method", "units"},
        {"units_total", "9000"},
        {"units_per_year", "3000; 4000; 2000"}},
       {"3000.00", "4000.00", "2000.00"},
       {"7000.00", "3000.00", "1000.00"}},
      // Six months in the first year: half a year's share, and a final half year.
      {{{"cost", "1200"},
        {"salvage", "0"},
        {"life", "2"},
        {"method", "sl"},
        {"first_year_months", "6"}},
       {"300.00", "600.00", "300.00"},
       {"900.00", "300.00", "0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    const json outcome = Depreciation(c.fields);
    // Good input gives an empty message array as well as the table.
    EXPECT_EQ(outcome["messages"], json::array());
    ASSERT_TRUE(outcome.contains("table"));
    EXPECT_EQ(outcome["table"]["columns"],
              json({"year", "depreciation", "accumulated", "book_value"}));
    EXPECT_EQ(Column(outcome, "depreciation"), c.depreciation);
    EXPECT_EQ(Column(outcome, "book_value"), c.bookValue);
    // The last year number equals the row count; the six-month case has three rows for a life of
    // 2.
    EXPECT_EQ(Column(outcome, "year").back(), std::to_string(c.depreciation.size()));
  }
}

TEST(DepreciationForm, UnitsPerYearTakeLineEndsSemicolonsAndBlanks) {
  // Each way of writing the list, including "3000.0", must give the same three figures.
  for (const std::string list : {"3000\n4000\n2000", "3000\r\n4000\r\n2000\r\n", "3000 4000\t2000",
                                 " ;3000;;4000 ; 2000; ", "3000.0\n4000;2000"}) {
    SCOPED_TRACE(list);
    const json outcome = Depreciation({{"cost", "10000"},
                                       {"salvage", "1000"},
                                       {"life", "3"},
                                       {"method", "units"},
                                       {"units_total", "9000"},
                                       {"units_per_year", list}});
    EXPECT_EQ(outcome["messages"], json::array());
    EXPECT_EQ(Column(outcome, "depreciation"),
              std::vector<std::string>({"3000.00", "4000.00", "2000.00"}));
  }
}

TEST(DepreciationForm, BadInputGetsOneMessageAndNoSchedule) {
  const json units = {{"cost", "10000"},
                      {"salvage", "1000"},
                      {"life", "3"},
                      {"method", "units"},
                      {"units_total", "9000"}};
  std::string tooMany;
  // 102 entries, one more than the limit of 101.
  for (int year = 0; year < 102; ++year) tooMany += "1;";
  struct Case {
    json fields;
    std::string message;
  };
  // A bad figure is quoted up to 20 characters followed by an ellipsis, as the case with 200 x's
  // shows.
  const std::vector<Case> cases = {
      {{{"cost", "1000"}, {"salvage", "0"}, {"life", "100000000000000000000000"}},
       "The life must be a whole number of years from 1 to 100."},
      {{{"cost", "1000"}, {"salvage", "0"}, {"life", "0"}},
       "The life must be a whole number of years from 1 to 100."},
      {{{"cost", "1000"}, {"salvage", "0"}, {"life", "5"}, {"first_year_months", "13"}},
       "The first year must have from 1 to 12 months."},
      {{{"cost", "0"}, {"salvage", "0"}, {"life", "5"}}, "The cost must be more than zero."},
      {{{"cost", "1000"}, {"salvage", "0"}, {"life", "5"}, {"method", "ddb"}, {"factor", "0"}},
       "The declining-balance factor must be more than zero."},
      {With(units, "units_per_year", "3000; 4000"),
       "There are 2 figures of units per year for 3 years; give one for each year."},
      {With(units, "units_per_year", "3000; 4000; 2500"),
       "The units per year add up to 9500, 500 more than the total units (9000)."},
      {With(units, "units_per_year", "3000; -4000; 2000"),
       "Units per year: \"-4000\" is not a number of units zero or more !!!"},
      {With(units, "units_per_year", "1 " + std::string(200, 'x')),
       "Units per year: \"" + std::string(20, 'x') +
           "…\" is not a number of units zero or more !!!"},
      {With(units, "units_per_year", tooMany),
       "Units per year: at most 101 figures, one for each year !!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    const json outcome = Depreciation(c.fields);
    ASSERT_EQ(outcome["messages"].size(), 1u);
    EXPECT_EQ(outcome["messages"][0]["text"], c.message);
    // A refused input leaves entry 1609 as NaN and no "table" key at all.
    EXPECT_EQ(outcome["results"]["1609"], "NaN");
    EXPECT_FALSE(outcome.contains("table"));
  }
}

TEST(BondForm, TheSolvedPriceGivesBackItsYield) {
  const json terms = {{"settlement", "2019-03-31"}, {"maturity", "2034-08-31"},
                      {"coupon", "4.25"},           {"redemption", "102"},
                      {"frequency", "4"},           {"basis", "actual/365"}};
  // The price is solved at yield 7.125, and its displayed text is then given back to solve the
  // yield.
  const json priced = RunForm("BOND", With(terms, "yield", "7.125"), "solve_price");
  ASSERT_EQ(priced["messages"], json::array());
  const std::string price = priced["results"]["1625"];
  const json solved = RunForm("BOND", With(terms, "price", price), "solve_yield");
  EXPECT_EQ(solved["messages"], json::array());
  // Only the first five characters are compared, so digits beyond 7.125 are not checked.
  EXPECT_EQ(solved["results"]["1624"].get<std::string>().substr(0, 5), "7.125");
  // Everything but the solved field is the same from either side.
  for (const char* id : {"1629", "1631", "1632", "1633", "1634", "1635", "1636", "1637", "1638"}) {
    EXPECT_EQ(solved["results"][id], priced["results"][id]) << "field " << id;
  }
  // Stepping back three months at a time from August 31 gives month ends: 2019-05-31 after
  // settlement on March 31 and 2019-02-28 before it.
  EXPECT_EQ(priced["results"]["1637"], "2019-05-31");  // quarterly, month ends from August 31
  EXPECT_EQ(priced["results"]["1638"], "2019-02-28");
}

// Figures the worksheet cannot give come with a message that says why, never
// a bare "NaN".
TEST(BondForm, SaysWhyAFigureIsMissing) {
  // Under both 30/360 bases December 30 and 31 count as the same day, since a 31st counts as the
  // 30th when the other end is the 30th. Settlement to maturity is then zero days, and for each
  // frequency the yield is refused with one message.
  for (const char* basis : {"30/360", "30E/360"}) {
    for (const char* frequency : {"1", "2", "4"}) {
      const json solved = RunForm("BOND",
                                  {{"settlement", "2024-12-30"},
                                   {"maturity", "2024-12-31"},
                                   {"coupon", "5"},
                                   {"price", "100"},
                                   {"frequency", frequency},
                                   {"basis", basis}},
                                  "solve_yield");
      ASSERT_EQ(solved["messages"].size(), 1u);
      EXPECT_TRUE(
          solved["messages"][0]["text"].get<std::string>().starts_with("No yield is determined"));
      EXPECT_EQ(solved["results"]["1624"], "NaN");
      EXPECT_EQ(solved["results"]["1635"], "0");
    }
  }
  // A yield near -400 with quarterly payments over a century makes the price too large to show;
  // the price entry is NaN while entry 1631 still gets a value.
  const json priced = RunForm("BOND",
                              {{"settlement", "2024-01-15"},
                               {"maturity", "2124-01-01"},
                               {"coupon", "5"},
                               {"yield", "-399.99"},
                               {"frequency", "4"}},
                              "solve_price");
  ASSERT_EQ(priced["messages"].size(), 1u);
  EXPECT_TRUE(priced["messages"][0]["text"].get<std::string>().starts_with(
      "Clean price per 100 is too large to show: the payments are discounted"));
  EXPECT_EQ(priced["results"]["1625"], "NaN");
  EXPECT_EQ(priced["results"]["1631"], "99.9611");
}

}  // namespace
}  // namespace vertora
