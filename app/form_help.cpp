/*
 * Finds a form's manual words and, within them, the words for one input or result. AllHelp
 * collects every family's entries once, on first use. HelpOf looks up a form's entry, and
 * InputHelpOf and ResultHelpOf search inside that entry. InputWants joins these with the form's
 * distinct inputs to pair control ids with their "wants" text.
 */
#include "app/form_help.h"

#include <vector>

#include "economics/economics_forms.h"
#include "finance/financial_forms.h"
#include "forms/field_keys.h"
#include "investment/investment_forms.h"
#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

// Whether `name` matches `pattern`, whose one '*' stands for any text.
bool NameMatches(std::string_view pattern, std::string_view name) {
  // Only the first '*' acts as a wildcard, so any later '*' is compared as a plain character in
  // the tail.
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  const std::string_view head = pattern.substr(0, star);
  const std::string_view tail = pattern.substr(star + 1);
  // The name must be longer than head plus tail, so the star matches at least one character. For
  // "month_*_units", "month_3_units" has 13 characters, more than 6+6, and matches. "month__units"
  // has exactly 12 and does not.
  return name.size() > head.size() + tail.size() && name.starts_with(head) && name.ends_with(tail);
}

}  // namespace

// Built once, on the first call, from the four families in the order shown. HelpOf and InputWants
// depend on this list.
std::span<const FormHelp* const> AllHelp() {
  static const std::vector<const FormHelp*> all = [] {
    std::vector<const FormHelp*> help;
    for (const auto family : {RatioHelp, EconomicsHelp, InvestmentHelp, WorksheetHelp}) {
      for (const FormHelp& form : family()) help.push_back(&form);
    }
    return help;
  }();
  return all;
}

const FormHelp* HelpOf(const FormSpec& form) {
  for (const FormHelp* help : AllHelp()) {
    if (help->className == form.className) return help;
  }
  return nullptr;
}

// Entries are tried in order and the first match returns. An exact entry placed after a '*' entry
// that also covers the name is therefore never reached.
const InputHelp* InputHelpOf(const FormHelp& help, std::string_view inputName) {
  for (const InputHelp& input : help.inputs) {
    if (NameMatches(input.name, inputName)) return &input;
  }
  return nullptr;
}

// Returns an empty vector when the form has no words. An input is also skipped when its entry is
// missing or its wants text is empty.
std::vector<FieldWants> InputWants(const FormSpec& form) {
  std::vector<FieldWants> wanted;
  const FormHelp* help = HelpOf(form);
  if (help == nullptr) return wanted;
  for (const Input* input : DistinctInputs(form)) {
    const InputHelp* words = InputHelpOf(*help, input->name);
    if (words != nullptr && !words->wants.empty()) wanted.push_back({input->id, words->wants});
  }
  return wanted;
}

// Unlike inputs, result names are compared exactly, with no '*' pattern.
const ResultHelp* ResultHelpOf(const FormHelp& help, std::string_view resultName) {
  for (const ResultHelp& result : help.results) {
    if (result.name == resultName) return &result;
  }
  return nullptr;
}

}  // namespace vertora
