// The solve-key worksheets (profit margin, percent change, break-even): a
// value solved by one key gives back, through every other key, the values
// it was solved from.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "finance/solve_keys.h"
#include "forms/utf.h"

namespace vertora {
namespace {

struct Range {
  double low;
  double high;
};

struct Worksheet {
  std::string className;
  std::vector<Range> ranges;  // one a field, in the table's order
};

// Ranges away from the keys' refusals (a price equal to the variable cost,
// a change of 0 % per period, a margin of 100 %).
const std::vector<Worksheet> kWorksheets = {
    {"PROFIT_MARGIN", {{1, 1e6}, {1, 1e6}, {-200, 95}, {-90, 500}}},
    {"PERCENT_CHANGE", {{-1e6, 1e6}, {-1e6, 1e6}, {-90, 300}, {0.5, 60}}},
    {"BREAK_EVEN", {{0, 1e6}, {0, 500}, {510, 2000}, {-1e5, 1e6}, {1, 1e5}}},
};

bool Near(double solved, double original) {
  return std::abs(solved - original) <= 1e-9 * std::max(1.0, std::abs(original));
}

TEST(SolveKeyForms, EveryKeyGivesBackWhatTheOthersSolvedFrom) {
  std::mt19937 random(20261216);
  for (const Worksheet& sheet : kWorksheets) {
    SCOPED_TRACE(sheet.className);
    const std::span<const KeyField> fields = SolveKeyFields(sheet.className);
    ASSERT_EQ(fields.size(), sheet.ranges.size());
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<double> values;
      for (const Range& range : sheet.ranges) {
        values.push_back(std::uniform_real_distribution<double>(range.low, range.high)(random));
      }
      // Each key in turn from the values the keys before it wrote: afterwards
      // every field agrees with the others.
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const KeySolution solution = SolveField(fields, k, values);
        ASSERT_TRUE(solution.problem.empty()) << Utf16ToUtf8(solution.problem);
        values[k] = solution.value;
      }
      std::string shown;
      for (std::size_t k = 0; k < fields.size(); ++k) {
        shown += std::string(fields[k].name) + "=" + std::to_string(values[k]) + " ";
      }
      SCOPED_TRACE(shown);
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const KeySolution again = SolveField(fields, k, values);
        ASSERT_TRUE(again.problem.empty()) << fields[k].name;
        EXPECT_PRED2(Near, again.value, values[k]) << fields[k].name;
      }
    }
  }
}

// What each key refuses, with the fields it reads.
TEST(SolveKeyForms, RefusesWhatHasNoAnswer) {
  constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string className;
    std::string key;
    std::vector<double> values;
  };
  const std::vector<Case> cases = {
      {"PROFIT_MARGIN", "cost", {0, 100, kEmpty, kEmpty}},   // no margin, no markup
      {"PROFIT_MARGIN", "cost", {0, 100, 120, kEmpty}},      // margin above 100 %
      {"PROFIT_MARGIN", "cost", {0, 100, kEmpty, -100}},     // markup of -100 %
      {"PROFIT_MARGIN", "margin", {10, 0, 0, 0}},            // price zero
      {"PROFIT_MARGIN", "markup", {0, 10, 0, 0}},            // cost zero
      {"PERCENT_CHANGE", "old", {0, 50, -100, 2}},           // everything goes to zero
      {"PERCENT_CHANGE", "new", {100, 0, -101, 2}},          // below -100 %
      {"PERCENT_CHANGE", "pct", {100, 121, 0, 0}},           // no periods
      {"PERCENT_CHANGE", "pct", {0, 121, 0, 2}},             // from zero
      {"PERCENT_CHANGE", "periods", {100, 121, 0, 0}},       // no change never arrives
      {"PERCENT_CHANGE", "periods", {100, 121, -10, 0}},     // the change goes the other way
      {"PERCENT_CHANGE", "periods", {100, -121, 10, 0}},     // signs differ
      {"BREAK_EVEN", "quantity", {3000, 25, 25, 0, 0}},      // no contribution per unit
      {"BREAK_EVEN", "price", {3000, 25, 0, 0, 0}},          // no quantity
      {"BREAK_EVEN", "variable_cost", {3000, 0, 25, 0, 0}},  // no quantity
  };
  for (const Case& c : cases) {
    const std::span<const KeyField> fields = SolveKeyFields(c.className);
    std::size_t key = 0;
    while (key < fields.size() && fields[key].name != c.key) ++key;
    ASSERT_LT(key, fields.size());
    const KeySolution solution = SolveField(fields, key, c.values);
    EXPECT_FALSE(solution.problem.empty()) << c.className << " " << c.key;
  }
}

}  // namespace
}  // namespace vertora
