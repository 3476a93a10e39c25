/*
 * Rebuilds one press from what the host now shows. Each input's text is read back and either
 * refused or turned into a number, and the first reason a figure is NaN is chosen. Then, for every
 * result, SectionFormulas supplies its term lines and finally its own line, ending in the window's
 * figure.
 */
#include "forms/explain.h"

#include <algorithm>
#include <array>

#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// A figure as the window shows it, with U+2212 for its minus sign.
std::string ShownFigure(std::u16string_view text) {
  return WithTrueMinus(Utf16ToUtf8(text));
}

}  // namespace

std::string WithTrueMinus(std::string figure) {
  // Only a leading '-' changes, into the three UTF-8 bytes of U+2212.
  if (figure.starts_with('-')) figure.replace(0, 1, "\u2212");
  return figure;
}

std::u16string ExplainPress(const FormSpec& form, const FormFormulas& formulas,
                            const Section& section, const DialogHost& host) {
  const SectionFormulas formulasOfSection(form, formulas, section);
  // The numbers the press read, and the message of every text it refused.
  std::array<double, 32> numbers{};
  std::string refused;  // the first message, and how many more there were
  std::size_t refusedCount = 0;
  // At most 32 inputs are read; any further input is neither read nor checked, and it feeds no
  // value.
  for (std::size_t i = 0; i < section.inputs.size() && i < numbers.size(); ++i) {
    const Input& input = section.inputs[i];
    const std::u16string text = host.itemText(input.id);
    if (Rejects(input, text)) {
      if (refusedCount++ == 0) refused = Utf16ToUtf8(input.message);
    } else {
      // An empty text with a whenEmpty default takes that default instead of being parsed.
      numbers[i] = text.empty() && input.whenEmpty ? *input.whenEmpty : ParseNumber(text);
    }
  }
  if (refusedCount > 1) {
    refused += " (and " + std::to_string(refusedCount - 1) + " more refused)";
  }
  const Values values(numbers.data(), std::min(section.inputs.size(), numbers.size()));
  std::string why = refused;
  // Guards are tried only when no input was refused, in section order, and the first that holds
  // gives the reason.
  for (std::size_t g = 0; why.empty() && g < section.guards.size(); ++g) {
    if (section.guards[g].holds(values)) why = formulasOfSection.shownGuard(g);
  }

  std::string lines;
  // A section without figures (it opens a report) says only why it did not.
  if (section.results.empty() && !why.empty()) lines += "No figures: " + why + "\n";
  std::vector<std::string> shownTerms;
  for (std::size_t r = 0; r < section.results.size(); ++r) {
    const FormulaLine& line = formulasOfSection.resultLine(r);
    const Formula& formula = formulasOfSection.resultFormula(r);
    // With a reason, no term lines are written, and every result shows its formula by name, then
    // NaN.
    if (!why.empty()) {
      lines +=
          line.title + " = " + formulasOfSection.shownByName(formula) + " = NaN: " + why + "\n";
      continue;
    }
    for (const std::string& term : formulasOfSection.termsOf(r, values)) {
      // A term shared by several results is written once, under the first result that uses it.
      if (std::ranges::find(shownTerms, term) != shownTerms.end()) continue;
      shownTerms.push_back(term);
      const Formula& termFormula = formulasOfSection.termFormula(term);
      lines += formulasOfSection.termLine(term).title + " = " +
               formulasOfSection.shownByName(termFormula) + " = " +
               formulasOfSection.shownWithNumbers(termFormula, values) + " = " +
               ShownNumber(formulasOfSection.term(term, values)) + "\n";
    }
    // The last figure is the host's text for the result, not a value computed here.
    lines += line.title + " = " + formulasOfSection.shownByName(formula) + " = " +
             formulasOfSection.shownWithNumbers(formula, values) + " = " +
             ShownFigure(host.itemText(section.results[r].id)) + "\n";
  }
  return U16(lines);
}

}  // namespace vertora
