/*
 * Defines the eight enterprise ratio forms (Altman Z, ROA, leverage, two solvency ratios and two
 * working capital ratios) as FormSpec values, with their formula texts. Each FormSpec lists its
 * inputs, guards that test a divisor for exact zero, and results whose lambdas read the inputs by
 * position in Values. Forms() and Formulas() each build their vector once, on first call. The
 * public functions return spans over those vectors, in the same order and matched by the same
 * class names and result names.
 */
#include <vector>

#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// --- Altman Z ------------------------------------------------------------------------------------

enum AltmanInput {
  // Each enumerator is the position of an input in AltmanZ's inputs list, which is how Values is
  // indexed. Reordering either side without the other makes every score read the wrong figure.
  kCurrentAssets,
  kCurrentLiabilities,
  kRetainedEarnings,
  kEarningsBeforeTaxes,
  kEquity,
  kTotalLiabilities,
  kSales,
};

// Total assets are not asked for: the balance sheet gives them as liabilities plus equity.
double AltmanTotalAssets(Values v) {
  // With liabilities 40 and equity 60, total assets are 100. Equity may be negative, so the sum
  // can be zero even when both inputs are nonzero; AltmanZ's first guard tests exactly this sum.
  return v[kTotalLiabilities] + v[kEquity];
}

// The fields hold the five Altman ratios X1 to X5 of one set of inputs, already divided, each
// named after its numerator rather than holding the raw figure.
struct AltmanRatios {
  double workingCapital;  // X1
  double retainedEarnings;
  double earningsBeforeTaxes;
  double equityToLiabilities;
  double sales;  // X5
};

// Divides by total assets for every ratio but X4, which divides by total liabilities; these are
// the two quantities AltmanZ's guards test for zero. With the help example (current assets 100,
// current liabilities 50, retained earnings 20, earnings before taxes 10, equity 60, liabilities
// 40, sales 200) it gives 0.5, 0.2, 0.1, 1.5 and 2.
AltmanRatios AltmanRatiosOf(Values v) {
  const double totalAssets = AltmanTotalAssets(v);
  return {(v[kCurrentAssets] - v[kCurrentLiabilities]) / totalAssets,
          v[kRetainedEarnings] / totalAssets, v[kEarningsBeforeTaxes] / totalAssets,
          v[kEquity] / v[kTotalLiabilities], v[kSales] / totalAssets};
}

// Each score adds its terms left to right as written; another order can change the last bit.
double ServiceEnterpriseScore(Values v) {
  // Uses X1 to X4 only, not sales. The help example gives 3.28 + 0.652 + 0.672 + 1.575 = 6.179.
  const AltmanRatios x = AltmanRatiosOf(v);
  return 6.56 * x.workingCapital + 3.26 * x.retainedEarnings + 6.72 * x.earningsBeforeTaxes +
         1.05 * x.equityToLiabilities;
}

double NotListedEnterpriseScore(Values v) {
  // The four-term sum is taken before the sales term is added, as its formula text shows. With the
  // help example: 1.4686 + 1.99 = 3.4586.
  const AltmanRatios x = AltmanRatiosOf(v);
  return (0.717 * x.workingCapital + 0.847 * x.retainedEarnings + 3.107 * x.earningsBeforeTaxes +
          0.42 * x.equityToLiabilities) +
         0.995 * x.sales;
}

double ListedEnterpriseScore(Values v) {
  const AltmanRatios x = AltmanRatiosOf(v);
  // Starts with X2, then X1, and the formula text in Formulas keeps that order. With the help
  // example: 0.28 + 0.6 + 0.33 + 0.9 + 1.99 = 4.1.
  return (1.4 * x.retainedEarnings + 1.2 * x.workingCapital + 3.3 * x.earningsBeforeTaxes +
          0.6 * x.equityToLiabilities) +
         0.995 * x.sales;
}

// The two guards, in order, match the two guard texts of the ALTMAN_Z_3 entry in Formulas, and the
// three result names match its three formula entries.
FormSpec AltmanZ() {
  return {
      "ALTMAN_Z_3",
      "1. Altman Z bankrupt probability model",
      325,
      {{.inputs =
            {{1013, "current_assets", U, u"Trumpalaikis turtas turi būti realus teigiamas skaičius",
              u"_KLAIDA !!!_"},
             {1015, "current_liabilities", U,
              u"Current liabilities must be real possitive number !!!"},
             {1017, "retained_earnings", S, u"Retained earnings must be real number !!!"},
             {1019, "earnings_before_taxes", S, u"Earnings before taxes must be real number !!!"},
             {1021, "total_equity", S, u"Equity must be real number !!!"},
             {1023, "total_liabilities", U, u"Total liabilities must be real possitive number !!!"},
             {1025, "sales", S, u"Sales must be real number !!!"}},
        .guards = {{[](Values v) { return AltmanTotalAssets(v) == 0; }},
                   {[](Values v) { return v[kTotalLiabilities] == 0; }}},
        .results = {{1029, "z_service_private", Figure6, ServiceEnterpriseScore},
                    {1030, "z_not_listed", Figure6, NotListedEnterpriseScore},
                    {1031, "z_listed", Figure6, ListedEnterpriseScore}}}}};
}

// --- Two- and three-input ratios ----------------------------------------------------------------

FormSpec WorkingCapitalRatio() {
  // These local names hide the AltmanInput enumerators of the same name inside this function. Here
  // kTotalAssets is 2, the third input.
  enum { kCurrentAssets, kCurrentLiabilities, kTotalAssets };
  return {
      "APYVARTINIO_KAPITALO_KOEF_3_7",
      "7. Working capital ratio",
      331,
      {{.inputs = {{1041, "current_assets", U, u"Current assets must be real possitive number !!!"},
                   {1042, "current_liabilities", U,
                    u"Current liabilities must be real possitive number !!!"},
                   {1043, "total_assets", U, u"Total assets must be real possitive number !!!"}},
        .guards = {{[](Values v) { return v[kTotalAssets] == 0; }}},
        .results = {{1045, "working_capital_ratio", Ratio6, [](Values v) {
                       // Help example: (250 - 100) / 600 = 0.25. A negative working capital gives
                       // a negative ratio; only a total assets figure of zero is guarded.
                       return (v[kCurrentAssets] - v[kCurrentLiabilities]) / v[kTotalAssets];
                     }}}}}};
}

// Working capital may be negative; only its exact zero is refused.
FormSpec WorkingCapitalTurnover() {
  // kSales is 2 here, the third input, while AltmanInput's kSales is 6. The local enum is what
  // makes v[kSales] read the right slot.
  enum { kCurrentAssets, kCurrentLiabilities, kSales };
  return {
      "APYVARTINIO_KAPITALO_APYV_3_8",
      "8. Working capital turnover ratio",
      332,
      {{.inputs = {{1051, "current_assets", U, u"Current assets must be real possitive number !!!"},
                   {1052, "current_liabilities", U,
                    u"Current liabilities must be real possitive number !!!"},
                   {1057, "sales", U, u"Sales must be real possitive number !!!"}},
        .guards = {{[](Values v) { return v[kCurrentAssets] - v[kCurrentLiabilities] == 0; }}},
        .results = {{1054, "working_capital_turnover", Ratio6, [](Values v) {
                       // Help example: 900 / (250 - 100) = 6. The divisor is the same difference
                       // the guard computes, so any nonzero difference passes.
                       return v[kSales] / (v[kCurrentAssets] - v[kCurrentLiabilities]);
                     }}}}}};
}

// The six forms written inline index Values by position: v[0] is the first input and v[1] the
// second, which is the divisor each guard tests. The vector is built on first call and lives until
// exit, so the spans returned over it stay valid.
const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      AltmanZ(),
      {"ROA_3_2",
       "2. ROA (Return on Assets)",
       326,
       {{.inputs = {{1017, "net_profit", S, u"Net profit must be real number !!!"},
                    {1018, "total_assets", S, u"Total assets must be real number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1020, "roa_pct", Percent2, [](Values v) { return v[0] / v[1] * 100; }}}}}},
      {"BSR_3_3",
       "3. Leverage ratio",
       328,
       {{.inputs = {{1025, "total_liabilities", U,
                     u"Total liabilities must be real possitive number !!!"},
                    {1026, "total_assets", U, u"Total assets must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1028, "leverage_pct", Percent2,
                      [](Values v) { return v[0] / v[1] * 100; }}}}}},
      {"ABSOLIUTAUS_MOKUMO_KOEF_3_4",
       "4. Absolute solvency ratio",
       329,
       {{.inputs = {{1029, "cash", U, u"Cash must be real possitive number !!!"},
                    {1030, "current_liabilities", U,
                     u"Current liabilities must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1032, "absolute_solvency_ratio", Ratio6,
                      [](Values v) { return v[0] / v[1]; }}}}}},
      {"BTMK_3_5",
       "5. Short term solvency ratio",
       327,
       {{.inputs = {{1019, "current_assets", U,
                     u"Current assets must be real possitive number !!!"},
                    {1022, "current_liabilities", U,
                     u"Current liabilities must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1024, "short_term_solvency_ratio", Ratio6,
                      [](Values v) { return v[0] / v[1]; }}}}}},
      {"ILGALAIKIU_SKOLU_KEOF_3_6",
       "6. Non-current liabilities to Total assets ratio",
       330,
       {{.inputs = {{1034, "non_current_liabilities", U,
                     u"Non-current liabilities must be real possitive number !!!"},
                    {1035, "total_assets", U, u"Total assets must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1036, "non_current_to_assets_pct", Percent2,
                      [](Values v) { return v[0] / v[1] * 100; }}}}}},
      WorkingCapitalRatio(),
      WorkingCapitalTurnover(),
  };
  return forms;
}

// What each result computes, as people read it; the texts follow the lambdas' order.
const std::vector<FormFormulas>& Formulas() {
  // Entries are matched to forms by class name and result name and keep the order of Forms().
  // After the result texts come the guard texts; then, where present, named intermediate values
  // with their own formulas (Altman's total assets and X1 to X5); then pairs that word an input's
  // name.
  static const std::vector<FormFormulas> formulas = {
      {"ALTMAN_Z_3",
       {{"z_service_private", "Z (service and private enterprises)",
         "6.56 * x1 + 3.26 * x2 + 6.72 * x3 + 1.05 * x4"},
        {"z_not_listed", "Z (enterprises not listed)",
         "(0.717 * x1 + 0.847 * x2 + 3.107 * x3 + 0.42 * x4) + 0.995 * x5"},
        {"z_listed", "Z (listed enterprises)",
         "(1.4 * x2 + 1.2 * x1 + 3.3 * x3 + 0.6 * x4) + 0.995 * x5"}},
       {"total_assets == 0", "total_liabilities == 0"},
       {{"total_assets", "total assets", "total_liabilities + total_equity"},
        {"x1", "X1", "(current_assets - current_liabilities) / total_assets"},
        {"x2", "X2", "retained_earnings / total_assets"},
        {"x3", "X3", "earnings_before_taxes / total_assets"},
        {"x4", "X4", "total_equity / total_liabilities"},
        {"x5", "X5", "sales / total_assets"}}},
      {"ROA_3_2",
       {{"roa_pct", "Return on assets %", "net_profit / total_assets * 100"}},
       {"total_assets == 0"}},
      {"BSR_3_3",
       {{"leverage_pct", "Liabilities to assets %", "total_liabilities / total_assets * 100"}},
       {"total_assets == 0"}},
      {"ABSOLIUTAUS_MOKUMO_KOEF_3_4",
       {{"absolute_solvency_ratio", "Absolute solvency ratio", "cash / current_liabilities"}},
       {"current_liabilities == 0"}},
      {"BTMK_3_5",
       {{"short_term_solvency_ratio", "Short-term solvency ratio",
         "current_assets / current_liabilities"}},
       {"current_liabilities == 0"}},
      {"ILGALAIKIU_SKOLU_KEOF_3_6",
       {{"non_current_to_assets_pct", "Non-current liabilities to assets %",
         "non_current_liabilities / total_assets * 100"}},
       {"total_assets == 0"},
       {},
       {{"non_current_liabilities", "non-current liabilities"}}},
      {"APYVARTINIO_KAPITALO_KOEF_3_7",
       {{"working_capital_ratio", "Working capital ratio",
         "(current_assets - current_liabilities) / total_assets"}},
       {"total_assets == 0"}},
      {"APYVARTINIO_KAPITALO_APYV_3_8",
       {{"working_capital_turnover", "Working capital turnover",
         "sales / (current_assets - current_liabilities)"}},
       {"current_assets - current_liabilities == 0"}},
  };
  return formulas;
}

}  // namespace

// The span points into the static vector of Forms(), so it stays valid for the whole run.
std::span<const FormSpec> EnterpriseRatioForms() {
  return Forms();
}

// Same lifetime as the forms span, over the static vector of Formulas().
std::span<const FormFormulas> EnterpriseRatioFormulas() {
  return Formulas();
}

}  // namespace vertora
