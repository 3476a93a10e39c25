// Financial ratio forms.
#pragma once

#include <span>

#include "forms/calculator_form.h"
#include "forms/form_help.h"
#include "forms/formula_text.h"

namespace vertora {

std::span<const FormSpec> EnterpriseRatioForms();     // Altman Z, ROA, solvency, working capital
std::span<const FormSpec> ProfitabilityRatioForms();  // profit and cash-flow percentages
std::span<const FormSpec> StaffRatioForms();          // employee turnover, administrative staff

// Each form's result formulas as text, in the same order.
std::span<const FormFormulas> EnterpriseRatioFormulas();
std::span<const FormFormulas> ProfitabilityRatioFormulas();
std::span<const FormFormulas> StaffRatioFormulas();

// The manual's words for the ratio forms (forms/form_help.h).
std::span<const FormHelp> RatioHelp();

}  // namespace vertora
