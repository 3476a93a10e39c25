#include "forms/calculator_form.h"

#include <algorithm>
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

CalculatorForm::CalculatorForm(const FormSpec& form) : Dialog(form.templateId), form_(form) {
  for (const auto& section : form.sections) {
    bindCommand(section.button, [&section](DialogHost& host) { RunSection(section, host); });
  }
}

std::vector<size_t> TabOrder(const DialogTemplate& layout, const FormSpec* form) {
  const auto& controls = layout.controls;
  const auto byPosition = [&controls](size_t a, size_t b) {
    const DialogRect& ra = controls[a].rect;
    const DialogRect& rb = controls[b].rect;
    return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
  };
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
    std::ranges::stable_sort(found, byPosition);
    order.insert(order.end(), found.begin(), found.end());
  };

  for (const Section& section : form != nullptr ? form->sections : std::vector<Section>{}) {
    std::vector<int> inputs;
    for (const Input& input : section.inputs) inputs.push_back(input.id);
    std::vector<int> results;
    for (const Result& result : section.results) results.push_back(result.id);
    place(inputs);
    place({section.button});
    place(results);
  }
  std::vector<int> others;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!placed[i]) others.push_back(controls[i].id);
  }
  place(others);
  return order;
}

}  // namespace vertora
