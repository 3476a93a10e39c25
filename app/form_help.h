// The manual's words of each form (forms/form_help.h), found by form.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/form_help.h"

namespace vertora {

// nullptr for a form without them.
const FormHelp* HelpOf(const FormSpec& form);
// Every form's words, family by family.
std::span<const FormHelp* const> AllHelp();

// What the input of this name wants. An entry may stand for a row of inputs
// with a '*' where their names differ ("month_*_units"); nullptr when none does.
const InputHelp* InputHelpOf(const FormHelp& help, std::string_view inputName);
// What a field of the form wants, in the manual's words.
struct FieldWants {
  int id;  // the input's control
  std::string_view wants;
};
// What each input of `form` wants, once an input, in the form's order; an
// input the words say nothing of is left out. Its window's tooltips and a
// screen reader say the same as the manual.
std::vector<FieldWants> InputWants(const FormSpec& form);

// What the result of this name means; nullptr when the words give none.
const ResultHelp* ResultHelpOf(const FormHelp& help, std::string_view resultName);

}  // namespace vertora
