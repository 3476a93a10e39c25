/*
 * Handles a press of a form's section button: it reads each input's text, checks it against the
 * input's rule, and then computes and writes the section's results. RunSection drives a press.
 * Each input goes through Read, plus extra checks for a worksheet. A FieldMemory may swap a
 * field's text for the full value written there earlier. Guards can stop the press, and results go
 * either straight to the host or through SectionOutput, which formats them, gathers messages and
 * delivers everything at the end. ReadSection repeats the reading without showing anything,
 * CalculatorForm binds each section button to RunSection, and TabOrder orders a window's focusable
 * controls by section and position.
 */
#include "forms/calculator_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "forms/dialog_template.h"
#include "forms/utf.h"

namespace vertora {

// Only the three number rules get a verdict here; Choice and Text return false, so Read handles
// those rules before it ever calls this.
bool Accepts(InputRule rule, std::u16string_view text) {
  switch (rule) {
    case InputRule::Natural:
      return IsNaturalText(text);
    case InputRule::UnsignedReal:
      return IsUnsignedRealText(text);
    case InputRule::SignedReal:
      return IsSignedRealText(text);
    case InputRule::Choice:
    case InputRule::Text:
      break;  // the input's own keywords or rule decide
  }
  return false;
}

namespace {

// The number an input stands for, or the message that rejects its text.
struct Reading {
  // A rejected reading keeps this 0; `problem` being set is what marks the rejection.
  double value = 0;
  std::optional<std::u16string> problem;
};

}  // namespace

// A template that isn't found, or a control with no label in it, falls back to the form table's
// name.
std::u16string FieldLabelOf(int templateId, std::string_view name, int controlId) {
  const DialogTemplate* layout = FindDialogTemplate(templateId);
  std::string label = layout != nullptr ? FieldLabel(*layout, controlId) : std::string();
  if (label.empty()) label = name;
  return U16(label);
}

namespace {

// `value` (at least 1e15) to `digits` significant digits as a whole number: 1e27 is
// "1000000000000000000000000000".
std::u16string WholeToSignificantDigits(double value, int digits) {
  char buffer[64];
  // Scientific notation with digits-1 decimals gives exactly `digits` significant digits, e.g.
  // "1.23456789012346e+15" for 15.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific, digits - 1)
                       .ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  std::u16string whole;
  // Dropping the point leaves the sign, if any, and the mantissa digits.
  for (char c : text.substr(0, e)) {
    if (c != '.') whole.push_back(static_cast<char16_t>(c));
  }
  const std::size_t sign = whole.front() == u'-' ? 1 : 0;
  // Pads with zeros to exponent+1 digits: "123456789012346" with exponent 15 becomes
  // "1234567890123460".
  whole.resize(sign + static_cast<std::size_t>(exponent) + 1, u'0');
  return whole;
}

// `whenEmpty` is tested before any rule, so an empty text with a default never reaches the rule.
// For Choice, an empty text is index 0, any other text is the index of its exact keyword match,
// and no match gives the input's message. A Text input's `textRule` is dereferenced, so it must be
// set.
Reading Read(const Input& input, std::u16string_view text) {
  if (text.empty() && input.whenEmpty) return {*input.whenEmpty, std::nullopt};
  switch (input.rule) {
    case InputRule::Choice: {
      if (text.empty()) return {0, std::nullopt};
      for (std::size_t i = 0; i < input.choices.size(); ++i) {
        if (input.choices[i] == text) return {static_cast<double>(i), std::nullopt};
      }
      return {0, input.message};
    }
    case InputRule::Text: {
      if (auto problem = input.textRule->problem(text)) {
        return {0, problem->empty() ? input.message : std::move(*problem)};
      }
      const double value = input.textRule->value != nullptr
                               ? input.textRule->value(text)
                               : std::numeric_limits<double>::quiet_NaN();
      return {value, std::nullopt};
    }
    default: {
      // The common text in one pass; anything else through the rule, then the full parse.
      double value = 0;
      // A Natural text holding '.' or '-' skips the fast path and falls through to Accepts, so the
      // full rule decides it. Only SignedReal passes true to ReadPlainNumber.
      const bool plain = input.rule == InputRule::Natural
                             ? text.find_first_of(u".-") == std::u16string_view::npos &&
                                   ReadPlainNumber(text, false, value)
                             : ReadPlainNumber(text, input.rule == InputRule::SignedReal, value);
      if (plain) return {value, std::nullopt};
      // A text the fast path refuses may still be valid; it is then validated and fully parsed.
      if (Accepts(input.rule, text)) return {ParseNumber(text), std::nullopt};
      return {0, input.message};
    }
  }
}

// Only these four ASCII blanks count; other whitespace is left to the rule.
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A worksheet says what is wrong where the rule's message would not: a
// number too large for a double, or blanks around a text that is right.
void CheckWorksheetReading(const FormSpec& worksheet, const Input& input, std::u16string_view text,
                           Reading& reading) {
  // The label is built only when a message needs it, since finding it reads the template.
  const auto label = [&] { return FieldLabelOf(worksheet.templateId, input.name, input.id); };
  if (!reading.problem) {
    // An accepted text whose value overflowed to infinity is refused here.
    if (std::isinf(reading.value)) reading.problem = label() + u" is too large !!!";
    return;
  }
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  // No message is added when nothing was trimmed or when the text is all blanks.
  if ((first == 0 && end == text.size()) || first == end) return;
  // The blank message replaces the rule's only if the trimmed text would pass. For " 12" it says
  // "starts with"; when both ends have blanks, "starts" wins because `first` > 0.
  if (Read(input, text.substr(first, end - first)).problem) return;
  reading.problem = label() + (first > 0 ? u" starts with a space: remove it !!!"
                                         : u" ends with a space: remove it !!!");
}

}  // namespace

// Keeps one entry per control: writing again replaces the text and value.
void FieldMemory::remember(int controlId, std::u16string_view text, double value) {
  for (Entry& entry : entries_) {
    if (entry.controlId == controlId) {
      entry.text.assign(text);
      entry.value = value;
      return;
    }
  }
  entries_.push_back({controlId, std::u16string(text), value});
}

void FieldMemory::forget(int controlId) {
  // Removes every entry for the control.
  std::erase_if(entries_, [controlId](const Entry& entry) { return entry.controlId == controlId; });
}

// The text must match exactly, so any edit to the field makes it stand for its own text.
std::optional<double> FieldMemory::valueBehind(int controlId, std::u16string_view text) const {
  for (const Entry& entry : entries_) {
    if (entry.controlId == controlId && entry.text == text) return entry.value;
  }
  return std::nullopt;
}

void SectionOutput::set(std::size_t result, double value) {
  // at() throws for a bad index before anything is written.
  const ResultFormat format = section_.results.at(result).format;
  // Worksheets say "NaN" for a figure that does not exist, never the
  // runtime's renderings of infinities that the older forms show.
  if (std::isinf(value)) return tooLarge(result);
  if (std::isnan(value)) return setText(result, kNaNText);
  // llround rounds half away from zero: 12.5 shows "13". A Text figure at or above 1e15 takes the
  // last branch.
  if (format == ResultFormat::Text && std::abs(value) < kShownToTheLastDecimal) {
    // A whole number such as a count of days, without a point.
    const std::string digits = std::to_string(std::llround(value));
    setText(result, std::u16string(digits.begin(), digits.end()));
  } else if (format != ResultFormat::Text && std::abs(value) >= kShownToTheLastDecimal) {
    // Past the digits a double holds its decimals would be invented.
    const Result& shown = section_.results[result];
    const int decimals = DecimalsOf(format);
    message(FieldLabelOf(templateId_, shown.name, shown.id) + u" is too large to show to " +
                (decimals == 2 ? std::u16string(u"the cent")
                               : U16(std::to_string(decimals)) + u" decimals") +
                u": it is rounded to " + U16(std::to_string(kDigitsOfADouble)) +
                u" significant digits.",
            kNoteCaption);
    // 1234567890123456.78 shows "1234567890123460" here, after the note.
    setText(result, WholeToSignificantDigits(value, kDigitsOfADouble));
  } else {
    setText(result, FormatResultWithoutNegativeZero(format, value));
  }
  // Stored after setText, which clears the value. The inf and NaN paths return earlier, so they
  // keep no value and are never remembered.
  values_[result] = value;
}

void SectionOutput::setRounded(std::size_t result, std::string_view roundedText, double value,
                               bool everyDigitHeld) {
  // Non-finite values, and large values from inexact arithmetic, follow set's rules. Otherwise the
  // given text is shown as it is and `value` stays behind it.
  if (!std::isfinite(value) || (!everyDigitHeld && std::abs(value) >= kShownToTheLastDecimal)) {
    return set(result, value);
  }
  setText(result, std::u16string(roundedText.begin(), roundedText.end()));
  values_[result] = value;
}

// The message gets an empty caption, which deliver turns into a note if other figures are shown
// and an error if none are. setText leaves no value for this result.
void SectionOutput::tooLarge(std::size_t result, std::u16string_view why) {
  const Result& shown = section_.results.at(result);
  setText(result, kNaNText);
  std::u16string text = FieldLabelOf(templateId_, shown.name, shown.id) + u" is too large to show";
  text += why.empty() ? u"." : u": " + std::u16string(why);
  messages_.emplace_back(std::move(text), std::u16string());
}

void SectionOutput::setText(std::size_t result, std::u16string text) {
  // Both vectors are sized on first write. Clearing the value means a text alone is never
  // remembered; set and setRounded store theirs afterwards.
  if (result >= section_.results.size()) throw std::out_of_range("no such result");
  texts_.resize(section_.results.size());
  values_.resize(section_.results.size());
  texts_[result] = std::move(text);
  values_[result].reset();
}

void SectionOutput::message(std::u16string text, std::u16string_view caption) {
  messages_.emplace_back(std::move(text), std::u16string(caption));
}

void SectionOutput::deliver(DialogHost& host, FieldMemory* memory) {
  // Resizing here makes every result that was never written show "NaN".
  texts_.resize(section_.results.size());
  values_.resize(section_.results.size());
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    const int id = section_.results[i].id;
    const std::u16string_view text = texts_[i] ? std::u16string_view(*texts_[i]) : kNaNText;
    host.setItemText(id, text);
    if (memory == nullptr) continue;
    // A field with no value behind its new text is forgotten, so an older value can't attach to
    // it.
    if (values_[i]) {
      memory->remember(id, text, *values_[i]);
    } else {
      memory->forget(id);
    }
  }
  // A figure too large to show is a note beside figures that are shown, else the error.
  const bool showsFigures =
      std::ranges::any_of(values_, [](const auto& v) { return v.has_value(); });
  // An explicit caption is kept; an empty one is decided by whether any figure was written.
  for (const auto& [text, caption] : messages_) {
    const std::u16string_view decided =
        !caption.empty() ? std::u16string_view(caption)
                         : (showsFigures ? kNoteCaption : std::u16string_view(kErrorCaption));
    host.messageBox(text, decided);
  }
  // The schedule opens only after every field and message is shown.
  if (schedule_) host.showSchedule(*schedule_, view_);
}

// Lookups here are linear and return the first match, sections in order.
const Section* FormSpec::section(int button) const {
  for (const auto& s : sections) {
    if (s.button == button) return &s;
  }
  return nullptr;
}

const Input* FormSpec::input(int controlId) const {
  for (const auto& s : sections) {
    for (const auto& in : s.inputs) {
      if (in.id == controlId) return &in;
    }
  }
  return nullptr;
}

const Input* FormSpec::inputNamed(std::string_view name) const {
  for (const auto& s : sections) {
    for (const auto& in : s.inputs) {
      if (in.name == name) return &in;
    }
  }
  return nullptr;
}

const Result* FormSpec::resultNamed(std::string_view name) const {
  for (const auto& s : sections) {
    for (const auto& r : s.results) {
      if (r.name == name) return &r;
    }
  }
  return nullptr;
}

const Section* FormSpec::sectionNamed(std::string_view name) const {
  for (const auto& s : sections) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Inputs are searched first, then results, then section buttons, so a field that is both an input
// and a result reports its input name.
std::string_view FormSpec::nameOf(int controlId) const {
  if (const Input* in = input(controlId)) return in->name;
  for (const auto& s : sections) {
    for (const auto& r : s.results) {
      if (r.id == controlId) return r.name;
    }
  }
  if (const Section* s = section(controlId)) return s->name;
  return {};
}

// True once any section computes, or any result field is also an input somewhere in the form.
bool FormSpec::isWorksheet() const {
  for (const auto& s : sections) {
    if (s.compute != nullptr) return true;
    for (const auto& r : s.results) {
      if (input(r.id) != nullptr) return true;
    }
  }
  return false;
}

std::vector<int> FormSpec::resultIds() const {
  std::vector<int> ids;
  for (const auto& s : sections) {
    for (const auto& r : s.results) ids.push_back(r.id);
  }
  return ids;
}

namespace {

// Only these rules take a remembered full value; Choice and Text texts always stand for
// themselves.
bool IsNumberRule(InputRule rule) {
  return rule == InputRule::Natural || rule == InputRule::UnsignedReal ||
         rule == InputRule::SignedReal;
}

// Worksheet checks run only when a worksheet is given; plain forms keep Read's verdict.
Reading ReadForPress(const Input& input, std::u16string_view text, const FormSpec* worksheet) {
  Reading reading = Read(input, text);
  if (worksheet != nullptr) CheckWorksheetReading(*worksheet, input, text, reading);
  return reading;
}

}  // namespace

// Unlike RunSection, a refused input still adds an entry (value 0), so numbers and texts stay
// aligned with the inputs by index. The memory is only read here, never updated.
SectionReading ReadSection(const Section& section, const DialogHost& host,
                           const FormSpec* worksheet, const FieldMemory* memory) {
  SectionReading read;
  for (const Input& input : section.inputs) {
    std::u16string text = host.itemText(input.id);
    Reading reading = ReadForPress(input, text, worksheet);
    if (reading.problem) read.refused.push_back(std::move(*reading.problem));
    double value = reading.value;
    if (memory != nullptr && IsNumberRule(input.rule) && !reading.problem) {
      value = memory->valueBehind(input.id, text).value_or(value);
    }
    read.numbers.push_back(value);
    read.texts.push_back(std::move(text));
  }
  for (const Guard& guard : section.guards) {
    // Guards are tested only when no text was refused, and only the first one that holds is
    // recorded.
    if (!read.refused.empty()) break;
    if (guard.holds(read.values())) {
      read.guard = &guard;
      break;
    }
  }
  return read;
}

// Tests the rule alone, without the worksheet checks.
bool Rejects(const Input& input, std::u16string_view text) {
  return Read(input, text).problem.has_value();
}

void RunSection(const Section& section, DialogHost& host, const FormSpec* worksheet,
                FieldMemory* memory, ResultsWanted wanted) {
  // The largest section reads 24 fields (twelve months of units and expenses).
  std::array<double, 32> numbers{};
  // The span covers the first inputs.size() entries of the 32, so a section may have at most 32
  // inputs. A refused input's number stays 0.
  const Values values(numbers.data(), section.inputs.size());
  // Only computing sections read texts; the others allocate nothing.
  std::vector<std::u16string> texts(section.compute != nullptr ? section.inputs.size() : 0);
  bool inputError = false;

  std::u16string scratch;
  for (size_t i = 0; i < section.inputs.size(); ++i) {
    const Input& input = section.inputs[i];
    const std::u16string_view text = host.readItemText(input.id, scratch);
    if (!texts.empty()) texts[i].assign(text);
    Reading reading = ReadForPress(input, text, worksheet);
    // Each refused text shows its own box with the input's caption, and reading continues so every
    // bad input is reported.
    if (reading.problem) {
      host.messageBox(*reading.problem, input.caption);
      inputError = true;
      continue;
    }
    numbers[i] = reading.value;
    // A text that still matches what was written reads as the full value; any other text drops the
    // entry for good.
    if (memory != nullptr && IsNumberRule(input.rule)) {
      if (const auto full = memory->valueBehind(input.id, text)) {
        numbers[i] = *full;
      } else {
        memory->forget(input.id);  // typed over: the text stands for itself
      }
    }
  }

  const auto showNaN = [&] {
    for (const auto& result : section.results) {
      host.setItemText(result.id, kNaNText);
      if (memory != nullptr) memory->forget(result.id);
    }
  };
  if (inputError) {
    // A plain form's refused press shows "NaN" in every result.
    if (worksheet == nullptr) return showNaN();
    // A refused press computed nothing, so it overwrites nothing the user
    // typed: a field that is also an input keeps its text (and the full value
    // behind it). The section's own figures say there is none.
    for (const auto& result : section.results) {
      // Result fields that are also inputs keep the user's text; the others show `none`.
      if (worksheet->input(result.id) != nullptr) continue;
      host.setItemText(result.id, result.none);
      if (memory != nullptr) memory->forget(result.id);
    }
    return;
  }
  // The first guard that holds shows its message, if it has one, and stops the press; later guards
  // are not tested.
  for (const auto& guard : section.guards) {
    if (guard.holds(values)) {
      if (!guard.message.empty()) host.messageBox(guard.message, kErrorCaption);
      return showNaN();
    }
  }
  // An action runs only on inputs that passed every check and guard, before any compute.
  if (section.action != nullptr) section.action(host, values);
  if (section.compute != nullptr) {
    // Only a computing section receives `wanted`; the other paths write every result.
    SectionOutput output(section, worksheet != nullptr ? worksheet->templateId : 0, wanted);
    section.compute({values, texts}, output);
    return output.deliver(host, memory);
  }
  // A worksheet without compute still formats each formula through SectionOutput, for its
  // too-large rules and the memory.
  if (worksheet != nullptr) {
    SectionOutput output(section, worksheet->templateId);
    for (std::size_t i = 0; i < section.results.size(); ++i) {
      output.set(i, section.results[i].formula(values));
    }
    return output.deliver(host, memory);
  }
  // Runs in batches press a section millions of times: one text for every result, reused.
  thread_local std::u16string text;
  for (const auto& result : section.results) {
    // Every result is formatted into the same buffer and passed to the host before the next one
    // overwrites it.
    AssignResult(text, result.format, result.formula(values));
    host.setItemText(result.id, text);
  }
}

// Each bound lambda keeps pointers to form_ and memory_ and a reference to the section, so the
// form must outlive the window.
CalculatorForm::CalculatorForm(const FormSpec& form) : Dialog(form.templateId), form_(form) {
  // Only in a worksheet are one section's results another's inputs, so only
  // there is anything to remember.
  const FormSpec* worksheet = form.isWorksheet() ? &form_ : nullptr;
  FieldMemory* memory = worksheet != nullptr ? &memory_ : nullptr;
  for (const auto& section : form.sections) {
    bindCommand(section.button, [worksheet, memory, &section](DialogHost& host) {
      RunSection(section, host, worksheet, memory);
    });
  }
}

// Tab order is sorted by a key tuple: the outermost framing group's position, a column, then the
// control's own position. Only a radio gets a column (its x), so the radios of a group are read
// down each column. For example, all radios at x 10 come before those at x 80, each column sorted
// by y.
std::vector<size_t> TabOrder(const DialogTemplate& layout, const FormSpec* form) {
  const auto& controls = layout.controls;
  // A group box is read as a whole, where it stands: the rectangle a
  // control is read by is that of the outermost group box around it.
  const auto readAt = [&layout](const ControlTemplate& control) {
    const ControlTemplate* block = &control;
    while (const ControlTemplate* group = FramingGroup(layout, *block)) block = group;
    const int column = control.kind == ControlKind::Radio ? control.rect.x : 0;
    return std::tuple(block->rect.y, block->rect.x, column, control.rect.y, control.rect.x);
  };
  const auto byPosition = [&](size_t a, size_t b) {
    return readAt(controls[a]) < readAt(controls[b]);
  };
  // `placed` keeps a control from being added twice across the calls to `place`.
  std::vector<size_t> order;
  std::vector<bool> placed(controls.size(), false);
  // Places the focusable controls among `ids`, top to bottom.
  const auto place = [&](const std::vector<int>& ids) {
    std::vector<size_t> found;
    for (size_t i = 0; i < controls.size(); ++i) {
      const bool focusable = controls[i].tabStop || controls[i].kind == ControlKind::Radio;
      if (focusable && !placed[i] && std::ranges::find(ids, controls[i].id) != ids.end()) {
        found.push_back(i);
        placed[i] = true;
      }
    }
    // A stable sort keeps controls with equal keys in template order.
    std::ranges::stable_sort(found, byPosition);
    order.insert(order.end(), found.begin(), found.end());
  };

  // A worksheet's sections share their fields (a solver writes into the
  // field of what it solves): it is read top to bottom like any other window.
  const bool sectionsOwnTheirFields = form != nullptr && !form->isWorksheet();
  // For a non-worksheet form, each section places its inputs, then its button, then its results,
  // before any other control.
  if (sectionsOwnTheirFields) {
    for (const Section& section : form->sections) {
      std::vector<int> inputs;
      for (const Input& input : section.inputs) inputs.push_back(input.id);
      std::vector<int> results;
      for (const Result& result : section.results) results.push_back(result.id);
      place(inputs);
      place({section.button});
      place(results);
    }
  }
  // Every control left over is sorted by position in one call; place drops the non-focusable ones.
  std::vector<int> others;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!placed[i]) others.push_back(controls[i].id);
  }
  place(others);
  return order;
}

}  // namespace vertora
