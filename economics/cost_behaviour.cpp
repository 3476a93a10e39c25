/*
 * Declares three cost forms: variable cost by the high-low method, and, by least squares over
 * twelve months, the variable cost as the fitted line's slope and the fixed cost as its intercept.
 * The two least-squares forms share one layout of 24 inputs, generated from a MonthTable of field
 * ids and wording, with the twelve units fields before the twelve expenses fields. SumUsableMonths
 * reads values by that layout, and NoFit, FittedSlope and FittedIntercept each recompute the sums
 * from the values given. MonthSum writes the same sums as formula text, so text and arithmetic
 * agree only while both skip months by the same rule.
 */
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// --- Least squares over twelve months --------------------------------------
// Inputs are read as the twelve units fields, then the twelve expenses fields.

constexpr int kMonths = 12;

// Ordinal words that open each month's message, indexed by month - 1.
constexpr std::array<std::u16string_view, kMonths> kOrdinals = {u"1st", u"2nd",  u"3rd",  u"4th",
                                                                u"5th", u"6th",  u"7th",  u"8th",
                                                                u"9th", u"10th", u"11th", u"12th"};

// The field names, the same on both forms.
constexpr std::array<std::string_view, kMonths> kUnitsNames = {
    "month_1_units", "month_2_units",  "month_3_units",  "month_4_units",
    "month_5_units", "month_6_units",  "month_7_units",  "month_8_units",
    "month_9_units", "month_10_units", "month_11_units", "month_12_units"};
// Read by MonthInputs and MonthSum at the same month index as kUnitsNames.
constexpr std::array<std::string_view, kMonths> kExpensesNames = {
    "month_1_expenses", "month_2_expenses",  "month_3_expenses",  "month_4_expenses",
    "month_5_expenses", "month_6_expenses",  "month_7_expenses",  "month_8_expenses",
    "month_9_expenses", "month_10_expenses", "month_11_expenses", "month_12_expenses"};

// The two field ids of one month on the form.
struct MonthFields {
  int units = 0;
  int expenses = 0;
};

// What differs between the two least-squares forms: field ids and message wording. Names and
// ordinals are shared.
struct MonthTable {
  std::array<MonthFields, kMonths> fields;  // months 1 to 12
  // Appended right after the ordinal, so it starts with a space.
  std::u16string_view unitsMessage;         // follows the month's ordinal
  // The variable cost form words its month-2 expenses message differently.
  std::u16string_view secondMonthExpensesOrdinal;
};

// Shared by both forms; it starts with a space because it follows the ordinal.
constexpr std::u16string_view kExpensesMessage =
    u" month production expences must be real possitive number !!!";

// Lays out all twelve units inputs first, then all twelve expenses inputs. Value index m is
// therefore month m + 1's units and 12 + m its expenses, and SumUsableMonths depends on this
// split. Units take rule N and expenses rule U.
std::vector<Input> MonthInputs(const MonthTable& table) {
  std::vector<Input> inputs;
  for (int month = 0; month < kMonths; ++month) {
    inputs.push_back({table.fields[month].units, kUnitsNames[month], N,
                      std::u16string(kOrdinals[month]) + std::u16string(table.unitsMessage)});
  }
  for (int month = 0; month < kMonths; ++month) {
    // Index 1 is month 2, whose expenses message takes the table's own ordinal instead of
    // kOrdinals.
    const auto ordinal = month == 1 ? table.secondMonthExpensesOrdinal : kOrdinals[month];
    inputs.push_back({table.fields[month].expenses, kExpensesNames[month], U,
                      std::u16string(ordinal) + std::u16string(kExpensesMessage)});
  }
  return inputs;
}

// Sums of the months that have both figures; a month with only one of them
// stays out of the sums as well as out of the count.
struct FitSums {
  // Count of months that have both figures, the n of the least-squares formulas.
  int n = 0;
  double units = 0;
  double expenses = 0;
  double unitsSquared = 0;
  double unitsTimesExpenses = 0;

  // n·Σu² − (Σu)², which is n² times the variance of the usable units. It is zero when fewer than
  // two months are usable or all usable months have equal units; for example, a single month of
  // 100 units gives 1 × 10000 − 100 × 100 = 0. NoFit compares it with == 0 as a double, so only
  // exactly zero is stopped.
  double divisor() const { return n * unitsSquared - units * units; }
};

// A month counts only if its units and its expenses are both nonzero. A month with one figure at 0
// is left out of every sum, not only the sum of that figure.
FitSums SumUsableMonths(Values v) {
  FitSums sums;
  for (int month = 0; month < kMonths; ++month) {
    const double units = v[month];
    const double expenses = v[kMonths + month];
    if (units == 0 || expenses == 0) continue;
    ++sums.n;
    sums.units += units;
    sums.expenses += expenses;
    sums.unitsSquared += units * units;
    sums.unitsTimesExpenses += units * expenses;
  }
  return sums;
}

// The guard for both least-squares forms, true when the divisor is exactly zero. It sums the
// months afresh rather than sharing the sums with the result.
bool NoFit(Values v) {
  return SumUsableMonths(v).divisor() == 0;
}

// Least-squares slope (nΣue − ΣeΣu) / divisor, the variable cost per unit. Worked with the
// manual's twelve months (units 100 to 320 by 20, expenses 1500 to 2600 by 100): every point lies
// on e = 5u + 1000, so the slope is 5.
double FittedSlope(Values v) {
  const FitSums s = SumUsableMonths(v);
  return (s.unitsTimesExpenses * s.n - s.expenses * s.units) / s.divisor();
}

// Least-squares intercept (ΣeΣu² − ΣueΣu) / divisor, the expenses at zero units; the same months
// give 1000. It shares the divisor with FittedSlope, so NoFit covers both results.
double FittedIntercept(Values v) {
  const FitSums s = SumUsableMonths(v);
  return (s.expenses * s.unitsSquared - s.unitsTimesExpenses * s.units) / s.divisor();
}

// Gives the form a single section with the default button and name, the 24 month inputs, the NoFit
// guard and the one result passed in.
FormSpec LeastSquaresForm(std::string_view className, std::string_view caption, int templateId,
                          const MonthTable& table, Result result) {
  return {className,
          caption,
          templateId,
          {{.inputs = MonthInputs(table), .guards = {{NoFit}}, .results = {result}}}};
}

// Field ids and wording of the variable-cost least-squares form, in month order.
constexpr MonthTable kVariableCostMonths = {
    {{{1248, 1270},
      {1249, 1272},
      {1250, 1274},
      {1251, 1276},
      {1254, 1278},
      {1256, 1280},
      {1258, 1282},
      {1260, 1284},
      {1262, 1286},
      {1264, 1288},
      {1266, 1290},
      {1268, 1292}}},
    u" month units produced must be possitive natural number !!!",
    u"2nd st",
};

// Field ids and wording of the fixed-cost least-squares form, in month order.
constexpr MonthTable kFixedCostMonths = {
    {{{1317, 1329},
      {1318, 1330},
      {1319, 1331},
      {1320, 1332},
      {1321, 1333},
      {1322, 1334},
      {1323, 1335},
      {1324, 1336},
      {1325, 1337},
      {1326, 1338},
      {1327, 1339},
      {1328, 1340}}},
    u" month production in units must be possitive natural number !!!",
    u"2nd",
};

// Built once. The high-low section divides the cost rise by the output rise, e.g. (2600 − 1500) /
// (320 − 100) = 5, and its guard stops equal outputs.
const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"KINTAMOS_ISLAIDOS_MIN_MAX_5_6",
       "6. Variable cost (min-max method)",
       351,
       // Cost and quantity at the low point, then at the high point.
       {{.inputs = {{1239, "min_total_cost", U, u"Total cost must be real possitive number !!!"},
                    {1240, "min_units", U,
                     u"Minimum production quantity in units must be real possitive number !!!"},
                    {1241, "max_total_cost", U, u"Total cost must be real possitive number !!!"},
                    {1242, "max_units", U,
                     u"Maximum production quantity in units must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[3] - v[1] == 0; }}},
         .results = {{1243, "variable_cost", Money4,
                      [](Values v) { return (v[2] - v[0]) / (v[3] - v[1]); }}}}}},
      LeastSquaresForm("KINTAMOS_ISLAIDOS_MAZIUSI_KVADRATAI_5_7",
                       "7. Variable cost (least squares method)", 352, kVariableCostMonths,
                       {1252, "variable_cost", Money4, FittedSlope}),
      LeastSquaresForm("PASTOVIOS_ISLAIDOS_MAZIAUSI_KVADRATAI_5_8",
                       "8. Fixed cost (least squares method)", 353, kFixedCostMonths,
                       {1342, "fixed_cost", Money4, FittedIntercept}),
  };
  return forms;
}

// The least-squares sums as text: each month adds its figure when it has
// both units and expenses and 0 when it does not, month 1 first, as
// SumUsableMonths adds them.
std::string MonthSum(std::string_view added) {
  // Concatenates twelve conditional terms, month 1 first, joined with plus signs.
  std::string sum;
  for (int month = 0; month < kMonths; ++month) {
    // A fresh copy for each month, because the markers are replaced in place.
    std::string figure(added);
    // Capital U stands for the month's units name, capital E for its expenses name.
    for (const auto& [mark, name] : {std::pair{std::string_view("U"), kUnitsNames[month]},
                                     std::pair{std::string_view("E"), kExpensesNames[month]}}) {
      // Each search starts again at the front of the text. The loop ends only because the inserted
      // names are lower case and contain no U or E; a name containing either capital letter would
      // loop forever.
      for (auto at = figure.find(mark); at != std::string::npos; at = figure.find(mark)) {
        figure.replace(at, 1, name);
      }
    }
    // Each term reads if(units != 0 and expenses != 0, figure, 0), mirroring the skip in
    // SumUsableMonths. For example, MonthSum("U * E") opens with if(month_1_units != 0 and
    // month_1_expenses != 0, month_1_units * month_1_expenses, 0). With "1" as the figure, the sum
    // counts the usable months.
    sum += (month == 0 ? "" : " + ") + std::string("if(") + std::string(kUnitsNames[month]) +
           " != 0 and " + std::string(kExpensesNames[month]) + " != 0, " + figure + ", 0)";
  }
  return sum;
}

// The named terms both least-squares texts use. Divisor is written from the sums before it, so it
// comes last.
std::vector<FormulaLine> FitTerms() {
  return {{"months_used", "n (months with both figures)", MonthSum("1")},
          {"sum_units", "\u03a3 units", MonthSum("U")},
          {"sum_expenses", "\u03a3 expenses", MonthSum("E")},
          {"sum_units_squared", "\u03a3 units\u00b2", MonthSum("U * U")},
          {"sum_units_times_expenses", "\u03a3 units \u00d7 expenses", MonthSum("U * E")},
          {"divisor", "divisor", "months_used * sum_units_squared - sum_units * sum_units"}};
}

// Built once. The two fit entries take FitTerms as their named terms, so their result and guard
// texts can refer to months_used, the sums and divisor.
const std::vector<FormFormulas>& Formulas() {
  static const std::vector<FormFormulas> formulas = {
      {"KINTAMOS_ISLAIDOS_MIN_MAX_5_6",
       {{"variable_cost", "Variable cost per unit",
         "(max_total_cost - min_total_cost) / (max_units - min_units)"}},
       {"max_units - min_units == 0"}},
      {"KINTAMOS_ISLAIDOS_MAZIUSI_KVADRATAI_5_7",
       {{"variable_cost", "Variable cost per unit",
         "(sum_units_times_expenses * months_used - sum_expenses * sum_units) / divisor"}},
       {"divisor == 0"},
       FitTerms()},
      {"PASTOVIOS_ISLAIDOS_MAZIAUSI_KVADRATAI_5_8",
       {{"fixed_cost", "Fixed cost",
         "(sum_expenses * sum_units_squared - sum_units_times_expenses * sum_units) / divisor"}},
       {"divisor == 0"},
       FitTerms()},
  };
  return formulas;
}

}  // namespace

// A view of the static list: high-low, then the two least-squares forms.
std::span<const FormSpec> CostBehaviourForms() {
  return Forms();
}

// Views the static formula list, entry by entry alongside CostBehaviourForms.
std::span<const FormFormulas> CostBehaviourFormulas() {
  return Formulas();
}

}  // namespace vertora
