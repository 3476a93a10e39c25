// The bond worksheet's reading of its fields, for what explains its press.
#pragma once

#include "finance/bond.h"
#include "forms/calculator_form.h"

namespace vertora {

// The terms a press of either key of BOND reads from its inputs.
BondTerms BondTermsOfPress(const SectionInput& in);

}  // namespace vertora
