// How the rules of inputs and the formats of results are named to people:
// `vertora-calc --describe` and the manual write the same words.
#pragma once

#include <string>
#include <string_view>

#include "forms/calculator_form.h"

namespace vertora {

std::string_view RuleName(InputRule rule);         // "signed real", ...
std::string_view FormatName(ResultFormat format);  // "%0.2lf", ...
// An input's rule in full: "unsigned real", "one of end begin, may be empty
// (empty means end)", "date YYYY-MM-DD".
std::string RuleText(const Input& input);

}  // namespace vertora
