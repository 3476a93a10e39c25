#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

using namespace rules;
constexpr auto Cost4 = ResultFormat::FourDecimals;

// --- Least squares over twelve months --------------------------------------
// Inputs are read as the twelve units fields, then the twelve expenses fields.

constexpr int kMonths = 12;

constexpr std::array<std::u16string_view, kMonths> kOrdinals = {u"1st", u"2nd",  u"3rd",  u"4th",
                                                                u"5th", u"6th",  u"7th",  u"8th",
                                                                u"9th", u"10th", u"11th", u"12th"};

struct MonthFields {
  int units = 0;
  int expenses = 0;
};

struct MonthTable {
  std::array<MonthFields, kMonths> fields;  // months 1 to 12
  std::u16string_view unitsMessage;         // follows the month's ordinal
  // The variable cost form words its month-2 expenses message differently.
  std::u16string_view secondMonthExpensesOrdinal;
};

constexpr std::u16string_view kExpensesMessage =
    u" month production expences must be real possitive number !!!";

std::vector<Input> MonthInputs(const MonthTable& table) {
  std::vector<Input> inputs;
  for (int month = 0; month < kMonths; ++month) {
    inputs.push_back({table.fields[month].units, N,
                      std::u16string(kOrdinals[month]) + std::u16string(table.unitsMessage)});
  }
  for (int month = 0; month < kMonths; ++month) {
    const auto ordinal = month == 1 ? table.secondMonthExpensesOrdinal : kOrdinals[month];
    inputs.push_back({table.fields[month].expenses, U,
                      std::u16string(ordinal) + std::u16string(kExpensesMessage)});
  }
  return inputs;
}

// Sums of the months that have both figures; a month with only one of them
// stays out of the sums as well as out of the count.
struct FitSums {
  int n = 0;
  double units = 0;
  double expenses = 0;
  double unitsSquared = 0;
  double unitsTimesExpenses = 0;

  double divisor() const { return n * unitsSquared - units * units; }
};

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

bool NoFit(Values v) {
  return SumUsableMonths(v).divisor() == 0;
}

double FittedSlope(Values v) {
  const FitSums s = SumUsableMonths(v);
  return (s.unitsTimesExpenses * s.n - s.expenses * s.units) / s.divisor();
}

double FittedIntercept(Values v) {
  const FitSums s = SumUsableMonths(v);
  return (s.expenses * s.unitsSquared - s.unitsTimesExpenses * s.units) / s.divisor();
}

FormSpec LeastSquaresForm(std::string_view className, int templateId, const MonthTable& table,
                          Result result) {
  return {className,
          templateId,
          {{.inputs = MonthInputs(table), .guards = {{NoFit}}, .results = {result}}}};
}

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

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"KINTAMOS_ISLAIDOS_MIN_MAX_5_6",
       351,
       // Cost and quantity at the low point, then at the high point.
       {{.inputs =
             {{1239, U, u"Total cost must be real possitive number !!!"},
              {1240, U, u"Minimum production quantity in units must be real possitive number !!!"},
              {1241, U, u"Total cost must be real possitive number !!!"},
              {1242, U, u"Maximum production quantity in units must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[3] - v[1] == 0; }}},
         .results = {{1243, Cost4, [](Values v) { return (v[2] - v[0]) / (v[3] - v[1]); }}}}}},
      LeastSquaresForm("KINTAMOS_ISLAIDOS_MAZIUSI_KVADRATAI_5_7", 352, kVariableCostMonths,
                       {1252, Cost4, FittedSlope}),
      LeastSquaresForm("PASTOVIOS_ISLAIDOS_MAZIAUSI_KVADRATAI_5_8", 353, kFixedCostMonths,
                       {1342, Cost4, FittedIntercept}),
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> CostBehaviourForms() {
  return Forms();
}

}  // namespace vertora
