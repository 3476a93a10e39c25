// Profit margin (PROFIT_MARGIN), percent change (PERCENT_CHANGE) and
// break-even (BREAK_EVEN): worksheets of solve keys, one table each.
#include <array>
#include <cmath>
#include <limits>

#include "finance/financial_forms.h"
#include "finance/solve_keys.h"

namespace vertora {
namespace {

using namespace rules;
constexpr auto Money = ResultFormat::TwoDecimals;
constexpr auto Four = ResultFormat::FourDecimals;

// --- Profit margin ------------------------------------------------------------------
// margin = (price - cost) / price, markup = (price - cost) / cost, in %.

enum { kCost, kPrice, kMargin, kMarkup };

// Price and cost are found from the margin, or from the markup when the
// margin is left empty.
constexpr char16_t kMarginOrMarkup[] = u"Enter a margin or a markup !!!";
constexpr double kLeftEmpty = std::numeric_limits<double>::quiet_NaN();

constexpr std::array<KeyField, 4> kProfitMargin = {{
    {1701, "cost", U, u"Cost must be an unsigned real number !!!", Money, 51, "solve_cost",
     [](FieldValues v) -> KeySolution {
       if (!std::isnan(v[kMargin])) {
         if (v[kMargin] > 100) {
           return {.problem = u"A margin above 100 % of the price leaves a cost below zero !!!"};
         }
         return {v[kPrice] * (1 - v[kMargin] / 100)};
       }
       if (std::isnan(v[kMarkup])) return {.problem = kMarginOrMarkup};
       if (v[kMarkup] <= -100) return {.problem = u"The markup must be above -100 % !!!"};
       return {v[kPrice] / (1 + v[kMarkup] / 100)};
     },
     FieldsRead({kPrice, kMargin, kMarkup})},
    {1702, "price", U, u"Price must be an unsigned real number !!!", Money, 52, "solve_price",
     [](FieldValues v) -> KeySolution {
       if (!std::isnan(v[kMargin])) {
         if (v[kMargin] >= 100) {
           return {.problem = u"The margin must be below 100 % of the price !!!"};
         }
         return {v[kCost] / (1 - v[kMargin] / 100)};
       }
       if (std::isnan(v[kMarkup])) return {.problem = kMarginOrMarkup};
       return {v[kCost] * (1 + v[kMarkup] / 100)};
     },
     FieldsRead({kCost, kMargin, kMarkup})},
    {1703, "margin", S, u"Margin must be a real number !!!", Four, 53, "solve_margin",
     [](FieldValues v) -> KeySolution {
       if (v[kPrice] == 0) return {.problem = u"With a price of zero there is no margin !!!"};
       return {100 * (v[kPrice] - v[kCost]) / v[kPrice]};
     },
     FieldsRead({kCost, kPrice}), kLeftEmpty},
    {1704, "markup", S, u"Markup must be a real number !!!", Four, 54, "solve_markup",
     [](FieldValues v) -> KeySolution {
       if (v[kCost] == 0) return {.problem = u"With a cost of zero there is no markup !!!"};
       return {100 * (v[kPrice] - v[kCost]) / v[kCost]};
     },
     FieldsRead({kCost, kPrice}), kLeftEmpty},
}};

// --- Percent change -------------------------------------------------------------------
// new = old (1 + pct / 100)^periods, the growth factor taken in logarithms.

enum { kOld, kNew, kPct, kPeriods };

constexpr char16_t kPctBelowMinus100[] = u"The change per period must be -100 % or more !!!";

double Growth(FieldValues v) {
  return std::exp(v[kPeriods] * std::log1p(v[kPct] / 100));
}

constexpr std::array<KeyField, 4> kPercentChange = {{
    {1721, "old", S, u"Old value must be a real number !!!", Money, 61, "solve_old",
     [](FieldValues v) -> KeySolution {
       if (v[kPct] < -100) return {.problem = kPctBelowMinus100};
       const double growth = Growth(v);
       if (growth == 0) {
         return {.problem = u"A change of -100 % leaves zero whatever the old value !!!"};
       }
       return {v[kNew] / growth};
     }},
    {1722, "new", S, u"New value must be a real number !!!", Money, 62, "solve_new",
     [](FieldValues v) -> KeySolution {
       if (v[kPct] < -100) return {.problem = kPctBelowMinus100};
       return {v[kOld] * Growth(v)};
     }},
    {1723, "pct", S, u"Change per period must be a real number !!!", Four, 63, "solve_pct",
     [](FieldValues v) -> KeySolution {
       if (v[kPeriods] == 0) return {.problem = u"The number of periods must be above zero !!!"};
       if (v[kOld] == 0)
         return {.problem = u"From an old value of zero there is no percent change !!!"};
       const double ratio = v[kNew] / v[kOld];
       if (ratio < 0) return {.problem = u"Old and new value must have the same sign !!!"};
       if (ratio == 0) return {-100};
       return {100 * std::expm1(std::log(ratio) / v[kPeriods])};
     }},
    {1724, "periods", U, u"Periods must be an unsigned real number !!!", Four, 64, "solve_periods",
     [](FieldValues v) -> KeySolution {
       if (v[kOld] == 0)
         return {.problem =
                     u"From an old value of zero no number of periods "
                     u"leads to the new one !!!"};
       const double ratio = v[kNew] / v[kOld];
       if (ratio <= 0) {
         return {.problem = u"Old and new value must have the same sign, and neither be zero !!!"};
       }
       if (v[kPct] <= -100) return {.problem = u"The change per period must be above -100 % !!!"};
       if (ratio == 1) return {0};
       const double periods = std::log(ratio) / std::log1p(v[kPct] / 100);
       if (v[kPct] == 0 || !(periods >= 0)) {
         return {.problem =
                     u"No number of periods of this change per period leads from the old "
                     u"value to the new one !!!"};
       }
       return {periods};
     },
     0, 1},
}};

// --- Break-even -----------------------------------------------------------------------
// profit = quantity (price - variable cost) - fixed costs.

enum { kFixed, kVariable, kUnitPrice, kProfit, kQuantity };

constexpr char16_t kNoQuantity[] =
    u"With a quantity of zero the price and the variable cost "
    u"do not matter: enter a quantity above zero !!!";

constexpr std::array<KeyField, 5> kBreakEven = {{
    {1741, "fixed_cost", U, u"Fixed costs must be an unsigned real number !!!", Money, 71,
     "solve_fixed_cost",
     [](FieldValues v) -> KeySolution {
       return {v[kQuantity] * (v[kUnitPrice] - v[kVariable]) - v[kProfit]};
     }},
    {1742, "variable_cost", U, u"Variable cost per unit must be an unsigned real number !!!", Money,
     72, "solve_variable_cost",
     [](FieldValues v) -> KeySolution {
       if (v[kQuantity] == 0) return {.problem = kNoQuantity};
       return {v[kUnitPrice] - (v[kProfit] + v[kFixed]) / v[kQuantity]};
     }},
    {1743, "price", U, u"Price per unit must be an unsigned real number !!!", Money, 73,
     "solve_price",
     [](FieldValues v) -> KeySolution {
       if (v[kQuantity] == 0) return {.problem = kNoQuantity};
       return {v[kVariable] + (v[kProfit] + v[kFixed]) / v[kQuantity]};
     }},
    {1744, "profit", S, u"Profit must be a real number !!!", Money, 74, "solve_profit",
     [](FieldValues v) -> KeySolution {
       return {v[kQuantity] * (v[kUnitPrice] - v[kVariable]) - v[kFixed]};
     }},
    {1745, "quantity", U, u"Quantity must be an unsigned real number !!!", Four, 75,
     "solve_quantity",
     [](FieldValues v) -> KeySolution {
       if (v[kUnitPrice] == v[kVariable]) {
         return {.problem =
                     u"The price equals the variable cost: each unit adds nothing, so no "
                     u"quantity reaches the profit !!!"};
       }
       return {(v[kProfit] + v[kFixed]) / (v[kUnitPrice] - v[kVariable])};
     }},
}};

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"PROFIT_MARGIN", 380, KeySections<kProfitMargin>()},
      {"PERCENT_CHANGE", 381, KeySections<kPercentChange>()},
      {"BREAK_EVEN", 382, KeySections<kBreakEven>()},
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> SolveKeyForms() {
  return Forms();
}

std::span<const KeyField> SolveKeyFields(std::string_view className) {
  if (className == "PROFIT_MARGIN") return kProfitMargin;
  if (className == "PERCENT_CHANGE") return kPercentChange;
  if (className == "BREAK_EVEN") return kBreakEven;
  return {};
}

}  // namespace vertora
