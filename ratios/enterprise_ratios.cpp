#include <vector>

#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

using namespace rules;
constexpr auto Percent2 = ResultFormat::TwoDecimals;
constexpr auto Decimals6 = ResultFormat::SixDecimals;

// --- Altman Z ------------------------------------------------------------------------------------

enum AltmanInput {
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
  return v[kTotalLiabilities] + v[kEquity];
}

struct AltmanRatios {
  double workingCapital;  // X1
  double retainedEarnings;
  double earningsBeforeTaxes;
  double equityToLiabilities;
  double sales;  // X5
};

AltmanRatios AltmanRatiosOf(Values v) {
  const double totalAssets = AltmanTotalAssets(v);
  return {(v[kCurrentAssets] - v[kCurrentLiabilities]) / totalAssets,
          v[kRetainedEarnings] / totalAssets, v[kEarningsBeforeTaxes] / totalAssets,
          v[kEquity] / v[kTotalLiabilities], v[kSales] / totalAssets};
}

// Each score adds its terms left to right as written; another order can change the last bit.
double ServiceEnterpriseScore(Values v) {
  const AltmanRatios x = AltmanRatiosOf(v);
  return 6.56 * x.workingCapital + 3.26 * x.retainedEarnings + 6.72 * x.earningsBeforeTaxes +
         1.05 * x.equityToLiabilities;
}

double NotListedEnterpriseScore(Values v) {
  const AltmanRatios x = AltmanRatiosOf(v);
  return (0.717 * x.workingCapital + 0.847 * x.retainedEarnings + 3.107 * x.earningsBeforeTaxes +
          0.42 * x.equityToLiabilities) +
         0.995 * x.sales;
}

double ListedEnterpriseScore(Values v) {
  const AltmanRatios x = AltmanRatiosOf(v);
  return (1.4 * x.retainedEarnings + 1.2 * x.workingCapital + 3.3 * x.earningsBeforeTaxes +
          0.6 * x.equityToLiabilities) +
         0.995 * x.sales;
}

FormSpec AltmanZ() {
  return {"ALTMAN_Z_3",
          325,
          {{.inputs = {{1013, U, u"Trumpalaikis turtas turi būti realus teigiamas skaičius",
                        u"_KLAIDA !!!_"},
                       {1015, U, u"Current liabilities must be real possitive number !!!"},
                       {1017, S, u"Retained earnings must be real number !!!"},
                       {1019, S, u"Earnings before taxes must be real number !!!"},
                       {1021, S, u"Equity must be real number !!!"},
                       {1023, U, u"Total liabilities must be real possitive number !!!"},
                       {1025, S, u"Sales must be real number !!!"}},
            .guards = {{[](Values v) { return AltmanTotalAssets(v) == 0; }},
                       {[](Values v) { return v[kTotalLiabilities] == 0; }}},
            .results = {{1029, Decimals6, ServiceEnterpriseScore},
                        {1030, Decimals6, NotListedEnterpriseScore},
                        {1031, Decimals6, ListedEnterpriseScore}}}}};
}

// --- Two- and three-input ratios ----------------------------------------------------------------

FormSpec WorkingCapitalRatio() {
  enum { kCurrentAssets, kCurrentLiabilities, kTotalAssets };
  return {"APYVARTINIO_KAPITALO_KOEF_3_7",
          331,
          {{.inputs = {{1041, U, u"Current assets must be real possitive number !!!"},
                       {1042, U, u"Current liabilities must be real possitive number !!!"},
                       {1043, U, u"Total assets must be real possitive number !!!"}},
            .guards = {{[](Values v) { return v[kTotalAssets] == 0; }}},
            .results = {{1045, Decimals6, [](Values v) {
                           return (v[kCurrentAssets] - v[kCurrentLiabilities]) / v[kTotalAssets];
                         }}}}}};
}

// Working capital may be negative; only its exact zero is refused.
FormSpec WorkingCapitalTurnover() {
  enum { kCurrentAssets, kCurrentLiabilities, kSales };
  return {"APYVARTINIO_KAPITALO_APYV_3_8",
          332,
          {{.inputs = {{1051, U, u"Current assets must be real possitive number !!!"},
                       {1052, U, u"Current liabilities must be real possitive number !!!"},
                       {1057, U, u"Sales must be real possitive number !!!"}},
            .guards = {{[](Values v) { return v[kCurrentAssets] - v[kCurrentLiabilities] == 0; }}},
            .results = {{1054, Decimals6, [](Values v) {
                           return v[kSales] / (v[kCurrentAssets] - v[kCurrentLiabilities]);
                         }}}}}};
}

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      AltmanZ(),
      {"ROA_3_2",
       326,
       {{.inputs = {{1017, S, u"Net profit must be real number !!!"},
                    {1018, S, u"Total assets must be real number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1020, Percent2, [](Values v) { return v[0] / v[1] * 100; }}}}}},
      {"BSR_3_3",
       328,
       {{.inputs = {{1025, U, u"Total liabilities must be real possitive number !!!"},
                    {1026, U, u"Total assets must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1028, Percent2, [](Values v) { return v[0] / v[1] * 100; }}}}}},
      {"ABSOLIUTAUS_MOKUMO_KOEF_3_4",
       329,
       {{.inputs = {{1029, U, u"Cash must be real possitive number !!!"},
                    {1030, U, u"Current liabilities must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1032, Decimals6, [](Values v) { return v[0] / v[1]; }}}}}},
      {"BTMK_3_5",
       327,
       {{.inputs = {{1019, U, u"Current assets must be real possitive number !!!"},
                    {1022, U, u"Current liabilities must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1024, Decimals6, [](Values v) { return v[0] / v[1]; }}}}}},
      {"ILGALAIKIU_SKOLU_KEOF_3_6",
       330,
       {{.inputs = {{1034, U, u"Non-current liabilities must be real possitive number !!!"},
                    {1035, U, u"Total assets must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1036, Percent2, [](Values v) { return v[0] / v[1] * 100; }}}}}},
      WorkingCapitalRatio(),
      WorkingCapitalTurnover(),
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> EnterpriseRatioForms() {
  return Forms();
}

}  // namespace vertora
