// Enterprise economics forms.
#pragma once

#include <span>

#include "forms/calculator_form.h"

namespace vertora {

std::span<const FormSpec> BreakEvenForms();         // break-even, marginal revenue, economies of scale
std::span<const FormSpec> CostBehaviourForms();     // min-max and least squares
std::span<const FormSpec> TargetProfitForms();      // profit wanted, before and after tax
std::span<const FormSpec> CapitalStructureForms();  // leverage effect, cost of capital
std::span<const FormSpec> TurnoverForms();          // turnover periods, EOQ

}  // namespace vertora
