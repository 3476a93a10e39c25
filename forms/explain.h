// A press explained: each result's formula, by name and with the numbers the
// press read, and the figure the window shows. The desktop program and
// vertora-calc --explain call it after a press; it works on any DialogHost.
#pragma once

#include <string>

#include "forms/calculator_form.h"
#include "forms/dialog_host.h"
#include "forms/formula_text.h"

namespace vertora {

// Call after RunSection(section, host) with the form's formula texts
// (FormulasOf in app/form_formulas.h). One line per result, each ended by a
// line feed, the terms it builds on first:
//   Return on assets % = net profit / total assets × 100 = −15 / 300 × 100 = −5.00
// A figure the press could not compute says why: the message of each input
// it refused, or the guard that held ("total assets is 0"). Throws
// FormulaError when the texts do not cover the section.
// A figure's text as an explanation writes it: a leading minus becomes
// U+2212, the sign of the formula lines.
std::string WithTrueMinus(std::string figure);

std::u16string ExplainPress(const FormSpec& form, const FormFormulas& formulas,
                            const Section& section, const DialogHost& host);

}  // namespace vertora
