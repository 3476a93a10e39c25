// Profit margin (PROFIT_MARGIN), percent change (PERCENT_CHANGE) and
// break-even (BREAK_EVEN): worksheets of solve keys, one table each. Their
// figures are sums, products and quotients of the decimals typed, worked
// out exactly; only a power with a fractional exponent is taken in 50
// digits, and where that lands on a half it is checked exactly.
#include <array>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "finance/financial_forms.h"
#include "finance/solve_keys.h"
#include "finance/worksheet_charts/worksheet_charts.h"

namespace vertora {
namespace {

using namespace rules;
using boost::multiprecision::cpp_int;
using Precise = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<50>,
                                              boost::multiprecision::et_off>;
using namespace formats;

// --- Profit margin ------------------------------------------------------------------
// margin = (price - cost) / price, markup = (price - cost) / cost, in %.

enum { kCost, kPrice, kMargin, kMarkup };

// Price and cost are found from the margin, or from the markup when the
// margin is left empty.
constexpr char16_t kMarginOrMarkup[] = u"Enter a margin or a markup !!!";
// Used as the fallback for the margin and markup fields. An empty one reads as NaN, which
// ExactOfField turns into no value, so the cost and price keys can see which of the two was left
// empty.
constexpr double kLeftEmpty = std::numeric_limits<double>::quiet_NaN();

// Rows follow kCost, kPrice, kMargin, kMarkup. The cost and price keys read the other money field
// with both percentages, and the margin and markup keys read cost and price only.
constexpr std::array<KeyField, 4> kProfitMargin = {{
    {1701, "cost", U, u"Cost must be an unsigned real number !!!",
     u"No cost of zero or more gives this price !!!", Money, 51, "solve_cost",
     [](FieldValues v) -> KeySolution {
       // A margin that is given wins over the markup, even when both are filled. For example,
       // price 100 with a margin of 20 gives a cost of 80. A margin of exactly 100 is allowed and
       // gives a cost of 0.
       if (v[kMargin]) {
         if (*v[kMargin] > 100) {
           return {.problem = u"A margin above 100 % of the price leaves a cost below zero !!!"};
         }
         return {*v[kPrice] * (1 - *v[kMargin] / 100)};
       }
       if (!v[kMarkup]) return {.problem = kMarginOrMarkup};
       // At −100 or below, 1 + markup / 100 is zero or negative, so the division has no meaning.
       // For example, price 125 with a markup of 25 gives a cost of 100.
       if (*v[kMarkup] <= -100) return {.problem = u"The markup must be above -100 % !!!"};
       return {*v[kPrice] / (1 + *v[kMarkup] / 100)};
     },
     FieldsRead({kPrice, kMargin, kMarkup})},
    {1702, "price", U, u"Price must be an unsigned real number !!!",
     u"A markup below -100 % leaves a price below zero !!!", Money, 52, "solve_price",
     [](FieldValues v) -> KeySolution {
       if (v[kMargin]) {
         // A margin of 100 would divide by zero, and a margin above it would flip the sign of the
         // price.
         if (*v[kMargin] >= 100) {
           return {.problem = u"The margin must be below 100 % of the price !!!"};
         }
         return {*v[kCost] / (1 - *v[kMargin] / 100)};
       }
       if (!v[kMarkup]) return {.problem = kMarginOrMarkup};
       // A markup below −100 gives a negative price. SolveField turns that into this field's
       // below-zero message.
       return {*v[kCost] * (1 + *v[kMarkup] / 100)};
     },
     FieldsRead({kCost, kMargin, kMarkup})},
    {1703, "margin", S, u"Margin must be a real number !!!", u"", Percent4, 53, "solve_margin",
     [](FieldValues v) -> KeySolution {
       // The margin is taken over the price, so a zero price is refused before the division.
       if (*v[kPrice] == 0) return {.problem = u"With a price of zero there is no margin !!!"};
       return {100 * (*v[kPrice] - *v[kCost]) / *v[kPrice]};
     },
     FieldsRead({kCost, kPrice}), kLeftEmpty},
    {1704, "markup", S, u"Markup must be a real number !!!", u"", Percent4, 54, "solve_markup",
     [](FieldValues v) -> KeySolution {
       // The markup is taken over the cost, so a zero cost is refused before the division.
       if (*v[kCost] == 0) return {.problem = u"With a cost of zero there is no markup !!!"};
       return {100 * (*v[kPrice] - *v[kCost]) / *v[kCost]};
     },
     FieldsRead({kCost, kPrice}), kLeftEmpty},
}};

// --- Percent change -------------------------------------------------------------------
// new = old (1 + pct / 100)^periods: exact for a whole number of periods,
// else through logarithms in 50 digits.

enum { kOld, kNew, kPct, kPeriods };

constexpr char16_t kPctBelowMinus100[] = u"The change per period must be -100 % or more !!!";
constexpr char16_t kNoPeriods[] =
    u"No number of periods of this change per period leads from the old value to the new "
    u"one !!!";

// Both parts go through their decimal strings into 50-digit binary floats, so only their
// conversion and the one division round.
Precise PreciseOf(const ExactNumber& value) {
  return Precise(boost::multiprecision::numerator(value).str()) /
         Precise(boost::multiprecision::denominator(value).str());
}

// Returns a value only inside the int64 range. Callers treat nullopt as "cannot take exactly" and
// fall back.
std::optional<std::int64_t> SmallInteger(const cpp_int& value) {
  if (value > std::numeric_limits<std::int64_t>::max() ||
      value < std::numeric_limits<std::int64_t>::min()) {
    return std::nullopt;
  }
  return value.convert_to<std::int64_t>();
}

// The numerator and denominator of a rational that fit in 64 bits.
struct SmallFraction {
  std::int64_t numerator;
  std::int64_t denominator;
};

// Both parts must fit. Otherwise the caller's check at a half answers false.
std::optional<SmallFraction> SmallFractionOf(const ExactNumber& value) {
  const auto n = SmallInteger(boost::multiprecision::numerator(value));
  const auto d = SmallInteger(boost::multiprecision::denominator(value));
  if (!n || !d) return std::nullopt;
  return SmallFraction{*n, *d};
}

// a^p == b^q, where both powers are small enough to take exactly.
bool PowersEqual(const ExactNumber& a, std::int64_t p, const ExactNumber& b, std::int64_t q) {
  // If either power cannot be taken, the answer is false, so such a half is never treated as
  // exact.
  const auto left = ExactPower(a, p);
  const auto right = ExactPower(b, q);
  return left && right && *left == *right;
}

// base^exponent exactly, for a whole exponent small enough.
std::optional<ExactNumber> WholePower(const ExactNumber& base, const ExactNumber& exponent) {
  // Only whole exponents inside the int64 range qualify. A fractional one sends the caller to the
  // 50-digit path.
  if (boost::multiprecision::denominator(exponent) != 1) return std::nullopt;
  const auto whole = SmallInteger(boost::multiprecision::numerator(exponent));
  if (!whole) return std::nullopt;
  return ExactPower(base, *whole);
}

// A value taken in 50 digits, to be shown at `decimals`. Where it lies a hair from a
// half (where rounding turns), `isExactly` says whether the exact value is that half.
template <typename IsExactly>
KeySolution FromPrecise(const Precise& approx, int decimals, IsExactly isExactly) {
  // Infinite, NaN or larger than 1e308 is reported as beyond range, which WriteSolution shows as
  // too large.
  if (!boost::multiprecision::isfinite(approx) || abs(approx) > Precise(1e308)) {
    return {.exact = false, .beyondRange = true};
  }
  // Magnitudes below 1e-30 are shown as zero, marked not exact.
  if (abs(approx) < Precise(1e-30)) return {.value = 0, .exact = false};
  // The 50-digit value becomes an exact rational through its scientific text.
  const ExactNumber value = *ExactOfScientific(approx.str(50, std::ios_base::scientific));
  const cpp_int scale = boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(decimals));
  const ExactNumber scaled = value * scale;
  // Integer division truncates toward zero. For a negative scaled value that is not whole, the
  // quotient lands one above the floor and is lowered. For example, −1.234 at 2 decimals scales to
  // −123.4, truncates to −123 and is lowered to −124.
  cpp_int below =
      boost::multiprecision::numerator(scaled) / boost::multiprecision::denominator(scaled);
  if (scaled < below) --below;
  // This is the midpoint between the two candidates at `decimals`. Continuing the example, below =
  // −124 gives −249/200 = −1.245.
  const ExactNumber half(2 * below + 1, 2 * scale);
  const ExactNumber gap = abs(value - half);
  const cpp_int hair = boost::multiprecision::pow(cpp_int(10), 30);
  // A gap of at most about 1e-30 of the half's size (absolute for tiny halves) counts as a hair.
  // Only then is the exact question asked, and a yes returns the half itself as exact, so half-up
  // rounding turns the way the exact value does.
  if (gap * hair <= abs(half) + 1 && isExactly(half)) {
    return {.value = half};
  }
  return {.value = value, .exact = false};
}

KeySolution SolveNew(FieldValues v) {
  const ExactNumber& old = *v[kOld];
  const ExactNumber& periods = *v[kPeriods];
  // Exactly −100 % is allowed here and gives a factor of 0.
  if (*v[kPct] < -100) return {.problem = kPctBelowMinus100};
  const ExactNumber factor = 1 + *v[kPct] / 100;
  // With a factor of 0, zero periods leave the old value and any other number of periods leaves 0.
  if (factor == 0) return {periods == 0 ? old : ExactNumber(0)};
  // Whole periods are exact. For example, 200 × (21/20)^2 = 220.5.
  if (auto growth = WholePower(factor, periods)) return {old * *growth};
  // Zero stays zero for any fractional power, without the 50-digit path.
  if (old == 0) return {0};
  const Precise approx = PreciseOf(old) * pow(PreciseOf(factor), PreciseOf(periods));
  const auto n = SmallFractionOf(periods);
  // For example, old 0.5025, change 300 % and 0.5 periods give exactly 1.005, a half at 2
  // decimals. The check (1.005 / 0.5025)^2 = 4 = 4^1 confirms it, so 1.01 is shown. The sign test
  // rejects halves whose sign differs from old.
  return FromPrecise(approx, 2, [&](const ExactNumber& half) {
    // (half / old)^q == factor^p for periods p / q.
    return n && half / old > 0 && PowersEqual(half / old, n->denominator, factor, n->numerator);
  });
}

KeySolution SolveOld(FieldValues v) {
  const ExactNumber& now = *v[kNew];
  const ExactNumber& periods = *v[kPeriods];
  if (*v[kPct] < -100) return {.problem = kPctBelowMinus100};
  const ExactNumber factor = 1 + *v[kPct] / 100;
  // With −100 %, every old value leads to 0 once the periods are nonzero, so no old value can be
  // singled out.
  if (factor == 0 && periods != 0) {
    return {.problem = u"A change of -100 % leaves zero whatever the old value !!!"};
  }
  // Whole periods are exact. For example, new 220.5 at 5 % over 2 periods gives 220.5 / (441/400)
  // = 200.
  if (auto growth = WholePower(factor, periods)) return {now / *growth};
  if (now == 0) return {0};
  const Precise approx = PreciseOf(now) / pow(PreciseOf(factor), PreciseOf(periods));
  const auto n = SmallFractionOf(periods);
  return FromPrecise(approx, 2, [&](const ExactNumber& half) {
    // Checks (now / half)^q == factor^p, for periods p / q.
    return n && now / half > 0 && PowersEqual(now / half, n->denominator, factor, n->numerator);
  });
}

// The ratio must be at least 0. A ratio of 0 means the value fell by 100 % and is answered
// directly.
KeySolution SolvePct(FieldValues v) {
  const ExactNumber& periods = *v[kPeriods];
  if (periods == 0) return {.problem = u"The number of periods must be above zero !!!"};
  if (*v[kOld] == 0) {
    return {.problem = u"From an old value of zero there is no percent change !!!"};
  }
  const ExactNumber ratio = *v[kNew] / *v[kOld];
  if (ratio < 0) return {.problem = u"Old and new value must have the same sign !!!"};
  if (ratio == 0) return {-100};
  // This is exact only when 1 / periods is whole, as for 1 or 0.5 periods. For example, old 100
  // and new 110 over 1 period give 10. Over 2 periods the 50-digit root is used.
  if (auto growth = WholePower(ratio, 1 / periods)) return {100 * (*growth - 1)};
  const Precise approx = 100 * (pow(PreciseOf(ratio), 1 / PreciseOf(periods)) - 1);
  const auto n = SmallFractionOf(periods);
  return FromPrecise(approx, 4, [&](const ExactNumber& half) {
    // (1 + half / 100)^p == ratio^q for periods p / q.
    const ExactNumber factor = 1 + half / 100;
    return n && factor > 0 && PowersEqual(factor, n->numerator, ratio, n->denominator);
  });
}

// The ratio must be above 0, and the factor must be above 0 and not 1. Otherwise no power of it
// reaches the ratio.
KeySolution SolvePeriods(FieldValues v) {
  if (*v[kOld] == 0) {
    return {.problem = u"From an old value of zero no number of periods leads to the new one !!!"};
  }
  const ExactNumber ratio = *v[kNew] / *v[kOld];
  if (ratio <= 0) {
    return {.problem = u"Old and new value must have the same sign, and neither be zero !!!"};
  }
  if (*v[kPct] <= -100) return {.problem = u"The change per period must be above -100 % !!!"};
  // An unchanged value needs 0 periods, whatever the change per period, so this comes before the
  // factor checks.
  if (ratio == 1) return {0};
  const ExactNumber factor = 1 + *v[kPct] / 100;
  if (factor == 1) return {.problem = kNoPeriods};
  const Precise approx = log(PreciseOf(ratio)) / log(PreciseOf(factor));
  // A negative count means the change and the ratio point opposite ways, as with +10 % from 100 to
  // 90.
  if (approx < 0) return {.problem = kNoPeriods};
  // This has no exact whole-number path. For example, 100 to 121 at 10 % comes out near 2 from
  // logarithms, marked not exact. The check asks whether a half p/q satisfies factor^p == ratio^q.
  return FromPrecise(approx, 4, [&](const ExactNumber& half) {
    const auto n = SmallFractionOf(half);
    return n && PowersEqual(factor, n->numerator, ratio, n->denominator);
  });
}

// Each key reads every other field. Periods fall back to 1 when empty.
constexpr std::array<KeyField, 4> kPercentChange = {{
    {1721, "old", S, u"Old value must be a real number !!!", u"", Figure2, 61, "solve_old",
     SolveOld},
    {1722, "new", S, u"New value must be a real number !!!", u"", Figure2, 62, "solve_new",
     SolveNew},
    {1723, "pct", S, u"Change per period must be a real number !!!", u"", Percent4, 63, "solve_pct",
     SolvePct},
    {1724, "periods", U, u"Periods must be an unsigned real number !!!", kNoPeriods, Periods4, 64,
     "solve_periods", SolvePeriods, 0, 1},
}};

// --- Break-even -----------------------------------------------------------------------
// profit = quantity (price - variable cost) - fixed costs.

enum { kFixed, kVariable, kUnitPrice, kProfit, kQuantity };

constexpr char16_t kNoQuantity[] =
    u"With a quantity of zero the price and the variable cost "
    u"do not matter: enter a quantity above zero !!!";

// No read masks here, so each key reads all four other fields. The profit falls back to 0 when
// empty, which asks for the break-even point.
constexpr std::array<KeyField, 5> kBreakEven = {{
    {1741, "fixed_cost", U, u"Fixed costs must be an unsigned real number !!!",
     u"This quantity earns less than the profit even with no fixed costs: no fixed costs of "
     u"zero or more reach it !!!",
     Money, 71, "solve_fixed_cost",
     [](FieldValues v) -> KeySolution {
       // A negative result is replaced by this field's below-zero message in SolveField.
       return {*v[kQuantity] * (*v[kUnitPrice] - *v[kVariable]) - *v[kProfit]};
     }},
    {1742, "variable_cost", U, u"Variable cost per unit must be an unsigned real number !!!",
     u"The price does not cover the fixed costs and the profit at this quantity: no variable "
     u"cost of zero or more reaches the profit !!!",
     Money, 72, "solve_variable_cost",
     [](FieldValues v) -> KeySolution {
       // For example, price 5, profit 50, fixed costs 100 and quantity 50 give 5 − 150 / 50 = 2.
       if (*v[kQuantity] == 0) return {.problem = kNoQuantity};
       return {*v[kUnitPrice] - (*v[kProfit] + *v[kFixed]) / *v[kQuantity]};
     }},
    {1743, "price", U, u"Price per unit must be an unsigned real number !!!",
     u"Even at a price of zero this quantity earns more than the profit: no price of zero or "
     u"more reaches it !!!",
     Money, 73, "solve_price",
     [](FieldValues v) -> KeySolution {
       if (*v[kQuantity] == 0) return {.problem = kNoQuantity};
       return {*v[kVariable] + (*v[kProfit] + *v[kFixed]) / *v[kQuantity]};
     }},
    // An empty profit asks for the break-even point itself: profit 0.
    {1744, "profit", S, u"Profit must be a real number !!!", u"", Money, 74, "solve_profit",
     [](FieldValues v) -> KeySolution {
       // For example, 50 × (5 − 2) − 100 = 50. The profit may be negative, so it has no below-zero
       // check.
       return {*v[kQuantity] * (*v[kUnitPrice] - *v[kVariable]) - *v[kFixed]};
     },
     0, 0},
    {1745, "quantity", U, u"Quantity must be an unsigned real number !!!",
     u"The profit is below minus the fixed costs: even a quantity of zero earns more, so no "
     u"quantity reaches it !!!",
     Units4, 75, "solve_quantity",
     [](FieldValues v) -> KeySolution {
       const ExactNumber perUnit = *v[kUnitPrice] - *v[kVariable];
       if (perUnit == 0) {
         return {.problem =
                     u"The price equals the variable cost: each unit adds nothing, so no "
                     u"quantity reaches the profit !!!"};
       }
       // For example, profit 50, fixed costs 100, price 5 and variable cost 2 give 150 / 3 = 50.
       const ExactNumber quantity = (*v[kProfit] + *v[kFixed]) / perUnit;
       // With a loss per unit and a negative quotient, this message replaces the generic one. A
       // positive per-unit amount with a negative quotient reaches SolveField's below-zero message
       // instead.
       if (perUnit < 0 && quantity < 0) {
         return {.problem =
                     u"The price is below the variable cost: each unit loses money, so no "
                     u"quantity of zero or more reaches the profit !!!"};
       }
       return {quantity};
     }},
}};

// Built once on first use. SolveKeyForms adds the chart keys on top of it.
const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"PROFIT_MARGIN", "10. Profit margin and markup", 380, KeySections<kProfitMargin>()},
      {"PERCENT_CHANGE", "11. Percent change", 381, KeySections<kPercentChange>()},
      {"BREAK_EVEN", "12. Break-even", 382, KeySections<kBreakEven>()},
  };
  return forms;
}

}  // namespace

// NaN means an empty field and gives nothing. A text that parses to exactly the double is taken as
// the decimal typed, so "0.1" is 1/10 rather than the double's binary value. Otherwise, as for a
// figure a key wrote, the shortest decimal of the double is used.
ExactValue ExactOfField(std::u16string_view text, double number) {
  if (std::isnan(number)) return std::nullopt;
  if (!text.empty() && ParseNumber(text) == number) {
    if (auto typed = ExactOfDecimalText(text)) return typed;
  }
  return ExactOfShortestDecimal(number);
}

// Only the fields the key reads are copied into the 8 slots, and the rest stay empty. An unsigned
// field's negative solution becomes its below-zero message, unless a problem or a beyond-range
// result came first.
KeySolution SolveField(std::span<const KeyField> fields, std::size_t solved, FieldValues all) {
  std::array<ExactValue, 8> read{};
  for (std::size_t k = 0; k < fields.size() && k < read.size(); ++k) {
    if (fields[solved].keyReads(k, solved)) read[k] = all[k];
  }
  const KeyField& field = fields[solved];
  KeySolution solution = field.solve(FieldValues(read.data(), fields.size()));
  if (solution.problem.empty() && !solution.beyondRange && field.rule == U && solution.value < 0) {
    solution.problem = field.belowZero;
  }
  return solution;
}

// A problem is written as the message instead of a figure. A value beyond range, or whose nearest
// double is infinite, is shown as too large. Otherwise the exact value is rounded half up at the
// format's decimals and written together with the nearest double and the exactness flag.
void WriteSolution(const KeyField& field, const KeySolution& solution, SectionOutput& out) {
  if (!solution.problem.empty()) return out.message(std::u16string(solution.problem));
  const double nearest = solution.beyondRange ? std::numeric_limits<double>::infinity()
                                              : NearestDouble(solution.value);
  if (std::isinf(nearest)) return out.tooLarge(0);
  out.setRounded(0, RoundedHalfUpText(solution.value, DecimalsOf(field.format)), nearest,
                 solution.exact);
}

// Built once on first call, from Forms with the chart keys added.
std::span<const FormSpec> SolveKeyForms() {
  static const std::vector<FormSpec> forms = WithChartKeys(Forms());
  return forms;
}

// Class names other than these three give an empty table.
std::span<const KeyField> SolveKeyFields(std::string_view className) {
  if (className == "PROFIT_MARGIN") return kProfitMargin;
  if (className == "PERCENT_CHANGE") return kPercentChange;
  if (className == "BREAK_EVEN") return kBreakEven;
  return {};
}

}  // namespace vertora
