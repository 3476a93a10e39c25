#include "cli/form_info.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "app/catalogue.h"
#include "forms/utf.h"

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

std::optional<int> IdOf(std::string_view key) {
  int id = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
  if (key.empty() || error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return id;
}

namespace {

// Each name once, in the form's order.
template <class Item, class Items>
void AppendNames(std::string& names, const Items& items) {
  for (const Item& item : items) {
    const std::string name(item.name);
    if (name.empty() || (", " + names + ", ").find(", " + name + ", ") != std::string::npos)
      continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
}

}  // namespace

const Input* InputByKey(const FormSpec& form, std::string_view key) {
  if (const auto id = IdOf(key)) return form.input(*id);
  return form.inputNamed(key);
}

const Section* SectionByKey(const FormSpec& form, std::string_view key) {
  if (const auto id = IdOf(key)) return form.section(*id);
  return form.sectionNamed(key);
}

const Result* ResultByKey(const FormSpec& form, std::string_view key) {
  const auto id = IdOf(key);
  for (const Section& section : form.sections) {
    for (const Result& result : section.results) {
      if (id ? result.id == *id : result.name == key) return &result;
    }
  }
  return nullptr;
}

std::string ResultNames(const FormSpec& form) {
  std::string names;
  for (const Section& section : form.sections) AppendNames<Result>(names, section.results);
  return names;
}

std::string InputNames(const FormSpec& form) {
  std::string names;
  for (const Section& section : form.sections) AppendNames<Input>(names, section.inputs);
  return names;
}

std::string ButtonNames(const FormSpec& form) {
  std::string names;
  AppendNames<Section>(names, form.sections);
  return names;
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
    case ResultFormat::Text:
      return "text";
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

namespace {

std::string RuleText(const Input& input) {
  std::string text(RuleName(input.rule));
  if (input.rule == InputRule::Choice) {
    // An empty text picks the first keyword, as a fresh window shows it.
    text = "one of";
    for (std::u16string_view choice : input.choices) text += " " + Utf16ToUtf8(choice);
    if (!input.choices.empty()) {
      text += ", may be empty (empty means " + Utf16ToUtf8(input.choices.front()) + ")";
    }
  } else if (input.rule == InputRule::Text && input.textRule != nullptr) {
    text = std::string(input.textRule->name);
  }
  if (input.whenEmpty && input.rule != InputRule::Choice) text += ", may be empty";
  return text;
}

}  // namespace

void WriteFormDescription(const FormSpec& form, std::ostream& out) {
  out << form.className << "  template " << form.templateId << "  " << Quoted(CaptionOf(form))
      << '\n';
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
                               {"caption", CaptionOf(form)},
                               {"sections", std::move(sections)}};
  out << description.dump(-1, ' ', false, ordered::error_handler_t::replace) << '\n';
}

}  // namespace vertora
