// What `vertora-calc --list` and `--describe` print, and the labels that
// name fields in every human-readable output.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "forms/calculator_form.h"
#include "forms/dialog_template.h"

namespace vertora {

// FieldLabel on the form's own template; "" when the build lacks the template.
std::string FieldLabel(const FormSpec& form, int controlId);

std::string_view RuleName(InputRule rule);         // "signed real", ...
std::string_view FormatName(ResultFormat format);  // "%0.2lf", ...

// The control id that `key` spells in decimal ("1017"); nothing for a name.
std::optional<int> IdOf(std::string_view key);
// The input that `key` names, by control id ("1017") or by name
// ("net_profit"); nullptr when it names none.
const Input* InputByKey(const FormSpec& form, std::string_view key);
// The section whose button `key` names, by id or by name; nullptr when none.
const Section* SectionByKey(const FormSpec& form, std::string_view key);
// The result field that `key` names, by id or by name; nullptr when none.
const Result* ResultByKey(const FormSpec& form, std::string_view key);
// "net_profit, total_assets" and "ok": for messages about a key that names nothing.
std::string InputNames(const FormSpec& form);
std::string ButtonNames(const FormSpec& form);
std::string ResultNames(const FormSpec& form);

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
