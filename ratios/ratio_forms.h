// Financial ratio forms.
#pragma once

#include <span>

#include "forms/calculator_form.h"

namespace vertora {

std::span<const FormSpec> EnterpriseRatioForms();     // Altman Z, ROA, solvency, working capital
std::span<const FormSpec> ProfitabilityRatioForms();  // profit and cash-flow percentages
std::span<const FormSpec> StaffRatioForms();          // employee turnover, administrative staff

}  // namespace vertora
