#include "forms/calculator_form.h"

#include <array>

namespace vertora {

bool Accepts(InputRule rule, std::u16string_view text) {
  switch (rule) {
    case InputRule::Natural:
      return IsNaturalText(text);
    case InputRule::UnsignedReal:
      return IsUnsignedRealText(text);
    case InputRule::SignedReal:
      return IsSignedRealText(text);
  }
  return false;
}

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

std::vector<int> FormSpec::resultIds() const {
  std::vector<int> ids;
  for (const auto& s : sections) {
    for (const auto& r : s.results) ids.push_back(r.id);
  }
  return ids;
}

void RunSection(const Section& section, DialogHost& host) {
  // The largest section reads 24 fields (twelve months of units and expenses).
  std::array<double, 32> numbers{};
  const Values values(numbers.data(), section.inputs.size());
  bool inputError = false;

  std::u16string scratch;
  for (size_t i = 0; i < section.inputs.size(); ++i) {
    const Input& input = section.inputs[i];
    const std::u16string_view text = host.readItemText(input.id, scratch);
    if (Accepts(input.rule, text)) {
      numbers[i] = ParseNumber(text);
    } else {
      host.messageBox(input.message, input.caption);
      inputError = true;
    }
  }

  const auto showNaN = [&] {
    for (const auto& result : section.results) host.setItemText(result.id, kNaNText);
  };
  if (inputError) return showNaN();
  for (const auto& guard : section.guards) {
    if (guard.holds(values)) {
      if (!guard.message.empty()) host.messageBox(guard.message, kErrorCaption);
      return showNaN();
    }
  }
  if (section.action != nullptr) section.action(host, values);
  for (const auto& result : section.results) {
    host.setItemText(result.id, FormatResult(result.format, result.formula(values)));
  }
}

CalculatorForm::CalculatorForm(const FormSpec& form) : Dialog(form.templateId) {
  for (const auto& section : form.sections) {
    bindCommand(section.button, [&section](DialogHost& host) { RunSection(section, host); });
  }
}

}  // namespace vertora
