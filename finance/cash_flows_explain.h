// What the cash-flow worksheets show, explained: the net present value as
// the sum it is, the same sum at each internal rate (zero), and the other
// measures with their formulas, from the figures the press read.
#pragma once

#include <string>

#include "forms/calculator_form.h"
#include "forms/dialog_host.h"

namespace vertora {

// CASH_FLOWS: periodic flows, CF0 now.
std::u16string ExplainCashFlows(const DialogHost& host, const FieldMemory& memory);
// DATED_CASH_FLOWS: flows on dates, each discounted over its days from the
// earliest / 365.
std::u16string ExplainDatedCashFlows(const DialogHost& host, const FieldMemory& memory);

}  // namespace vertora
