// The formula texts of the calculator forms, found by form.
#pragma once

#include <span>

#include "forms/calculator_form.h"
#include "forms/formula_text.h"

namespace vertora {

// The formula texts of the form; nullptr for a form without them (a
// worksheet, whose figures come out of one computation).
const FormFormulas* FormulasOf(const FormSpec& form);

// Every calculator form's texts, family by family.
std::span<const FormFormulas* const> AllFormulas();

}  // namespace vertora
