// What the bond worksheet shows, explained: the clean price at the yield as
// the sum it is (the coupons as an annuity, the redemption discounted, the
// accrued interest taken off), the yield as the rate that makes that sum the
// price typed, and the durations and convexity with their formulas.
#pragma once

#include <string>

#include "forms/calculator_form.h"
#include "forms/dialog_host.h"

namespace vertora {

std::u16string ExplainBond(const DialogHost& host, const FieldMemory& memory);

}  // namespace vertora
