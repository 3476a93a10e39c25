/*
 * Declares two financing forms as static FormSpec and FormFormulas lists shown through spans: the
 * after-tax leverage effect and the weighted cost of up to four capital sources. The
 * cost-of-capital section reads its eight inputs through the enum, which must follow the order of
 * its inputs list. Its guard and its result both go through TotalCapital, so the total_capital
 * text in Formulas has to match that helper term for term.
 */
#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// Button number of the cost-of-capital form's second section, ok_source.
constexpr int kSecondOkButton = 3;

// Cost of capital, four sources: cost and amount of each, source by source.
enum { kCost1, kSum1, kCost2, kSum2, kCost3, kSum3, kCost4, kSum4 };

// Adds the amounts in the order the total_capital text writes them: sum 4 first, then 2, 1 and 3.
// With doubles a different grouping can round differently, so change both or neither.
double TotalCapital(Values v) {
  return v[kSum4] + (v[kSum2] + v[kSum1] + v[kSum3]);
}

double WeightedCostOfCapital(Values v) {
  const double total = TotalCapital(v);
  return (v[kSum2] / total) * v[kCost2] + (v[kSum1] / total) * v[kCost1] +
         (v[kSum3] / total) * v[kCost3] + (v[kSum4] / total) * v[kCost4];
}

// Built once on first call, so the spans below outlive every caller. The ok_source section needs
// no guard because it only multiplies: a 40 % share of a 6 % source gives 0.4 × 6 = 2.4.
const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"OPTIMALUS_SKOLINTO_KAPITALO_DYDIS_5_5",
       "5. Optimal capital structure",
       350,
       // t, r, i (percent), D (borrowed), E (owned): the leverage effect after tax.
       {{.inputs = {{1236, "tax_pct", U, u"Taxes must be real possitive number !!!"},
                    {1237, "capital_profitability_pct", U,
                     u"Capital profitability must be real possitive number !!!"},
                    {1238, "interest_rate_pct", U,
                     u"Average interest rate must be real possitive number !!!"},
                    {1241, "borrowed_capital", U,
                     u"Borowed capital must be real possitive number !!!"},
                    {1244, "owned_capital", U, u"Capital owned must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[4] == 0; }}},
         .results = {{1232, "leverage_effect", Percent4,
                      [](Values v) {
                        // Only the tax rate is turned from percent into a fraction; the rate gap
                        // stays in points, so the result is in percentage points. Worked: tax 15,
                        // profitability 12, interest 8, borrowed 400 and owned 600 give 0.85 × 4 ×
                        // 0.6667 ≈ 2.2667. The guard covers owned capital 0 only; borrowed capital
                        // 0 simply gives 0.
                        return (1 - v[0] / 100) * (v[1] - v[2]) * (v[3] / v[4]);
                      }}}}}},

      {"KAPITALO_KAINA_5_20",
       "20. Cost of capital",
       345,
       {{.inputs = {{1147, "source_1_cost_pct", U,
                     u"Capital source No.1 cost must be real possitive number !!!"},
                    {1148, "source_1_sum", U,
                     u"Capital source No.1 sum must be real possitive number !!!"},
                    {1155, "source_2_cost_pct", U,
                     u"Capital source No.2 cost must be real possitive number !!!"},
                    {1156, "source_2_sum", U,
                     u"Capital source No.2 sum must be real possitive number !!!"},
                    {1159, "source_3_cost_pct", U,
                     u"Capital source No.3 cost must be real possitive number !!!"},
                    {1160, "source_3_sum", U,
                     u"Capital source No.3 sum must be real possitive number !!!"},
                    {1163, "source_4_cost_pct", U,
                     u"Capital source No.4 cost must be real possitive number !!!"},
                    {1164, "source_4_sum", U,
                     u"Capital source No.4 sum must be real possitive number !!!"}},
         .guards = {{[](Values v) { return TotalCapital(v) == 0; }}},
         .results = {{1150, "weighted_cost_pct", Percent2, WeightedCostOfCapital}}},
        // c, w (percent): one source's part of the average.
        {.button = kSecondOkButton,
         .name = "ok_source",
         .inputs = {{1166, "source_cost_pct", U,
                     u"Capital source cost must be real possitive number !!!"},
                    {1168, "source_share_pct", U,
                     u"Capital source share must be real possitive number !!!"}},
         .guards = {},
         .results = {{1170, "source_weighted_cost_pct", Percent2,
                      [](Values v) { return (v[1] / 100) * v[0]; }}}}}},
  };
  return forms;
}

// What each result computes, as people read it; the texts follow the lambdas' order.
const std::vector<FormFormulas>& Formulas() {
  // The weighted-cost text uses total_capital, which is spelled out as a named term after the
  // guard texts, so both the long formula and the guard can refer to it by name. The labels here
  // cover the percent fields.
  static const std::vector<FormFormulas> formulas = {
      {"OPTIMALUS_SKOLINTO_KAPITALO_DYDIS_5_5",
       {{"leverage_effect", "Financial leverage effect %",
         "(1 - tax_pct / 100) * (capital_profitability_pct - interest_rate_pct) * "
         "(borrowed_capital / owned_capital)"}},
       {"owned_capital == 0"},
       {},
       {{"tax_pct", "tax %"},
        {"capital_profitability_pct", "capital profitability %"},
        {"interest_rate_pct", "interest rate %"}}},
      {"KAPITALO_KAINA_5_20",
       {{"weighted_cost_pct", "Weighted average cost of capital %",
         "(source_2_sum / total_capital) * source_2_cost_pct + "
         "(source_1_sum / total_capital) * source_1_cost_pct + "
         "(source_3_sum / total_capital) * source_3_cost_pct + "
         "(source_4_sum / total_capital) * source_4_cost_pct"},
        {"source_weighted_cost_pct", "Weighted cost of the source %",
         "(source_share_pct / 100) * source_cost_pct"}},
       {"total_capital == 0"},
       {{"total_capital", "total capital",
         "source_4_sum + (source_2_sum + source_1_sum + source_3_sum)"}},
       {{"source_1_cost_pct", "source 1 cost %"},
        {"source_2_cost_pct", "source 2 cost %"},
        {"source_3_cost_pct", "source 3 cost %"},
        {"source_4_cost_pct", "source 4 cost %"},
        {"source_cost_pct", "source cost %"},
        {"source_share_pct", "source share %"}}},
  };
  return formulas;
}

}  // namespace

// A view of the static list; entries run 5_5 then 5_20, the same order as
// CapitalStructureFormulas.
std::span<const FormSpec> CapitalStructureForms() {
  return Forms();
}

// Views the static formula list, entry by entry alongside CapitalStructureForms.
std::span<const FormFormulas> CapitalStructureFormulas() {
  return Formulas();
}

}  // namespace vertora
