// Fields and buttons of a form named the ways users name them: by control
// id ("1017") or by name ("net_profit"), and the labels shown beside them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/calculator_form.h"

namespace vertora {

// FieldLabel on the form's own template; "" when the build lacks the template.
std::string FieldLabel(const FormSpec& form, int controlId);
// The caption of the form's window, as its FormSpec names it (its template's).
std::string_view FormCaption(const FormSpec& form);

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
// Every input of the form once, sections in order (worksheets share theirs).
std::vector<const Input*> DistinctInputs(const FormSpec& form);

}  // namespace vertora
