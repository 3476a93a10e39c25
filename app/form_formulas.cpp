/*
 * Gathers every family's formula texts into one list built on first use, so that FormulasOf can
 * find a form's texts by class name. WorksheetExplainerOf instead maps eight worksheet class names
 * to the functions that explain a press. Both lookups compare class names exactly and return
 * nullptr when nothing matches.
 */
#include "app/form_formulas.h"

#include <string_view>
#include <vector>

#include "economics/economics_forms.h"
#include "finance/bond_explain.h"
#include "finance/cash_flows_explain.h"
#include "finance/solve_key_explain.h"
#include "finance/tvm_explain.h"
#include "investment/investment_forms.h"
#include "ratios/ratio_forms.h"

namespace vertora {

std::span<const FormFormulas* const> AllFormulas() {
  // The static is initialised once, on the first call, and C++ makes that initialisation
  // thread-safe. It holds pointers to the entries each family returns, listed family by family in
  // the order shown.
  static const std::vector<const FormFormulas*> all = [] {
    std::vector<const FormFormulas*> texts;
    for (const auto family :
         {EnterpriseRatioFormulas, ProfitabilityRatioFormulas, StaffRatioFormulas,
          BreakEvenFormulas, CostBehaviourFormulas, TargetProfitFormulas, CapitalStructureFormulas,
          TurnoverFormulas, InvestmentReturnFormulas, MortgageFormulas}) {
      for (const FormFormulas& form : family()) texts.push_back(&form);
    }
    return texts;
  }();
  return all;
}

WorksheetExplainer WorksheetExplainerOf(const FormSpec& form) {
  static constexpr struct {
    std::string_view className;
    WorksheetExplainer explain;
  } kExplainers[] = {
      {"TVM", ExplainTvm},
      {"CASH_FLOWS", ExplainCashFlows},
      {"DATED_CASH_FLOWS", ExplainDatedCashFlows},
      {"BOND", ExplainBond},
      {"ICONV", ExplainInterestConversion},
      {"BREAK_EVEN", ExplainBreakEven},
      {"PERCENT_CHANGE", ExplainPercentChange},
      {"PROFIT_MARGIN", ExplainProfitMargin},
  };
  // This is a linear scan of a fixed table. A worksheet left out of it, such as "DATE" or
  // "STATISTICS", gets nullptr.
  for (const auto& [className, explain] : kExplainers) {
    if (className == form.className) return explain;
  }
  return nullptr;
}

// The first entry with an equal class name wins. Every call scans the full list again.
const FormFormulas* FormulasOf(const FormSpec& form) {
  for (const FormFormulas* texts : AllFormulas()) {
    if (texts->className == form.className) return texts;
  }
  return nullptr;
}

}  // namespace vertora
