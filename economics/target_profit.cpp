// Target profit: the unit price, the volume or the markup that yields a
// wanted profit, before tax (NORIMAS_GAUTI_PELNAS_5_9) and after tax
// (NORIMAS_GAUTI_PELNAS_PO_MOK_5_11). Every section is independent.
#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// Messages shared by inputs that recur across sections of both forms; messages used by a single
// input are written inline at that input.
constexpr char16_t kProfitWantedMessage[] = u"Profit wanted must be real possitive number !!!";
constexpr char16_t kVariableCostMessage[] = u"Variable cost must be real possitive number !!!";
constexpr char16_t kFixedCostMessage[] = u"Fixed cost must be real possitive number !!!";
constexpr char16_t kUnitPriceMessage[] = u"Unit price must be real possitive number !!!";
constexpr char16_t kTotalCostMessage[] = u"Total cost must be real possitive number !!!";
constexpr char16_t kTaxesMessage[] = u"Taxes must be real possitive number !!!";
constexpr char16_t kNoOfUnitsMessage[] = u"No. of units must be possitive natural number !!!";

// Share of pre-tax profit left after tax; tax is typed as a percentage.
double AfterTaxShare(double taxesPercent) {
  // A tax of 25 gives 0.75, so a wanted net profit of 750 needs 750 / 0.75 = 1000 before tax. A
  // tax of 100 gives 0, which is the case the after-tax guards test for.
  return 1 - taxesPercent / 100;
}

// --- Before tax (dialog 348) ---------------------------------------------------------------

Section UnitPriceForProfit() {
  // The enum names each input's position in .inputs, and the lambdas read v by these positions, so
  // the enum and the input list must keep the same order.
  enum { kProfit, kUnitVariableCost, kFixedCost, kUnits };
  // The guard tests the result's only divisor, the unit count. Units are read as a natural number
  // (N) here, while UnitPriceFromTotalCost reads a real count.
  return {.button = 1,
          .inputs = {{1189, "profit_wanted", U, kProfitWantedMessage},
                     {1180, "unit_variable_cost", U, kVariableCostMessage},
                     {1181, "fixed_cost", U, kFixedCostMessage},
                     {1182, "units", N, u"Units produced must be possitive natural number !!!"}},
          .guards = {{[](Values v) { return v[kUnits] == 0; }}},
          .results = {{1183, "unit_price_needed", Money, [](Values v) {
                         // Full cost of the run plus the profit, spread over the units: variable
                         // cost 4, 100 units, profit 500 and fixed cost 300 give (400 + 500 + 300)
                         // / 100 = 12.
                         return (v[kUnitVariableCost] * v[kUnits] + v[kProfit] + v[kFixedCost]) /
                                v[kUnits];
                       }}}};
}

// Volume needed is fixed cost plus profit divided by the margin each unit earns over its variable
// cost; the guard tests that margin for zero.
Section UnitsForProfit() {
  enum { kProfit, kUnitPrice, kUnitVariableCost, kFixedCost };
  return {.button = 3,
          .name = "ok_units",
          .inputs = {{1191, "profit_wanted_for_units", U, kProfitWantedMessage},
                     {1184, "unit_price", U, kUnitPriceMessage},
                     {1185, "unit_variable_cost_for_units", U, kVariableCostMessage},
                     {1186, "fixed_cost_for_units", U, kFixedCostMessage}},
          .guards = {{[](Values v) { return v[kUnitPrice] - v[kUnitVariableCost] == 0; }}},
          .results = {{1187, "units_needed", Units2, [](Values v) {
                         // With price 12, variable cost 4, fixed cost 300 and profit 500: (300 +
                         // 500) / (12 - 4) = 100 units.
                         return (v[kFixedCost] + v[kProfit]) /
                                (v[kUnitPrice] - v[kUnitVariableCost]);
                       }}}};
}

// Markup on total cost as a percentage: a profit of 250 on a total cost of 1000 gives 250 / 1000 *
// 100 = 25.
Section MarkupForProfit() {
  enum { kProfit, kTotalCost };
  return {.button = 4,
          .name = "ok_markup",
          .inputs = {{1197, "profit_wanted_for_markup", U, kProfitWantedMessage},
                     {1193, "total_cost_for_markup", U, kTotalCostMessage}},
          .guards = {{[](Values v) { return v[kTotalCost] == 0; }}},
          .results = {{1195, "markup_pct", Percent4,
                       [](Values v) { return v[kProfit] / v[kTotalCost] * 100; }}}};
}

// Like UnitPriceForProfit, from the total cost; the unit count may be fractional.
Section UnitPriceFromTotalCost() {
  // Total cost 1000, profit 200 and 50 units give (1000 + 200) / 50 = 24; the guard tests the unit
  // count, the only divisor.
  enum { kProfit, kTotalCost, kUnits };
  return {.button = 5,
          .name = "ok_price_from_total_cost",
          .inputs = {{1207, "profit_wanted_from_total_cost", U, kProfitWantedMessage},
                     {1200, "total_cost", U, kTotalCostMessage},
                     {1205, "units_produced", U,
                      u"No. of units produced must be real possitive number !!!"}},
          .guards = {{[](Values v) { return v[kUnits] == 0; }}},
          .results = {{1203, "unit_price_from_total_cost", Money,
                       [](Values v) { return (v[kTotalCost] + v[kProfit]) / v[kUnits]; }}}};
}

// --- After tax (dialog 349): the wanted profit is grossed up to pre-tax -----------------------

Section UnitPriceForNetProfit() {
  enum { kProfit, kTaxes, kUnits, kUnitVariableCost, kFixedCost };
  // Two guards, one per divisor: the after-tax share and the unit count. Their order matches the
  // guard texts of the PO_MOK form in TargetProfitFormulas.
  return {.button = 1,
          .inputs = {{1212, "profit_wanted", U, kProfitWantedMessage},
                     {1229, "tax_pct", U, kTaxesMessage},
                     {1230, "units", N, kNoOfUnitsMessage},
                     {1231, "unit_variable_cost", U, kVariableCostMessage},
                     {1232, "fixed_cost", U, kFixedCostMessage}},
          .guards = {{[](Values v) { return AfterTaxShare(v[kTaxes]) == 0; }},
                     {[](Values v) { return v[kUnits] == 0; }}},
          .results = {{1233, "unit_price_needed", Money, [](Values v) {
                         // A net profit of 750 at tax 25 grosses up to 1000; with variable cost 4,
                         // 100 units and fixed cost 300, the price is (1000 + 400 + 300) / 100 =
                         // 17.
                         return (v[kProfit] / AfterTaxShare(v[kTaxes]) +
                                 v[kUnitVariableCost] * v[kUnits] + v[kFixedCost]) /
                                v[kUnits];
                       }}}};
}

// Shares the section name "ok_units" with UnitsForProfit; the two sections belong to different
// forms.
Section UnitsForNetProfit() {
  enum { kProfit, kTaxes, kUnitPrice, kUnitVariableCost, kFixedCost };
  return {.button = 3,
          .name = "ok_units",
          .inputs = {{1234, "profit_wanted_for_units", U, kProfitWantedMessage},
                     {1235, "tax_pct_for_units", U, kTaxesMessage},
                     {1236, "unit_price", U, kUnitPriceMessage},
                     {1237, "unit_variable_cost_for_units", U, kVariableCostMessage},
                     {1238, "fixed_cost_for_units", U, kFixedCostMessage}},
          .guards = {{[](Values v) { return AfterTaxShare(v[kTaxes]) == 0; }},
                     {[](Values v) { return v[kUnitPrice] - v[kUnitVariableCost] == 0; }}},
          .results = {{1239, "units_needed", Units2, [](Values v) {
                         // A net profit of 750 at tax 25 becomes 1000 pre-tax; with fixed cost
                         // 300, price 12 and variable cost 4, this gives (1000 + 300) / 8 = 162.5
                         // units, so the result can be fractional.
                         return (v[kProfit] / AfterTaxShare(v[kTaxes]) + v[kFixedCost]) /
                                (v[kUnitPrice] - v[kUnitVariableCost]);
                       }}}};
}

// After-tax counterpart of UnitPriceFromTotalCost, but on button 4 rather than 5, and with the
// unit count read as a natural number (N) instead of a real one.
Section UnitPriceFromTotalCostForNetProfit() {
  enum { kProfit, kTaxes, kUnits, kTotalCost };
  return {.button = 4,
          .name = "ok_price_from_total_cost",
          .inputs = {{1240, "profit_wanted_from_total_cost", U, kProfitWantedMessage},
                     {1241, "tax_pct_from_total_cost", U, kTaxesMessage},
                     {1242, "units_produced", N, kNoOfUnitsMessage},
                     {1243, "total_cost", U, kTotalCostMessage}},
          .guards = {{[](Values v) { return AfterTaxShare(v[kTaxes]) == 0; }},
                     {[](Values v) { return v[kUnits] == 0; }}},
          .results = {{1245, "unit_price_from_total_cost", Money, [](Values v) {
                         // A net profit of 750 at tax 25 gives 1000; with total cost 2000 and 100
                         // units: (1000 + 2000) / 100 = 30.
                         return (v[kProfit] / AfterTaxShare(v[kTaxes]) + v[kTotalCost]) / v[kUnits];
                       }}}};
}

// The share of profit kept after tax, once per section that asks for the tax.
FormulaLine KeptAfterTax(std::string suffix) {
  // The suffix is the one the section appends to its input names. "_for_units" yields
  // kept_after_tax_for_units = 1 - tax_pct_for_units / 100, which is the name the formula texts
  // divide by; the empty suffix serves the first section.
  return {"kept_after_tax" + suffix, "share kept after tax", "1 - tax_pct" + suffix + " / 100"};
}

// Maps suffixed input names to the plain label shown to people, so sections of one form keep
// distinct keys yet read alike. Unsuffixed names are not listed, and both forms' formula entries
// share this table.
const std::vector<ShownName> kShownNames = {
    {"profit_wanted_for_units", "profit wanted"},
    {"profit_wanted_for_markup", "profit wanted"},
    {"profit_wanted_from_total_cost", "profit wanted"},
    {"unit_variable_cost_for_units", "unit variable cost"},
    {"fixed_cost_for_units", "fixed cost"},
    {"total_cost_for_markup", "total cost"},
    {"tax_pct", "tax %"},
    {"tax_pct_for_units", "tax %"},
    {"tax_pct_from_total_cost", "tax %"},
};

}  // namespace

// What each result computes, as people read it; the texts follow the lambdas' order.
std::span<const FormFormulas> TargetProfitFormulas() {
  // Built once on first call, and the span returned points into this static vector. Each entry's
  // first string must equal a form id in TargetProfitForms. The fields after the result lines are
  // the guard texts, the intermediate lines and the shown names.
  static const std::vector<FormFormulas> formulas = {
      {"NORIMAS_GAUTI_PELNAS_5_9",
       {{"unit_price_needed", "Unit price needed",
         "(unit_variable_cost * units + profit_wanted + fixed_cost) / units"},
        {"units_needed", "Units needed",
         "(fixed_cost_for_units + profit_wanted_for_units) / (unit_price - "
         "unit_variable_cost_for_units)"},
        {"markup_pct", "Markup %", "profit_wanted_for_markup / total_cost_for_markup * 100"},
        {"unit_price_from_total_cost", "Unit price needed",
         "(total_cost + profit_wanted_from_total_cost) / units_produced"}},
       {"units == 0", "unit_price - unit_variable_cost_for_units == 0",
        "total_cost_for_markup == 0", "units_produced == 0"},
       {},
       kShownNames},
      {"NORIMAS_GAUTI_PELNAS_PO_MOK_5_11",
       {{"unit_price_needed", "Unit price needed",
         "(profit_wanted / kept_after_tax + unit_variable_cost * units + fixed_cost) / units"},
        {"units_needed", "Units needed",
         "(profit_wanted_for_units / kept_after_tax_for_units + fixed_cost_for_units) / "
         "(unit_price - unit_variable_cost_for_units)"},
        {"unit_price_from_total_cost", "Unit price needed",
         "(profit_wanted_from_total_cost / kept_after_tax_from_total_cost + total_cost) / "
         "units_produced"}},
       {"kept_after_tax == 0", "units == 0", "kept_after_tax_for_units == 0",
        "unit_price - unit_variable_cost_for_units == 0", "kept_after_tax_from_total_cost == 0",
        "units_produced == 0"},
       {KeptAfterTax(""), KeptAfterTax("_for_units"), KeptAfterTax("_from_total_cost")},
       kShownNames},
  };
  return formulas;
}

std::span<const FormSpec> TargetProfitForms() {
  // The number after each title is the dialog named in the section headers above (348 before tax,
  // 349 after tax). Within a form, each section has its own button number.
  static const std::vector<FormSpec> forms = {
      {"NORIMAS_GAUTI_PELNAS_5_9",
       "10. Norimas gauti pelnas",
       348,
       {UnitPriceForProfit(), UnitsForProfit(), MarkupForProfit(), UnitPriceFromTotalCost()}},
      {"NORIMAS_GAUTI_PELNAS_PO_MOK_5_11",
       "11. Wanted net profit after taxes",
       349,
       {UnitPriceForNetProfit(), UnitsForNetProfit(), UnitPriceFromTotalCostForNetProfit()}},
  };
  return forms;
}

}  // namespace vertora
