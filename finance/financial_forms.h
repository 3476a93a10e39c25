// The worksheets of the financial calculator tab, each a short declarative
// description like every other calculator form.
#pragma once

#include <span>

#include "forms/calculator_form.h"

namespace vertora {

// Time value of money (TVM) and interest rate conversion (ICONV).
std::span<const FormSpec> TimeValueForms();

// Depreciation schedules (DEPRECIATION) and bond price and yield (BOND).
std::span<const FormSpec> DepreciationBondForms();

}  // namespace vertora
