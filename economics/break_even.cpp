/*
 * Declares the break-even forms: four FormSpecs built once into a static list, plus each form's
 * formulas in words, both reached through spans that view those statics. A form has one or two
 * sections. Each section lists its input fields (field id, name, rule, error message), guards that
 * test its result's denominator for exactly zero, and results whose lambdas read Values by input
 * position, so v[0] is the first input listed. Each class's FormFormulas entry must name the same
 * results as its sections' lambdas and describe the same arithmetic.
 */
#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// Button number of each form's second section; the first sections set no .button and keep the
// default.
constexpr int kSecondOkButton = 3;

// Built on first call and kept for the program's life, which keeps the spans handed out below
// valid. Worked 5_1 upper part: units 300, fixed cost 3000 and unit variable cost 15 give 3000 /
// 300 + 15 = 25. Lower part: price 25, unit variable cost 15 and fixed 3000 give 3000 / (25 - 15)
// * 25 = 7500 of sales.
const std::vector<FormSpec>& Forms() {
  // Input order matters: reordering a section's inputs shifts every v[i] in its guards and
  // lambdas. Worked 5_2 lower part: revenue 9000, variable cost 5400, fixed 3000 and 600 units
  // give a unit margin of (9000 - 5400) / 600 = 6, then 3000 / 6 = 500 units. Economies of scale
  // with 5000 over 100 and 8000 over 200 give (50 / 40 - 1) * 100 = 25. The marginal revenue form
  // has no guard because it only subtracts.
  static const std::vector<FormSpec> forms = {
      {"LUZIO_TASKAS_5_1",
       "1. Break-even point (BEP)",
       341,
       {// v, Q, F: the unit price that covers all costs at the planned quantity.
        {.inputs = {{1113, "unit_variable_cost", U,
                     u"Variable cost must be real possitive number !!!"},
                    {1114, "units", N,
                     u"Production quantity in units must be possitive natural number !!!"},
                    {1115, "fixed_cost", U, u"Fixed cost must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1116, "break_even_unit_cost", Money,
                      [](Values v) { return v[2] / v[1] + v[0]; }}}},
        // p, v, F: break-even sales in money, the break-even quantity times the price.
        {.button = kSecondOkButton,
         .name = "ok_sales",
         .inputs = {{1119, "unit_price", U, u"Unit cost must be real possitive number !!!"},
                    {1121, "unit_variable_cost_for_sales", U,
                     u"Unit variable cost must be real possitive number !!!"},
                    {1124, "fixed_cost_for_sales", U,
                     u"Fixed cost must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[0] - v[1] == 0; }}},
         .results = {{1122, "break_even_sales", Money,
                      [](Values v) { return v[2] / (v[0] - v[1]) * v[0]; }}}}}},

      {"LUZIO_TASKAS_VIENETAIS_5_2",
       "2. Break-even point (BEP) in units",
       342,
       {// v, F, p: the break-even quantity from unit figures.
        {.inputs = {{1122, "unit_variable_cost", U,
                     u"Variable cost must be real possitive number !!!"},
                    {1123, "fixed_cost", U, u"Fixed cost must be real possitive number !!!"},
                    {1124, "unit_price", U, u"Unit price must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[2] - v[0] == 0; }}},
         .results = {{1125, "break_even_units", Units2,
                      [](Values v) { return v[1] / (v[2] - v[0]); }}}},
        // R, VC, F, Q: the break-even quantity from totals; (R - VC) / Q is the unit margin.
        {.button = kSecondOkButton,
         .name = "ok_totals",
         .inputs =
             {{1128, "total_revenue", U, u"Pardavimų pajamos must be real possitive number !!!"},
              {1130, "total_variable_cost", U, u"Variable cost must be real possitive number !!!"},
              {1133, "fixed_cost_from_totals", U, u"Fixed cost must be real possitive number !!!"},
              {1135, "total_units", N,
               u"Production in units must be possitive natural number !!!"}},
         .guards = {{[](Values v) { return v[3] == 0; }},
                    {[](Values v) { return v[0] - v[1] == 0; }}},
         .results = {{1131, "break_even_units_from_totals", Units2,
                      [](Values v) { return v[2] / ((v[0] - v[1]) / v[3]); }}}}}},

      {"RIBINIS_PELNAS_5_3",
       "3. Marginal revenue",
       343,
       {{.inputs = {{1130, "sales_revenue", S, u"Sales revenue must be real number !!!"},
                    {1131, "variable_cost", U, u"Variable cost must be real possitive number !!!"}},
         .guards = {},
         .results = {{1132, "marginal_revenue", Money, [](Values v) { return v[0] - v[1]; }}}}}},

      {"MASTO_EKONOMIJA_5_4",
       "4. Economies of scale",
       344,
       // E1, Q1, E2, Q2. Only equal amounts are guarded: a zero amount at
       // point 1 or zero figures at point 2 divide as doubles do.
       {{.inputs = {{1138, "expenses_point_1", U,
                     u"Total production expences at point No.1 must be real possitive number !!!"},
                    {1139, "quantity_point_1", U,
                     u"Total production ammount at point No.1 must be real possitive number !!!"},
                    {1140, "expenses_point_2", U,
                     u"Total production expences at point No.2 must be real possitive number !!!"},
                    {1143, "quantity_point_2", U,
                     u"Total production ammount at point No.2 must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] - v[3] == 0; }}},
         .results = {{1141, "economies_of_scale_pct", Percent4,
                      [](Values v) { return ((v[0] / v[1]) / (v[2] / v[3]) - 1) * 100; }}}}}},
  };
  return forms;
}

// What each result computes, as people read it; the texts follow the lambdas' order.
const std::vector<FormFormulas>& Formulas() {
  // One entry per form class: the result texts, the guard texts, named intermediate terms (none
  // here), and readable labels for some field names. The marginal revenue entry leaves the
  // trailing lists at their defaults. A change to a lambda or guard above needs the same change to
  // its text here.
  static const std::vector<FormFormulas> formulas = {
      {"LUZIO_TASKAS_5_1",
       {{"break_even_unit_cost", "Break-even unit price",
         "fixed_cost / units + unit_variable_cost"},
        {"break_even_sales", "Break-even sales",
         "fixed_cost_for_sales / (unit_price - unit_variable_cost_for_sales) * unit_price"}},
       {"units == 0", "unit_price - unit_variable_cost_for_sales == 0"},
       {},
       {{"unit_variable_cost_for_sales", "unit variable cost"},
        {"fixed_cost_for_sales", "fixed cost"}}},
      {"LUZIO_TASKAS_VIENETAIS_5_2",
       {{"break_even_units", "Break-even quantity",
         "fixed_cost / (unit_price - unit_variable_cost)"},
        {"break_even_units_from_totals", "Break-even quantity",
         "fixed_cost_from_totals / ((total_revenue - total_variable_cost) / total_units)"}},
       {"unit_price - unit_variable_cost == 0", "total_units == 0",
        "total_revenue - total_variable_cost == 0"},
       {},
       {{"fixed_cost_from_totals", "fixed cost"}}},
      {"RIBINIS_PELNAS_5_3",
       {{"marginal_revenue", "Marginal revenue", "sales_revenue - variable_cost"}}},
      {"MASTO_EKONOMIJA_5_4",
       {{"economies_of_scale_pct", "Economies of scale %",
         "((expenses_point_1 / quantity_point_1) / (expenses_point_2 / quantity_point_2) - 1) * "
         "100"}},
       {"quantity_point_1 - quantity_point_2 == 0"},
       {},
       {{"expenses_point_1", "expenses at point 1"},
        {"quantity_point_1", "quantity at point 1"},
        {"expenses_point_2", "expenses at point 2"},
        {"quantity_point_2", "quantity at point 2"}}},
  };
  return formulas;
}

}  // namespace

// A view of the static list, not a copy; it stays valid as long as the program runs.
std::span<const FormSpec> BreakEvenForms() {
  return Forms();
}

// Views the static formula list, whose classes follow BreakEvenForms entry by entry: 5_1, 5_2,
// 5_3, 5_4.
std::span<const FormFormulas> BreakEvenFormulas() {
  return Formulas();
}

}  // namespace vertora
