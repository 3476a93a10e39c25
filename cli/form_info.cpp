#include "cli/form_info.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/catalogue.h"
#include "forms/utf.h"

namespace vertora {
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
    case ResultFormat::Text:
      return "text";
  }
  return "?";
}

std::string Quoted(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WriteFormList(std::ostream& out) {
  // Made whole before it is written, so that one write fails or succeeds
  // before the caller looks at errno. The captions come from the forms: no
  // template is read.
  std::string list;
  for (const FormSpec* form : AllForms()) {
    list.append(form->className)
        .append("\t")
        .append(std::to_string(form->templateId))
        .append("\t")
        .append(form->caption)
        .append("\n");
  }
  out << list;
}

namespace {

std::string RuleText(const Input& input) {
  std::string text(RuleName(input.rule));
  if (input.rule == InputRule::Choice) {
    // An empty text picks the first keyword, as a fresh window shows it.
    text = "one of";
    for (std::u16string_view choice : input.choices) {
      text += " " + Utf16ToUtf8(choice);
      // Which of the 30/360 rules: the worksheets count the US one.
      if (choice == u"30/360")
        text += " (the US rule: a 31st, and the last day of February, count as the 30th)";
    }
    if (!input.choices.empty()) {
      text += ", may be empty (empty means " + Utf16ToUtf8(input.choices.front()) + ")";
    }
  } else if (input.rule == InputRule::Text && input.textRule != nullptr) {
    text = std::string(input.textRule->name);
  }
  if (input.whenEmpty && input.rule != InputRule::Choice) text += ", may be empty";
  return text;
}

// The description, line by line.
void WriteFormDescriptionText(const FormSpec& form, std::ostream& out);

}  // namespace

void WriteFormDescription(const FormSpec& form, std::ostream& out) {
  // Made whole before it is written, as the list is: a template read for a
  // label must not come between a failed write and the caller's look at errno.
  std::ostringstream text;
  WriteFormDescriptionText(form, text);
  out << text.str();
}

namespace {

void WriteFormDescriptionText(const FormSpec& form, std::ostream& out) {
  out << form.className << "  template " << form.templateId << "  " << Quoted(form.caption) << '\n';
  for (const Section& section : form.sections) {
    out << "section " << section.button << "  " << section.name << '\n';
    for (const Input& input : section.inputs) {
      out << "  input   " << input.id << "  " << input.name << "  "
          << Quoted(FieldLabel(form, input.id)) << "  " << RuleText(input) << '\n';
    }
    for (const Result& result : section.results) {
      out << "  result  " << result.id << "  " << result.name << "  "
          << Quoted(FieldLabel(form, result.id)) << "  " << FormatName(result.format) << '\n';
    }
  }
}

}  // namespace

void WriteFormDescriptionJson(const FormSpec& form, std::ostream& out) {
  using ordered = nlohmann::ordered_json;
  ordered sections = ordered::array();
  for (const Section& section : form.sections) {
    ordered inputs = ordered::array();
    for (const Input& input : section.inputs) {
      inputs.push_back({{"id", input.id},
                        {"name", input.name},
                        {"label", FieldLabel(form, input.id)},
                        {"rule", RuleText(input)}});
    }
    ordered results = ordered::array();
    for (const Result& result : section.results) {
      results.push_back({{"id", result.id},
                         {"name", result.name},
                         {"label", FieldLabel(form, result.id)},
                         {"format", FormatName(result.format)}});
    }
    sections.push_back({{"button", section.button},
                        {"name", section.name},
                        {"inputs", std::move(inputs)},
                        {"results", std::move(results)}});
  }
  const ordered description = {{"class", form.className},
                               {"template", form.templateId},
                               {"caption", form.caption},
                               {"sections", std::move(sections)}};
  out << description.dump(-1, ' ', false, ordered::error_handler_t::replace) << '\n';
}

}  // namespace vertora
