/*
 * Builds the eight profitability forms from one table of PercentageForm rows. Each form computes
 * its first input over its second times 100, with a guard on a zero second input. ToFormSpec turns
 * a row into a FormSpec, and ToFormulas turns it into its formula texts, looking up the result
 * title by class name in kResultTitles. The two public functions map the rows once, on first call,
 * so both spans keep the rows' order.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// A profit or cash flow over a base amount, in percent.
struct PercentageForm {
  std::string_view className;
  std::string_view caption;
  int templateId;
  // The numerator must stay before the denominator: ToFormSpec puts it first in inputs, and its
  // lambdas read v[0] over v[1].
  Input numerator;
  Input denominator;
  int resultId;
  std::string_view resultName;
};

// Built on first use, not at start-up, so that callers from other files' static
// initialisers (test parameter lists) never see it unbuilt.
const std::vector<PercentageForm>& PercentageForms() {
  static const std::vector<PercentageForm> forms = {
      {"GRYN_PARD_PELNINGUMAS_4_1",
       "1. Net profit to sales ratio",
       333,
       {1056, "net_profit", S, u"Net profit must be real number !!!"},
       {1057, "sales", U, u"Sales must be real possitive number !!!"},
       1058,
       "net_profit_to_sales_pct"},
      {"GRYNOJO_VEIKL_RENTAB_ROD_4_2",
       "2. Profit percentage",
       334,
       {1063, "net_profit", S, u"Net profit must be real number !!!"},
       {1064, "total_expenses", U, u"Total cost must be real possitive number !!!"},
       1065,
       "profit_pct"},
      {"NUOSAVO_KAPITALO_PELNINGUMAS_4_3",
       "3. Return on equity (ROE)",
       335,
       {1070, "net_profit", S, u"Net profit must be real number !!!"},
       {1071, "equity", S, u"Equity must be real number !!!"},
       1072,
       "roe_pct"},
      {"GRYNOJO_PINIGU_SRAUTO_GRI_IS_PARD_4_4",
       "4. Operating cash flow to sales ratio",
       336,
       {1077, "operating_cash_flow", S, u"Cash flow must be real number !!!"},
       {1078, "sales", U, u"Sales must be real possitive number !!!"},
       1079,
       "cash_flow_to_sales_pct"},
      {"GRYN_PIN_SR_GRAZA_IS_TT_4_5",
       "5. Operating cash flow to current assets ratio %",
       337,
       {1084, "operating_cash_flow", S, u"Cash flow must be real number !!!"},
       {1085, "current_assets", U, u"Current assets must be real possitive number !!!"},
       1086,
       "cash_flow_to_current_assets_pct"},
      {"GRYN_PINIGU_SR_IR_PELNAS_4_6",
       "6. Cash flow to net profit ratio",
       338,
       {1091, "operating_cash_flow", S, u"Cash flow must be real number !!!"},
       {1092, "net_profit", S, u"Net profit must be real number !!!"},
       1093,
       "cash_flow_to_net_profit_pct"},
      {"PINIGU_SR_IR_ISLAIDU_ATITIKIMAS_4_7",
       "7. Cash flow to total debt ratio",
       339,
       {1098, "operating_cash_flow", S, u"Cash flow must be real number !!!"},
       {1099, "total_liabilities", U, u"Total liabilities must be real possitive number !!!"},
       1100,
       "cash_flow_to_debt_pct"},
      {"VISU_ISIP_APM_PINIG_KOEF_4_8",
       "8. Cash coverage of all liabilities",
       340,
       {1105, "operating_cash_flow", U,
        u"Cash flow from operations must be real possitive number !!!"},
       {1106, "total_liabilities", U, u"Total liabilities must be real possitive number !!!"},
       1107,
       "cash_coverage_pct"},
  };
  return forms;
}

// The guard and result lambdas capture nothing and are the same for every row; only the inputs,
// ids and names differ. For net profit 45 and sales 900 the result is 45 / 900 * 100 = 5.
FormSpec ToFormSpec(const PercentageForm& form) {
  return {form.className,
          form.caption,
          form.templateId,
          {{.inputs = {form.numerator, form.denominator},
            .guards = {{[](Values v) { return v[1] == 0; }}},
            .results = {{form.resultId, form.resultName, Percent2,
                         [](Values v) { return v[0] / v[1] * 100; }}}}}};
}

// How people read each form's one result, by class.
constexpr std::pair<std::string_view, std::string_view> kResultTitles[] = {
    {"GRYN_PARD_PELNINGUMAS_4_1", "Net profit to sales %"},
    {"GRYNOJO_VEIKL_RENTAB_ROD_4_2", "Net profit to expenses %"},
    {"NUOSAVO_KAPITALO_PELNINGUMAS_4_3", "Return on equity %"},
    {"GRYNOJO_PINIGU_SRAUTO_GRI_IS_PARD_4_4", "Cash flow to sales %"},
    {"GRYN_PIN_SR_GRAZA_IS_TT_4_5", "Cash flow to current assets %"},
    {"GRYN_PINIGU_SR_IR_PELNAS_4_6", "Cash flow to net profit %"},
    {"PINIGU_SR_IR_ISLAIDU_ATITIKIMAS_4_7", "Cash flow to liabilities %"},
    {"VISU_ISIP_APM_PINIG_KOEF_4_8", "Cash coverage %"},
};

// Every form computes numerator / denominator * 100, guarded by a zero denominator.
FormFormulas ToFormulas(const PercentageForm& form) {
  // Relies on each class name having a row in kResultTitles, as all eight do.
  const auto title = std::ranges::find(kResultTitles, form.className,
                                       &std::pair<std::string_view, std::string_view>::first);
  // The texts are built from the input names, so renaming an input changes them too. Row 1 gives
  // "net_profit / sales * 100" and the guard text "sales == 0".
  const std::string denominator(form.denominator.name);
  return {form.className,
          {{std::string(form.resultName), std::string(title->second),
            std::string(form.numerator.name) + " / " + denominator + " * 100"}},
          {denominator + " == 0"}};
}

}  // namespace

std::span<const FormFormulas> ProfitabilityRatioFormulas() {
  // Built once on first call, in PercentageForms() order, so its entries line up with those of
  // ProfitabilityRatioForms().
  static const std::vector<FormFormulas> formulas = [] {
    std::vector<FormFormulas> texts;
    for (const PercentageForm& form : PercentageForms()) texts.push_back(ToFormulas(form));
    return texts;
  }();
  return formulas;
}

std::span<const FormSpec> ProfitabilityRatioForms() {
  // Also built once on first call. PercentageForms() is itself a function-local static, so a call
  // from another file's static initialiser still finds the rows built.
  static const std::vector<FormSpec> forms = [] {
    std::vector<FormSpec> specs;
    for (const PercentageForm& form : PercentageForms()) specs.push_back(ToFormSpec(form));
    return specs;
  }();
  return forms;
}

}  // namespace vertora
