/*
 * Retraces a worksheet section's last press for its explainer, and supplies the text pieces its
 * explanations are built from. RetracedPress reads the section's inputs again from the window,
 * using the full values memory keeps behind figures the window wrote. It then either records why
 * the press computed nothing, or reruns the computation into a quiet host to collect the messages
 * it showed. Its lookups by name give inputs, labels and shown results, which ExplainedLine
 * strings into one line. The formatting helpers use U+2212 for a minus sign so their figures match
 * the window's text.
 */
#include "finance/worksheet_explain.h"

#include <cmath>
#include <stdexcept>

#include "forms/explain.h"
#include "forms/formula_text.h"
#include "forms/memory_host.h"
#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {

// The reading, why_ and messages_ are all settled here and never change afterwards. The object
// holds references to the form, section and host, so those must outlive it.
RetracedPress::RetracedPress(const FormSpec& form, const Section& section, const DialogHost& host,
                             const FieldMemory& memory)
    : form_(form),
      section_(section),
      host_(host),
      reading_(ReadSection(section, host, &form, &memory)) {
  // A refusal wins over everything else. With three refused texts, why_ is the first one's message
  // followed by " (and 2 more refused)". The guard is then not looked at and nothing is rerun.
  if (!reading_.refused.empty()) {
    why_ = Utf16ToUtf8(reading_.refused.front());
    if (reading_.refused.size() > 1) {
      why_ += " (and " + std::to_string(reading_.refused.size() - 1) + " more refused)";
    }
    return;
  }
  // All inputs read, but a guard held: why_ is the guard's message, or a fixed phrase when it has
  // none, and again nothing is rerun.
  if (reading_.guard != nullptr) {
    why_ = reading_.guard->message.empty() ? "a guard of the worksheet holds"
                                           : Utf16ToUtf8(reading_.guard->message);
    return;
  }
  // A section without a computation leaves both why_ and messages_ empty.
  if (section.compute == nullptr) return;
  // The computation again, on its own, for the messages it showed.
  SectionOutput output(section, form.templateId);
  section.compute({reading_.values(), reading_.texts}, output);
  MemoryHost quiet;
  output.deliver(quiet);
  for (const ShownMessage& message : quiet.messages()) {
    messages_.push_back((message.caption == kNoteCaption ? "NOTE: " : "") +
                        Utf16ToUtf8(message.text));
  }
}

// Input names come from the explainers' own code, so an unknown name is a programming error and
// throws.
std::size_t RetracedPress::inputIndex(std::string_view name) const {
  for (std::size_t i = 0; i < section_.inputs.size(); ++i) {
    if (section_.inputs[i].name == name) return i;
  }
  throw std::logic_error("no input " + std::string(name) + " in " + std::string(form_.className));
}

const Result& RetracedPress::result(std::string_view name) const {
  for (const Result& each : section_.results) {
    if (each.name == name) return each;
  }
  throw std::logic_error("no result " + std::string(name) + " in " + std::string(form_.className));
}

std::string RetracedPress::shown(std::string_view name) const {
  return WithTrueMinus(Utf16ToUtf8(host_.itemText(result(name).id)));
}

bool RetracedPress::showsFigure(std::string_view name) const {
  const std::u16string text = host_.itemText(result(name).id);
  return !text.empty() && text != kNaNText;
}

std::string RetracedPress::label(std::string_view name) const {
  const Result& shownResult = result(name);
  return Utf16ToUtf8(FieldLabelOf(form_.templateId, shownResult.name, shownResult.id));
}

std::string RetracedPress::messageWith(std::string_view words) const {
  for (const std::string& message : messages_) {
    if (message.find(words) != std::string::npos) return message;
  }
  return {};
}

const FormSpec& WorksheetNamed(std::span<const FormSpec> family, std::string_view className) {
  for (const FormSpec& form : family) {
    if (form.className == className) return form;
  }
  throw std::logic_error("no worksheet " + std::string(className));
}

std::string ExplainedLine(const RetracedPress& press, std::string_view result,
                          std::string_view formula, std::string_view numbers,
                          std::string_view whyNot) {
  std::string line = press.label(result) + " = " + std::string(formula);
  if (!numbers.empty()) line += " = " + std::string(numbers);
  line += " = " + press.shown(result);
  // The reason is appended only when the field shows no figure and a reason was passed. A shown
  // figure never carries it.
  if (!press.showsFigure(result) && !whyNot.empty()) line += ": " + std::string(whyNot);
  return line + "\n";
}

std::string SumText(std::span<const SumTerm> terms) {
  // Only lists longer than kTermsShownInFull are cut. Eight terms print all eight; ten terms print
  // six and then "+ … (4 more)".
  const std::size_t shown = terms.size() <= kTermsShownInFull ? terms.size() : kTermsShownOfMore;
  std::string sum;
  for (std::size_t t = 0; t < shown; ++t) {
    const double amount = terms[t].amount;
    // A NaN may carry a set sign bit, so it is excluded here; a NaN term is always joined with a
    // plus.
    const bool negative = std::signbit(amount) && !std::isnan(amount);
    // The first term keeps its own sign. Each later term turns its sign into the operator and
    // prints its magnitude, so −132 reads " − 132", never " + −132".
    if (t == 0) {
      sum += ShownNumber(amount);
    } else {
      sum += negative ? " \u2212 " : " + ";
      sum += ShownNumber(std::fabs(amount));
    }
    sum += terms[t].rest;
  }
  if (shown < terms.size()) {
    sum += " + \u2026 (" + std::to_string(terms.size() - shown) + " more)";
  }
  return sum;
}

ShownField ReadShownField(const DialogHost& host, const FieldMemory& memory, int controlId) {
  const std::u16string text = host.itemText(controlId);
  // When memory holds the full value behind this exact text, that value is used, not the rounded
  // figure the window shows.
  ShownField field{WithTrueMinus(Utf16ToUtf8(text)), memory.valueBehind(controlId, text)};
  // The text is parsed only when memory had nothing and it reads as a signed real; anything else
  // leaves value empty.
  if (!field.value && IsSignedRealText(text)) field.value = ParseNumber(text);
  return field;
}

std::string Balanced(double computed, ResultFormat format, const ShownField& shown) {
  const auto figure = [format](double value) {
    return WithTrueMinus(Utf16ToUtf8(FormatResultWithoutNegativeZero(format, value)));
  };
  const std::string worked = " = " + figure(computed);
  // Both sides go through the same formatting, so they balance when they agree at the shown
  // precision, not bit for bit.
  if (shown.value && figure(*shown.value) == figure(computed)) {
    return worked + ", as the window shows: " + shown.text + "\n";
  }
  // An empty field has no value, so it cannot match and lands here. Text that is not a number
  // falls through to the mismatch message.
  if (shown.text.empty()) return worked + "; the field is empty\n";
  return worked + "; the window shows " + shown.text +
         ": the figures shown do not balance; solve one of them\n";
}

std::string Operand(double value) {
  const std::string shown = ShownNumber(value);
  // A NaN is never bracketed, whatever its sign bit.
  return std::signbit(value) && !std::isnan(value) ? "(" + shown + ")" : shown;
}

std::string ShownMoney(double value) {
  return WithTrueMinus(
      Utf16ToUtf8(FormatResultWithoutNegativeZero(ResultFormat::TwoDecimals, value)));
}

}  // namespace vertora
