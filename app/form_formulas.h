// The formula texts of the calculator forms, found by form.
#pragma once

#include <span>
#include <string>

#include "forms/calculator_form.h"
#include "forms/formula_text.h"

namespace vertora {

// The formula texts of the form; nullptr for a form without them (a
// worksheet, whose figures come out of one computation).
const FormFormulas* FormulasOf(const FormSpec& form);

// A worksheet that explains a press itself, from its window after the press
// and the full values behind the figures it wrote; nullptr for the others.
using WorksheetExplainer = std::u16string (*)(const DialogHost& host, const FieldMemory& memory);
WorksheetExplainer WorksheetExplainerOf(const FormSpec& form);

// Every calculator form's texts, family by family.
std::span<const FormFormulas* const> AllFormulas();

}  // namespace vertora
