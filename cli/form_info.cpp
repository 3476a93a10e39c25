#include "cli/form_info.h"

#include <nlohmann/json.hpp>

#include "app/catalogue.h"

namespace vertora {
namespace {

std::string_view CaptionOf(const FormSpec& form) {
  const DialogTemplate* layout = FindDialogTemplate(form.templateId);
  return layout == nullptr ? std::string_view() : std::string_view(layout->caption);
}

}  // namespace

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
    case InputRule::Choice:
      return "choice";
    case InputRule::Text:
      return "text";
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
    case ResultFormat::FiveDecimals:
      return "%0.5lf";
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
