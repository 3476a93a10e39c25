// Enterprise economics forms.
#pragma once

#include <span>

#include "forms/calculator_form.h"
#include "forms/form_help.h"
#include "forms/formula_text.h"

namespace vertora {

std::span<const FormSpec> BreakEvenForms();         // break-even, marginal revenue, economies of scale
std::span<const FormSpec> CostBehaviourForms();     // min-max and least squares
std::span<const FormSpec> TargetProfitForms();      // profit wanted, before and after tax
std::span<const FormSpec> CapitalStructureForms();  // leverage effect, cost of capital
std::span<const FormSpec> TurnoverForms();          // turnover periods, EOQ

// Each form's result formulas as text, in the same order.
std::span<const FormFormulas> BreakEvenFormulas();
std::span<const FormFormulas> CostBehaviourFormulas();
std::span<const FormFormulas> TargetProfitFormulas();
std::span<const FormFormulas> CapitalStructureFormulas();
std::span<const FormFormulas> TurnoverFormulas();

// The manual's words for the economics forms (forms/form_help.h).
std::span<const FormHelp> EconomicsHelp();

}  // namespace vertora
