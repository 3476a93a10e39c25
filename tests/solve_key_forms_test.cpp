// The solve-key worksheets (profit margin, percent change, break-even): a
// value solved by one key gives back, through every other key, the values
// it was solved from; the cent shown is the exact value's, rounded half up;
// what a key writes, every other key reads.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "cli/batch.h"
#include "finance/solve_keys.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using nlohmann::json;
using Reference = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<100>,
                                                boost::multiprecision::et_off>;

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
    int checked = 0;
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<ExactValue> values;
      for (const Range& range : sheet.ranges) {
        values.push_back(ExactOfShortestDecimal(
            std::uniform_real_distribution<double>(range.low, range.high)(random)));
      }
      // Each key in turn from the values the keys before it wrote: afterwards
      // every field agrees with the others. A key may refuse a value its field
      // cannot take (a fixed cost below zero): that trial has nothing to agree on.
      bool refused = false;
      for (std::size_t k = 0; k < fields.size() && !refused; ++k) {
        const KeySolution solution = SolveField(fields, k, values);
        refused = !solution.problem.empty();
        values[k] = solution.value;
      }
      if (refused) continue;
      ++checked;
      std::string shown;
      for (std::size_t k = 0; k < fields.size(); ++k) {
        shown +=
            std::string(fields[k].name) + "=" + std::to_string(NearestDouble(*values[k])) + " ";
      }
      SCOPED_TRACE(shown);
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const KeySolution again = SolveField(fields, k, values);
        ASSERT_TRUE(again.problem.empty()) << fields[k].name;
        EXPECT_PRED2(Near, NearestDouble(again.value), NearestDouble(*values[k])) << fields[k].name;
      }
    }
    EXPECT_GT(checked, 100);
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
      {"PROFIT_MARGIN", "price", {100, 0, kEmpty, -150}},    // a price below zero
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
      {"BREAK_EVEN", "quantity", {3000, 30, 25, 0, 0}},      // each unit loses
      {"BREAK_EVEN", "quantity", {3000, 25, 30, -4000, 0}},  // even none earns more
      {"BREAK_EVEN", "price", {3000, 25, 0, 0, 0}},          // no quantity
      {"BREAK_EVEN", "variable_cost", {3000, 0, 25, 0, 0}},  // no quantity
      {"BREAK_EVEN", "variable_cost", {375336.87, 0, 384, 29947, 553.1928}},  // below zero
      {"BREAK_EVEN", "fixed_cost", {0, 30, 25, 0, 10}},                       // below zero
      {"BREAK_EVEN", "price", {0, 5, 0, -100, 10}},                           // below zero
  };
  for (const Case& c : cases) {
    const std::span<const KeyField> fields = SolveKeyFields(c.className);
    std::size_t key = 0;
    while (key < fields.size() && fields[key].name != c.key) ++key;
    ASSERT_LT(key, fields.size());
    std::vector<ExactValue> values;
    for (double v : c.values) {
      values.push_back(std::isnan(v) ? ExactValue() : ExactOfShortestDecimal(v));
    }
    const KeySolution solution = SolveField(fields, key, values);
    EXPECT_FALSE(solution.problem.empty()) << c.className << " " << c.key;
  }
}

// --- Through the form, against an independent reference -------------------------------

// A random decimal text: zero, or up to `wholeDigits` digits and `decimals` decimals, of
// either sign when `signs`.
std::string RandomDecimal(std::mt19937& random, int wholeDigits, int decimals, bool signs) {
  if (random() % 8 == 0) return "0";
  std::string text = std::to_string(random() % static_cast<unsigned>(std::pow(10, wholeDigits)));
  const int places = static_cast<int>(random() % static_cast<unsigned>(decimals + 1));
  if (places > 0) {
    text += '.';
    for (int i = 0; i < places; ++i) text += static_cast<char>('0' + random() % 10);
  }
  if (signs && random() % 2 == 0) text.insert(0, 1, '-');
  return text;
}

std::string Round(const Reference& value, int decimals);
bool NearHalf(const Reference& value, int decimals);

Reference Decimal(const std::string& text) {
  return Reference(text.empty() ? "0" : text);
}

using Rational = boost::multiprecision::cpp_rational;

Rational TenTo(int decimals) {
  boost::multiprecision::cpp_int power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  return Rational(power);
}

Rational RationalOf(const std::string& text) {
  const std::size_t point = text.find('.');
  std::string digits = text;
  std::size_t places = 0;
  if (point != std::string::npos) {
    places = text.size() - point - 1;
    digits.erase(point, 1);
  }
  // Digit by digit: the string constructor would read a leading 0 as octal.
  boost::multiprecision::cpp_int whole = 0;
  for (char c : digits) {
    if (c != '-') whole = whole * 10 + (c - '0');
  }
  if (!digits.empty() && digits.front() == '-') whole = -whole;  // an empty field reads 0
  return Rational(whole) / TenTo(static_cast<int>(places));
}

// Half away from zero, exactly: floor(|value| 10^decimals + 1/2).
std::string Round(const Rational& value, int decimals) {
  const Rational shifted = Rational(abs(value)) * TenTo(decimals) + Rational(1, 2);
  const boost::multiprecision::cpp_int whole =
      boost::multiprecision::numerator(shifted) / boost::multiprecision::denominator(shifted);
  return Round(Reference(whole.str()) * (value < 0 ? -1 : 1) /
                   boost::multiprecision::pow(Reference(10), decimals),
               decimals);
}

bool NearHalf(const Rational& value, int decimals) {
  const Rational scaled = Rational(abs(value)) * TenTo(decimals) * 2;
  return boost::multiprecision::denominator(scaled) == 1 &&
         boost::multiprecision::numerator(scaled) % 2 == 1;
}

// Half away from zero, as a spreadsheet's ROUND: the reference for every figure.
std::string Round(const Reference& value, int decimals) {
  const Reference scale = boost::multiprecision::pow(Reference(10), decimals);
  const Reference rounded = floor(abs(value) * scale + Reference(0.5)) / scale;
  std::string text = rounded.str(decimals, std::ios_base::fixed);
  if (value < 0 && rounded != 0) text.insert(0, 1, '-');
  return text;
}

// Whether the value lies so near a half at `decimals` that 100 digits cannot tell.
bool NearHalf(const Reference& value, int decimals) {
  const Reference scaled = abs(value) * boost::multiprecision::pow(Reference(10), decimals);
  return abs(scaled - floor(scaled) - Reference(0.5)) < Reference(1e-80);
}

// The text the key shows, or nothing where it refuses; whether the value is a half.
struct Expected {
  std::optional<std::string> shown;
  bool half = false;
};

template <typename Number>
Expected Shown(const std::optional<Number>& value, int decimals = 2) {
  if (!value) return {};
  // Past 1e15 a figure of logarithms shows a double's digits, with a note.
  if (abs(*value) >= 1e15) return {"large", false};
  return {Round(*value, decimals), NearHalf(*value, decimals)};
}

using Fields = std::map<std::string, std::string>;

struct KeyCase {
  std::string form;
  std::string key;
  std::function<Fields(std::mt19937&)> fields;
  std::function<Expected(const Fields&)> expected;
};

Reference At(const Fields& f, const std::string& name) {
  return Decimal(f.at(name));
}

Rational Q(const Fields& f, const std::string& name) {
  return RationalOf(f.at(name));
}

// base^periods by repeated products, for a whole number of periods.
std::optional<Rational> WholePower(const Rational& base, const std::string& periods) {
  const Rational exponent = RationalOf(periods);
  if (boost::multiprecision::denominator(exponent) != 1) return std::nullopt;
  Rational power = 1;
  for (auto n = boost::multiprecision::numerator(exponent); n > 0; --n) power *= base;
  return power;
}

std::optional<Rational> NotBelowZero(const Rational& value) {
  if (value < 0) return std::nullopt;
  return value;
}

const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      {"PROFIT_MARGIN", "solve_price",
       [](std::mt19937& r) {
         return Fields{{"cost", RandomDecimal(r, 5, 2, false)},
                       {"markup", RandomDecimal(r, 3, 2, true)}};
       },
       [](const Fields& f) {
         return Shown(NotBelowZero(Q(f, "cost") * (1 + Q(f, "markup") / 100)));
       }},
      {"PROFIT_MARGIN", "solve_cost",
       [](std::mt19937& r) {
         return Fields{{"price", RandomDecimal(r, 5, 2, false)},
                       {"margin", RandomDecimal(r, 2, 2, true)}};
       },
       [](const Fields& f) {
         return Shown(NotBelowZero(Q(f, "price") * (1 - Q(f, "margin") / 100)));
       }},
      {"PROFIT_MARGIN", "solve_markup",
       [](std::mt19937& r) {
         return Fields{{"cost", RandomDecimal(r, 4, 2, false)},
                       {"price", RandomDecimal(r, 4, 2, false)}};
       },
       [](const Fields& f) -> Expected {
         if (Q(f, "cost") == 0) return {};
         return Shown(std::optional<Rational>(100 * (Q(f, "price") - Q(f, "cost")) / Q(f, "cost")),
                      4);
       }},
      {"BREAK_EVEN", "solve_price",
       [](std::mt19937& r) {
         return Fields{{"fixed_cost", RandomDecimal(r, 5, 2, false)},
                       {"variable_cost", RandomDecimal(r, 3, 2, false)},
                       {"profit", RandomDecimal(r, 5, 2, true)},
                       {"quantity", RandomDecimal(r, 2, 1, false)}};
       },
       [](const Fields& f) -> Expected {
         if (Q(f, "quantity") == 0) return {};
         return Shown(NotBelowZero(Q(f, "variable_cost") +
                                   (Q(f, "profit") + Q(f, "fixed_cost")) / Q(f, "quantity")));
       }},
      {"BREAK_EVEN", "solve_variable_cost",
       [](std::mt19937& r) {
         return Fields{{"fixed_cost", RandomDecimal(r, 4, 2, false)},
                       {"price", RandomDecimal(r, 3, 2, false)},
                       {"profit", RandomDecimal(r, 4, 2, true)},
                       {"quantity", RandomDecimal(r, 2, 1, false)}};
       },
       [](const Fields& f) -> Expected {
         if (Q(f, "quantity") == 0) return {};
         return Shown(NotBelowZero(Q(f, "price") -
                                   (Q(f, "profit") + Q(f, "fixed_cost")) / Q(f, "quantity")));
       }},
      {"BREAK_EVEN", "solve_quantity",
       [](std::mt19937& r) {
         return Fields{{"fixed_cost", RandomDecimal(r, 4, 2, false)},
                       {"variable_cost", RandomDecimal(r, 2, 2, false)},
                       {"price", RandomDecimal(r, 2, 2, false)},
                       // An empty profit asks for the break-even point: profit 0.
                       {"profit", r() % 4 == 0 ? "" : RandomDecimal(r, 4, 2, true)}};
       },
       [](const Fields& f) -> Expected {
         const Rational perUnit = Q(f, "price") - Q(f, "variable_cost");
         if (perUnit == 0) return {};
         return Shown(NotBelowZero((Q(f, "profit") + Q(f, "fixed_cost")) / perUnit), 4);
       }},
      {"BREAK_EVEN", "solve_profit",
       [](std::mt19937& r) {
         return Fields{{"fixed_cost", RandomDecimal(r, 4, 2, false)},
                       {"variable_cost", RandomDecimal(r, 3, 3, false)},
                       {"price", RandomDecimal(r, 3, 3, false)},
                       {"quantity", RandomDecimal(r, 3, 2, false)}};
       },
       [](const Fields& f) {
         return Shown(std::optional<Rational>(
             Q(f, "quantity") * (Q(f, "price") - Q(f, "variable_cost")) - Q(f, "fixed_cost")));
       }},
      {"PERCENT_CHANGE", "solve_new",
       [](std::mt19937& r) {
         return Fields{{"old", RandomDecimal(r, 4, 2, true)},
                       {"pct", RandomDecimal(r, 2, 2, true)},
                       {"periods", RandomDecimal(r, 1, 2, false)}};
       },
       [](const Fields& f) {
         if (auto growth = WholePower(1 + Q(f, "pct") / 100, f.at("periods"))) {
           return Shown(std::optional<Rational>(Q(f, "old") * *growth));
         }
         return Shown(std::optional<Reference>(At(f, "old") *
                                               pow(1 + At(f, "pct") / 100, At(f, "periods"))));
       }},
      {"PERCENT_CHANGE", "solve_old",
       [](std::mt19937& r) {
         return Fields{{"new", RandomDecimal(r, 4, 2, true)},
                       {"pct", RandomDecimal(r, 2, 2, true)},
                       {"periods", RandomDecimal(r, 1, 1, false)}};
       },
       [](const Fields& f) {
         if (auto growth = WholePower(1 + Q(f, "pct") / 100, f.at("periods"))) {
           return Shown(std::optional<Rational>(Q(f, "new") / *growth));
         }
         return Shown(std::optional<Reference>(At(f, "new") /
                                               pow(1 + At(f, "pct") / 100, At(f, "periods"))));
       }},
      {"PERCENT_CHANGE", "solve_pct",
       [](std::mt19937& r) {
         return Fields{{"old", RandomDecimal(r, 3, 2, false)},
                       {"new", RandomDecimal(r, 3, 2, false)},
                       {"periods", RandomDecimal(r, 1, 1, false)}};
       },
       [](const Fields& f) -> Expected {
         if (At(f, "periods") == 0 || At(f, "old") == 0) return {};
         return Shown(std::optional<Reference>(
                          100 * (pow(At(f, "new") / At(f, "old"), 1 / At(f, "periods")) - 1)),
                      4);
       }},
  };
  return cases;
}

// Seeded cases of every key whose figure is money or a quotient, each against the
// reference: a refusal where the reference has no value, else the reference's rounding
// and no message. Many land on a half cent, where a binary double would decide wrongly.
TEST(SolveKeyForms, FiguresAreTheExactValueRoundedHalfUp) {
  std::mt19937 random(4918);
  int halves = 0;
  for (const KeyCase& c : KeyCases()) {
    for (int trial = 0; trial < 500; ++trial) {
      const Fields fields = c.fields(random);
      const Expected expected = c.expected(fields);
      halves += expected.half ? 1 : 0;
      json request = {{"form", c.form}, {"fields", fields}, {"press", {c.key}}};
      const json answer = RunBatchRequest(request);
      const FormSpec* form = FindForm(c.form);
      const int id = form->sectionNamed(c.key)->results.front().id;
      const std::string shown = answer["results"][std::to_string(id)];
      SCOPED_TRACE(request.dump() + " -> " + answer.dump());
      if (!expected.shown) {
        EXPECT_EQ(shown, "NaN");
        EXPECT_EQ(answer["messages"].size(), 1u);
      } else if (*expected.shown != "large") {
        EXPECT_EQ(answer["messages"].size(), 0u);
        EXPECT_EQ(shown, *expected.shown);
      }
    }
  }
  EXPECT_GT(halves, 30);  // 48 of these cases land on a half
}

// Whatever a key writes, every other key reads without a message: seeded fields of
// zero and either sign, each key pressed, and its figure read by each key that reads it.
TEST(SolveKeyForms, WhatAKeyWritesEveryOtherKeyReads) {
  std::mt19937 random(7089);
  for (const char* className : {"PROFIT_MARGIN", "PERCENT_CHANGE", "BREAK_EVEN"}) {
    const FormSpec* form = FindForm(className);
    const std::span<const KeyField> fields = SolveKeyFields(className);
    for (int trial = 0; trial < 300; ++trial) {
      Fields typed;
      for (const KeyField& field : fields) {
        if (field.whenEmpty && random() % 4 == 0) continue;
        typed[std::string(field.name)] = RandomDecimal(random, 1 + static_cast<int>(random() % 6),
                                                       3, field.rule == InputRule::SignedReal);
      }
      for (const KeyField& solved : fields) {
        const json answer =
            RunBatchRequest({{"form", className}, {"fields", typed}, {"press", {solved.keyName}}});
        const std::string text = answer["results"][std::to_string(solved.id)];
        if (text == "NaN") {
          EXPECT_EQ(answer["messages"].size(), 1u) << answer.dump();
          continue;
        }
        for (const Section& section : form->sections) {
          for (const Input& input : section.inputs) {
            if (input.id != solved.id) continue;
            EXPECT_FALSE(Rejects(input, U16(text)))
                << className << " " << section.name << " reads " << text;
            EXPECT_TRUE(std::isfinite(ParseNumber(text))) << text;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vertora
