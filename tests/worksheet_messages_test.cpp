// The financial worksheets at the edges of their inputs: numbers too large
// for a double, results too large to show, periods per year past any use,
// and messages that say what is wrong with a text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "cli/batch.h"

namespace vertora {
namespace {

using nlohmann::json;

// 400 digits is far beyond the roughly 309 digits of the largest double, so parsing it overflows
// rather than just losing precision.
const std::string kNines(400, '9');  // far past the largest double

// One worksheet run: the form to open, its field texts by name, the single key pressed, and what
// the answer must contain.
struct Case {
  std::string form;
  json fields;
  std::string press;
  std::vector<std::string> messages;  // every message text shown, in order
  // An empty object, the default, checks no results, so a case can test messages alone.
  json results = json::object();      // by name: those checked
};

// Sends one case through the batch entry point, the same path the command line takes, then
// compares messages exactly and only the named results.
void Check(const Case& c) {
  // Any failure inside this scope prints the form, fields and key, so the failing case in a loop
  // of cases can be told apart.
  SCOPED_TRACE(c.form + " " + c.fields.dump() + " " + c.press);
  const json answer =
      RunBatchRequest({{"form", c.form}, {"fields", c.fields}, {"press", {c.press}}});
  std::vector<std::string> messages;
  for (const auto& message : answer["messages"]) messages.push_back(message["text"]);
  // Comparing whole vectors makes both count and order matter, and an empty expected list demands
  // that no message at all is shown.
  EXPECT_EQ(messages, c.messages);
  const FormSpec* form = FindForm(c.form);
  for (const auto& [name, text] : c.results.items()) {
    // The answer keys results by numeric id, not by name, so each name is mapped to its id through
    // the form's own specification.
    const Result* result = form->resultNamed(name);
    // ASSERT returns from Check only, skipping the remaining results of this case while later
    // cases still run.
    ASSERT_NE(result, nullptr) << name;
    // The id is turned into decimal text because the answer's results are a JSON object whose keys
    // are strings.
    EXPECT_EQ(answer["results"][std::to_string(result->id)], text) << name;
  }
}

TEST(WorksheetEdges, NumbersTooLargeForADoubleAreRefusedAndResultsTooLargeToShowSaySo) {
  // Expected result texts show the conventions: "NaN" for a result that cannot be computed or
  // shown, and an empty string for a field a refused key leaves untouched.
  const Case cases[] = {
      {"CASH_FLOWS",
       {{"rate", kNines}, {"flows", "-1000;500*3"}},
       "ok",
       {"Discount rate per period % is too large !!!"},
       {{"npv", "NaN"}, {"mirr", "NaN"}}},
      {"BOND",
       {{"settlement", "2024-01-01"},
        {"maturity", "2030-01-01"},
        {"coupon", "5"},
        {"price", kNines}},
       "solve_yield",
       {"Clean price per 100 is too large !!!"},
       {{"yield", ""}}},  // a refused press leaves the key's own field as it was
      {"BOND",
       {{"settlement", "2024-01-01"},
        {"maturity", "2030-01-01"},
        {"coupon", kNines},
        {"redemption", kNines},
        {"yield", "5"}},
       "solve_price",
       {"Annual coupon rate % is too large !!!", "Redemption per 100 is too large !!!"}},
      {"DEPRECIATION",
       {{"cost", "1000"}, {"salvage", kNines}, {"life", "5"}, {"units_total", kNines}},
       "ok",
       {"Salvage value is too large !!!", "Total units over the life is too large !!!"}},
      {"DEPRECIATION",
       {{"cost", "1000"},
        {"salvage", "0"},
        {"life", "2"},
        {"method", "units"},
        {"units_per_year", "1;" + kNines}},
       "ok",
       {"Units per year: \"99999999999999999999…\" is too large !!!"}},
      {"TVM",
       {{"n", "10"}, {"i", kNines}, {"pv", "1"}, {"pmt", "0"}},
       "solve_fv",
       {"Annual interest rate % (I/Y) is too large !!!"}},
      {"ICONV",
       {{"nominal", "100000"}, {"c_y", "continuous"}},
       "solve_effective",
       {"Effective annual rate % is too large to show."},
       {{"effective", "NaN"}}},
      {"TVM",
       {{"n", "10"},
        {"pv", "-1000"},
        {"pmt", "300"},
        {"fv", "-2000.01"},
        {"p_y", "100000"},
        {"c_y", "1"}},
       // The other rate, 15.77 % a payment, is beyond a double as an annual rate: the
       // search covers the annual rates a double can show.
       "solve_i",
       {},
       {{"i", "33.0714"}}},
  };
  // Each case is checked on its own; EXPECT failures and an ASSERT in Check do not stop the loop.
  for (const Case& c : cases) Check(c);
}

TEST(WorksheetEdges, PeriodsPerYearStopAtAMillion) {
  // 1 followed by 307 zeros is 1e307, which a double still holds, so these cases hit the cap of a
  // million rather than an overflow.
  const std::string huge = "1" + std::string(307, '0');
  const json tvm = {{"n", "12"}, {"i", "5"}, {"pv", "-1000"}, {"fv", "0"}};
  // Copies the shared TVM fields and lets update replace or add keys, so the base stays the same
  // for every case.
  const auto with = [&](json extra) {
    json fields = tvm;
    fields.update(extra);
    return fields;
  };
  // 1000001 is refused and 1000000 is accepted with no message; at a million compoundings ICONV
  // gives 5.1271 from a 5 nominal, which matches e^0.05 - 1 to four places.
  const Case cases[] = {
      {"TVM",
       with({{"c_y", huge}}),
       "solve_pmt",
       {"Compounding periods per year (C/Y) must be at most 1000000 !!!"},
       {{"pmt", "NaN"}}},
      {"TVM",
       with({{"p_y", "1000001"}}),
       "solve_pmt",
       {"Payments per year (P/Y) must be at most 1000000 !!!"}},
      {"TVM", with({{"p_y", "1000000"}, {"c_y", "1000000"}}), "solve_pmt", {}},
      {"ICONV",
       {{"nominal", "5"}, {"c_y", "1000001"}},
       "solve_effective",
       {"Compounding periods per year must be at most 1000000, or continuous !!!"}},
      {"ICONV",
       {{"nominal", "5"}, {"c_y", huge}},
       "solve_effective",
       {"Compounding periods per year must be at most 1000000, or continuous !!!"}},
      {"ICONV",
       {{"nominal", "5"}, {"c_y", "1000000"}},
       "solve_effective",
       {},
       {{"effective", "5.1271"}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(WorksheetEdges, MessagesSayWhatIsWrong) {
  const json loan = {{"amount", "200000"}, {"rate", "6"}, {"payments", "360"}};
  // The base arrives by value, so each call edits its own copy and the shared loan and units
  // fields stay unchanged.
  const auto with = [](json fields, json extra) {
    fields.update(extra);
    return fields;
  };
  // The units method needs a total and a per-year list, which each case below supplies.
  const json units = {{"cost", "1000"}, {"salvage", "0"}, {"life", "3"}, {"method", "units"}};
  // A tab at the end is reported as a space, and " x" yields the number message rather than the
  // space one; dates must exist and have years from 1000 to 9999, and payments count from 1.
  const Case cases[] = {
      {"LOAN_PLANNER",
       with(loan, {{"amount", " 200000"}, {"rate", "6\t"}}),
       "ok",
       {"Loan amount starts with a space: remove it !!!",
        "Annual interest rate % ends with a space: remove it !!!"}},
      {"LOAN_PLANNER",
       with(loan, {{"amount", " x"}}),
       "ok",
       {"Loan amount must be a number of at least 0.01 !!!"}},
      {"BOND",
       {{"settlement", " 2024-01-01"}, {"maturity", "0999-01-01"}, {"coupon", "5"}, {"yield", "5"}},
       "solve_price",
       {"Settlement date (YYYY-MM-DD) starts with a space: remove it !!!",
        "Maturity date: \"0999-01-01\" has a year outside 1000 to 9999 !!!"}},
      {"LOAN_PLANNER",
       with(loan, {{"first_date", "0999-12-01"}}),
       "ok",
       {"Date of the first payment: \"0999-12-01\" has a year outside 1000 to 9999 !!!"}},
      {"DATED_CASH_FLOWS",
       {{"rate", "5"}, {"flows", "2025-01-01 -100\n2025-02-30 110"}},
       "ok",
       {"Line 2: \"2025-02-30\" is a date that does not exist"}},
      {"DATED_CASH_FLOWS",
       {{"rate", "5"}, {"flows", "2025-01-01 -100\n2025-01-01 110"}},
       "ok",
       {"All the dated cash flows fall on one date, so no rate changes their value: there is no "
        "XIRR."},
       {{"xnpv", "10.00"}, {"xirr", "NaN"}, {"days", "0"}}},
      {"LOAN_PLANNER",
       with(loan, {{"extra", "0:10000"}}),
       "ok",
       {"Extra repayments: in \"0:10000\", payment 0 does not exist: the payments are numbered "
        "from 1 to 360."}},
      {"DEPRECIATION",
       with(units, {{"units_total", "0.3001"}, {"units_per_year", "0.1;0.1;0.1"}}),
       "ok",
       {"The units per year add up to 0.3, 0.0001 fewer than the total units (0.3001)."}},
      {"DEPRECIATION",
       with(units, {{"units_total", "3"}, {"units_per_year", "3"}}),
       "ok",
       {"There is 1 figure of units per year for 3 years; give one for each year."}},
      {"TVM",
       {{"n", "1"}, {"i", "1"}, {"pv", "1"}, {"fv", "1"}, {"timing", "middle"}},
       "solve_pmt",
       {"Payment timing must be end or begin !!!"}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace vertora
