// What the worksheets' explainers share: the press retraced from the window
// (what it read, why it computed nothing, the messages it showed), the
// figures as the window shows them, and sums written out term by term.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/dialog_host.h"

namespace vertora {

// A section's press as it stands in the window after it: the inputs read as
// the press read them (the full value behind a figure the window wrote).
class RetracedPress {
 public:
  RetracedPress(const FormSpec& form, const Section& section, const DialogHost& host,
                const FieldMemory& memory);

  // Why the press computed nothing: the message of the first text it
  // refused (and how many more), or the guard's; empty when it computed.
  const std::string& why() const { return why_; }
  // Inputs and results by their names in the form.
  double number(std::string_view input) const { return reading_.numbers[inputIndex(input)]; }
  const std::u16string& text(std::string_view input) const {
    return reading_.texts[inputIndex(input)];
  }
  // Every input as the section's computation takes it.
  SectionInput input() const { return {reading_.values(), reading_.texts}; }
  // The result's figure as its field shows it, with U+2212 for a minus sign.
  std::string shown(std::string_view result) const;
  // Whether the field shows a figure (not "NaN", not empty).
  bool showsFigure(std::string_view result) const;
  // What the user calls the result: its label in the window.
  std::string label(std::string_view result) const;
  // The messages the computation shows, in order ("NOTE: " before a note).
  const std::vector<std::string>& messages() const { return messages_; }
  // The first message that holds `words`, or "" (for a NaN's reason).
  std::string messageWith(std::string_view words) const;

 private:
  std::size_t inputIndex(std::string_view name) const;
  const Result& result(std::string_view name) const;

  const FormSpec& form_;
  const Section& section_;
  const DialogHost& host_;
  SectionReading reading_;
  std::string why_;
  std::vector<std::string> messages_;
};

// The worksheet of that class among a family's forms.
const FormSpec& WorksheetNamed(std::span<const FormSpec> family, std::string_view className);

// "label = formula = numbers = shown", ended by a line feed (no numbers:
// "label = formula = shown"); a figure the window does not show says
// `whyNot` after it.
std::string ExplainedLine(const RetracedPress& press, std::string_view result,
                          std::string_view formula, std::string_view numbers,
                          std::string_view whyNot = {});

// One term of a written-out sum: its signed amount and what follows it
// (" / 1.1^2").
struct SumTerm {
  double amount;
  std::string rest;
};
// The terms as a sum, "−100 + 230 / 1.1^1 − 132 / 1.1^2"; a long list shows
// its first terms and "+ … (N more)".
inline constexpr std::size_t kTermsShownInFull = 8;
inline constexpr std::size_t kTermsShownOfMore = 6;
std::string SumText(std::span<const SumTerm> terms);

// A figure after an operator: a negative one in brackets.
std::string Operand(double value);

// A field of a worksheet whose keys solve any of its fields: its text, and
// the number it stands for (the full value behind a figure the window
// wrote); nothing when it shows no number.
struct ShownField {
  std::string text;  // with U+2212 for a minus sign
  std::optional<double> value;
};
ShownField ReadShownField(const DialogHost& host, const FieldMemory& memory, int controlId);

// An equation's side worked out, `computed`, against the field that holds it:
// "= 40.0000, as the window shows" or what the window shows instead.
std::string Balanced(double computed, ResultFormat format, const ShownField& shown);

// The double as the results show it: rounded half up at two decimals, never "−0.00".
std::string ShownMoney(double value);

}  // namespace vertora
