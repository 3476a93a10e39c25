/*
 * Six investment forms: ROI, EVA, ROCE, ARR, discounting and compounding. They are declared as a
 * table in which each form lists its input controls with their error messages, optional guard
 * conditions and result lambdas that read the inputs by their position. A second table gives each
 * result's formula as readable text, in the same order as the lambdas, with guard texts that
 * restate the guard lambdas' conditions. Both tables are function-local statics built on first use
 * and handed out as spans.
 */
#include <cmath>
#include <vector>

#include "investment/investment_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// Used by the periods input of both the discounting and the compounding form.
constexpr char16_t kPeriodsMessage[] = u"No. of periods must be possitive natural number !!!";
// Used by the rate input of both the discounting and the compounding form.
constexpr char16_t kRateMessage[] = u"Discount rate must be real possitive number !!!";

// Inputs of the forms with more than two, in reading order.
enum { kNetProfit, kInvestedCapital, kCostOfCapital };
// Indices into ARR's inputs. They must follow the order of the inputs in its spec, or the lambda
// reads the wrong values.
enum { kIncome, kInvested, kLiquidation, kArrPeriods };
// Discounting and compounding both list value, rate and periods in this order, so both forms share
// these indices.
enum { kValue, kRate, kPeriods };

// Built once on the first call. The spans from InvestmentReturnForms point into this vector for
// the rest of the run.
const std::vector<FormSpec>& Forms() {
  // The guards of ROI and ROCE hold for a zero second input, the divisor of their result. ARR's
  // guard covers only the periods, not its second divisor.
  static const std::vector<FormSpec> forms = {
      {"ROI_6_1",
       "1. ROI (Return on Investment)",
       360,
       {{.inputs =
             {{1388, "investment_profit", S, u"Profit from investment must be real number !!!"},
              {1389, "total_invested", U, u"Total sum invested must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1390, "roi_pct", Percent4, [](Values v) { return (v[0] / v[1]) * 100; }}}}}},
      {"EVA_6_2",
       "2. EVA (Economic Value Added) ratio",
       361,
       {{.inputs = {{1395, "net_profit", U, u"Net profit must be real possitive number !!!"},
                    {1396, "invested_capital", U,
                     u"Invested capital must be real possitive number !!!"},
                    {1399, "cost_of_capital_pct", U,
                     u"Cost of capital must be real possitive number !!!"}},
         .guards = {},
         .results = {{1397, "eva", Money6,
                      [](Values v) {
                        // With 9 % on 1000 of capital, 90 is charged, so a profit of 120 leaves
                        // 30.
                        return v[kNetProfit] - ((v[kCostOfCapital] / 100) * v[kInvestedCapital]);
                      }}}}}},
      {"ROCE_6_3",
       "3. ROCE (Return on Capital Emplyed)",
       362,
       {{.inputs = {{1402, "ebit", U, u"EBIT must be real possitive number !!!"},
                    {1403, "capital_employed", U,
                     u"Capital employed must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1404, "roce_pct", Percent2, [](Values v) { return (v[0] / v[1]) * 100; }}}}}},
      {"ARR_6_4",
       "4. ARR (Accounting Rate of Return)",
       363,
       {{.inputs = {{1412, "investment_income", U,
                     u"Income from investment must be real possitive number !!!"},
                    {1413, "total_invested", U, u"Invested sum must be real possitive number !!!"},
                    {1414, "liquidation_cost", U,
                     u"Investment liquidation cost must be real possitive number !!!"},
                    {1415, "periods", N,
                     u"Investment periods mus be natural possitive number !!!"}},
         .guards = {{[](Values v) { return v[kArrPeriods] == 0; }}},
         .results = {{1417, "arr_pct", Percent6,
                      [](Values v) {
                        // The average investment is not guarded: 0 shows as infinity or NaN.
                        return (((v[kIncome] - v[kInvested]) / v[kArrPeriods]) /
                                ((v[kInvested] * 0.5) + (v[kLiquidation] * 0.5))) *
                               100;
                      }}}}}},
      {"DISCOUNTING_6_5",
       "5. Discounting",
       364,
       {{.inputs = {{1423, "value_to_discount", U,
                     u"Discount value must be real possitive number !!!"},
                    {1424, "discount_rate_pct", U, kRateMessage},
                    {1425, "periods", N, kPeriodsMessage}},
         .guards = {},
         .results = {{1427, "discounted_value", Money,
                      [](Values v) {
                        // Growth over the periods. At 10 % over 2 periods it is 1.1^2 = 1.21.
                        const double d = std::pow((v[kRate] / 100) + 1, v[kPeriods]);
                        // Multiplies by the reciprocal rather than dividing the value. The formula
                        // text "(1 / growth) * value_to_discount" shows the same order. Example:
                        // 1210 / 1.21 = 1000.
                        return (1 / d) * v[kValue];
                      }}}}}},
      {"COMPOUNDING_6_6",
       "6. Compounding",
       365,
       {{.inputs = {{1433, "current_value", U, u"Present value must be real possitive number !!!"},
                    {1434, "interest_rate_pct", U, kRateMessage},
                    {1435, "periods", N, kPeriodsMessage}},
         .guards = {},
         .results = {{1436, "compounded_value", Money,
                      [](Values v) {
                        // The same growth as discounting, times the value: 1000 at 10 % over 2
                        // periods gives 1210.
                        return std::pow((v[kRate] / 100) + 1, v[kPeriods]) * v[kValue];
                      }}}}}},
  };
  // A reference to the static, valid until the program ends.
  return forms;
}

// What each result computes, as people read it; the texts follow the lambdas' order.
const std::vector<FormFormulas>& Formulas() {
  // Each entry gives the class name, then each result's name, label and expression. Next come the
  // guard conditions as text, any intermediate terms such as the discounting form's "growth" (the
  // d of its lambda), and readable names for inputs.
  static const std::vector<FormFormulas> formulas = {
      {"ROI_6_1",
       {{"roi_pct", "Return on investment %", "(investment_profit / total_invested) * 100"}},
       {"total_invested == 0"}},
      {"EVA_6_2",
       {{"eva", "Economic value added",
         "net_profit - ((cost_of_capital_pct / 100) * invested_capital)"}},
       {},
       {},
       {{"cost_of_capital_pct", "cost of capital %"}}},
      {"ROCE_6_3",
       {{"roce_pct", "Return on capital employed %", "(ebit / capital_employed) * 100"}},
       {"capital_employed == 0"},
       {},
       {{"ebit", "EBIT"}}},
      {"ARR_6_4",
       {{"arr_pct", "Accounting rate of return %",
         "(((investment_income - total_invested) / periods) / "
         "((total_invested * 0.5) + (liquidation_cost * 0.5))) * 100"}},
       {"periods == 0"}},
      {"DISCOUNTING_6_5",
       {{"discounted_value", "Discounted value", "(1 / growth) * value_to_discount"}},
       {},
       {{"growth", "growth over the periods", "((discount_rate_pct / 100) + 1) ^ periods"}},
       {{"discount_rate_pct", "discount rate %"}}},
      {"COMPOUNDING_6_6",
       {{"compounded_value", "Compounded value",
         "((interest_rate_pct / 100) + 1) ^ periods * current_value"}},
       {},
       {},
       {{"interest_rate_pct", "interest rate %"}}},
  };
  // A reference to the static, valid for the whole run.
  return formulas;
}

}  // namespace

// A view of the static forms table; nothing is copied.
std::span<const FormSpec> InvestmentReturnForms() {
  return Forms();
}

// A view of the static formula texts, in the same order as the forms.
std::span<const FormFormulas> InvestmentReturnFormulas() {
  return Formulas();
}

}  // namespace vertora
