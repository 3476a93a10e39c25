// What `vertora-calc --list` and `--describe` print, and the labels that
// name fields in every human-readable output.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "forms/calculator_form.h"
#include "forms/dialog_template.h"
#include "forms/field_keys.h"
#include "forms/rule_text.h"

namespace vertora {

// One line per form in AllForms() order: CLASS<TAB>TEMPLATE<TAB>CAPTION.
void WriteFormList(std::ostream& out);
// The sections of a form: button, inputs (id, label, rule), results (id,
// label, format).
void WriteFormDescription(const FormSpec& form, std::ostream& out);
// The same as one JSON object: {"class", "template", "caption", "sections":
// [{"button", "name", "inputs": [{"id", "name", "label", "rule"}],
// "results": [{"id", "name", "label", "format"}]}]}.
void WriteFormDescriptionJson(const FormSpec& form, std::ostream& out);

// A text in double quotes with JSON escapes, so that "" shows an empty label.
std::string Quoted(std::string_view text);

}  // namespace vertora
