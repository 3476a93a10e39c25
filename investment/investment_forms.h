// Investment and loan forms.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "forms/calculator_form.h"
#include "forms/form_help.h"
#include "forms/formula_text.h"

namespace vertora {

inline constexpr std::string_view kMortgageMenuClass = "PASKOLOS_MAIN_6_7";

std::span<const FormSpec> InvestmentReturnForms();  // ROI, EVA, ROCE, ARR, discounting, compounding
std::span<const FormSpec> MortgageForms();          // payment value, payment plan, balance

// Each form's result formulas as text, in the same order.
std::span<const FormFormulas> InvestmentReturnFormulas();
std::span<const FormFormulas> MortgageFormulas();
// The mortgage calculator's mode menu; nullptr until it is built.
std::unique_ptr<Dialog> CreateMortgageMenu();

// The manual's words for the investment and mortgage forms (forms/form_help.h).
std::span<const FormHelp> InvestmentHelp();

}  // namespace vertora
