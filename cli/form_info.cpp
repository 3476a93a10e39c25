#include "cli/form_info.h"

#include <nlohmann/json.hpp>

#include "app/catalogue.h"

namespace vertora {
namespace {

bool OnSameRow(const DialogRect& field, const DialogRect& other) {
  const int middle = other.y + other.height / 2;
  return middle >= field.y && middle < field.y + field.height;
}

bool Encloses(const DialogRect& outer, const DialogRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

std::string_view CaptionOf(const FormSpec& form) {
  const DialogTemplate* layout = FindDialogTemplate(form.templateId);
  return layout == nullptr ? std::string_view() : std::string_view(layout->caption);
}

}  // namespace

std::string FieldLabel(const DialogTemplate& layout, int controlId) {
  const ControlTemplate* field = layout.control(controlId);
  if (field == nullptr) return {};
  const DialogRect& at = field->rect;

  const ControlTemplate* nearestLeft = nullptr;
  for (const auto& control : layout.controls) {
    const DialogRect& r = control.rect;
    if (control.kind != ControlKind::Label || control.text.empty()) continue;
    if (!OnSameRow(at, r) || r.x + r.width > at.x) continue;
    if (nearestLeft == nullptr || r.x + r.width > nearestLeft->rect.x + nearestLeft->rect.width) {
      nearestLeft = &control;
    }
  }
  if (nearestLeft != nullptr) return nearestLeft->text;

  const ControlTemplate* smallestGroup = nullptr;
  const auto area = [](const DialogRect& r) { return long{r.width} * r.height; };
  for (const auto& control : layout.controls) {
    if (control.kind != ControlKind::GroupBox || control.text.empty()) continue;
    if (!Encloses(control.rect, at)) continue;
    if (smallestGroup == nullptr || area(control.rect) < area(smallestGroup->rect)) {
      smallestGroup = &control;
    }
  }
  return smallestGroup == nullptr ? std::string() : smallestGroup->text;
}

std::string FieldLabel(const FormSpec& form, int controlId) {
  const DialogTemplate* layout = FindDialogTemplate(form.templateId);
  return layout == nullptr ? std::string() : FieldLabel(*layout, controlId);
}

std::string_view RuleName(InputRule rule) {
  switch (rule) {
    case InputRule::Natural:
      return "natural";
    case InputRule::UnsignedReal:
      return "unsigned real";
    case InputRule::SignedReal:
      return "signed real";
  }
  return "?";
}

std::string_view FormatName(ResultFormat format) {
  switch (format) {
    case ResultFormat::TwoDecimals:
      return "%0.2lf";
    case ResultFormat::SixDecimals:
      return "%f";
    case ResultFormat::FourDecimals:
      return "%0.4lf";
  }
  return "?";
}

std::string Quoted(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WriteFormList(std::ostream& out) {
  for (const FormSpec* form : AllForms()) {
    out << form->className << '\t' << form->templateId << '\t' << CaptionOf(*form) << '\n';
  }
}

void WriteFormDescription(const FormSpec& form, std::ostream& out) {
  out << form.className << "  template " << form.templateId << "  " << Quoted(CaptionOf(form))
      << '\n';
  for (const Section& section : form.sections) {
    out << "section " << section.button << '\n';
    for (const Input& input : section.inputs) {
      out << "  input   " << input.id << "  " << Quoted(FieldLabel(form, input.id)) << "  "
          << RuleName(input.rule) << '\n';
    }
    for (const Result& result : section.results) {
      out << "  result  " << result.id << "  " << Quoted(FieldLabel(form, result.id)) << "  "
          << FormatName(result.format) << '\n';
    }
  }
}

}  // namespace vertora
