// What the worksheets whose keys solve any of their fields show, explained:
// the one equation that ties their fields, with the figures in the window
// put in (the full value behind a solved one), and whether they balance.
#pragma once

#include <string>

#include "forms/calculator_form.h"
#include "forms/dialog_host.h"

namespace vertora {

std::u16string ExplainBreakEven(const DialogHost& host, const FieldMemory& memory);
std::u16string ExplainPercentChange(const DialogHost& host, const FieldMemory& memory);
std::u16string ExplainProfitMargin(const DialogHost& host, const FieldMemory& memory);
// The rate conversion: the effective rate from the nominal one and the compounding.
std::u16string ExplainInterestConversion(const DialogHost& host, const FieldMemory& memory);

}  // namespace vertora
