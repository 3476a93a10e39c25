/*
 * Prints forms for the list and describe modes. WriteFormList writes one tab-separated line per
 * form; WriteFormDescription builds the text description in a string stream and writes it in one
 * go, and WriteFormDescriptionJson builds an ordered JSON tree and dumps it on one line. Both
 * descriptions walk sections, inputs and results in the form's order, and add guards, terms and
 * formulas only where FormulasOfSection finds formula texts. Quoted gives every label and caption
 * the same JSON-escaped form.
 */
#include "cli/form_info.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "app/catalogue.h"
#include "app/form_formulas.h"
#include "forms/utf.h"

namespace vertora {
std::string Quoted(std::string_view text) {
  // Dumping a JSON string supplies the quotes and escapes, and the replace handler turns bytes
  // that are not UTF-8 into U+FFFD instead of throwing; an empty view gives "".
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

// The section's formula texts, where the form has them.
std::optional<SectionFormulas> FormulasOfSection(const FormSpec& form, const Section& section) {
  const FormFormulas* texts = FormulasOf(form);
  if (texts == nullptr) return std::nullopt;
  // Built in place from the form, its texts and the section; nullopt when the form has no formula
  // texts, which leaves out every guard, term and formula below.
  return std::optional<SectionFormulas>(std::in_place, form, *texts, section);
}

void WriteFormDescriptionText(const FormSpec& form, std::ostream& out) {
  out << form.className << "  template " << form.templateId << "  " << Quoted(form.caption) << '\n';
  for (const Section& section : form.sections) {
    const std::optional<SectionFormulas> formulas = FormulasOfSection(form, section);
    out << "section " << section.button << "  " << section.name << '\n';
    for (const Input& input : section.inputs) {
      out << "  input   " << input.id << "  " << input.name << "  "
          << Quoted(FieldLabel(form, input.id)) << "  " << RuleText(input) << '\n';
    }
    // Guards are printed only with formulas, so a form without formula texts lists none even when
    // a section has guards.
    for (std::size_t g = 0; formulas && g < section.guards.size(); ++g) {
      out << "  guard   NaN when " << formulas->shownGuard(g) << '\n';
    }
    // A term used by two results of the section is printed once, under the first of them; results
    // r0 and r1 both using t print t under r0 only.
    std::vector<std::string> described;  // terms, each once per section
    for (std::size_t r = 0; r < section.results.size(); ++r) {
      const Result& result = section.results[r];
      out << "  result  " << result.id << "  " << result.name << "  "
          << Quoted(FieldLabel(form, result.id)) << "  " << FormatName(result.format) << '\n';
      if (!formulas) continue;
      for (const std::string& term : formulas->termsOf(r)) {
        if (std::ranges::find(described, term) != described.end()) continue;
        described.push_back(term);
        out << "    term     " << term << " = " << formulas->termLine(term).formula << "  "
            << Quoted(formulas->termLine(term).title) << '\n';
      }
      out << "    formula  " << result.name << " = " << formulas->resultLine(r).formula << "  "
          << Quoted(formulas->resultLine(r).title) << '\n';
    }
  }
}

}  // namespace

void WriteFormDescriptionJson(const FormSpec& form, std::ostream& out) {
  using ordered = nlohmann::ordered_json;
  // ordered_json keeps keys in insertion order, so each object reads in the same order as the text
  // description.
  ordered sections = ordered::array();
  for (const Section& section : form.sections) {
    ordered inputs = ordered::array();
    for (const Input& input : section.inputs) {
      inputs.push_back({{"id", input.id},
                        {"name", input.name},
                        {"label", FieldLabel(form, input.id)},
                        {"rule", RuleText(input)}});
    }
    const std::optional<SectionFormulas> formulas = FormulasOfSection(form, section);
    ordered results = ordered::array();
    for (std::size_t r = 0; r < section.results.size(); ++r) {
      const Result& result = section.results[r];
      results.push_back({{"id", result.id},
                         {"name", result.name},
                         {"label", FieldLabel(form, result.id)},
                         {"format", FormatName(result.format)}});
      if (!formulas) continue;
      // The formula over input names and terms, each term's own, and how people read it.
      ordered terms = ordered::array();
      // Unlike the text, each result here lists every term it uses, even one an earlier result
      // already listed.
      for (const std::string& term : formulas->termsOf(r)) {
        const FormulaLine& line = formulas->termLine(term);
        terms.push_back({{"name", line.name},
                         {"title", line.title},
                         {"formula", line.formula},
                         {"shown", formulas->shownByName(formulas->termFormula(term))}});
      }
      // The formula keys go on the result object just pushed; without formula texts a result
      // carries only id, name, label and format.
      ordered& described = results.back();
      described["title"] = formulas->resultLine(r).title;
      described["formula"] = formulas->resultLine(r).formula;
      described["shown"] = formulas->shownByName(formulas->resultFormula(r));
      described["terms"] = std::move(terms);
    }
    ordered entry = {{"button", section.button},
                     {"name", section.name},
                     {"inputs", std::move(inputs)},
                     {"results", std::move(results)}};
    // The "guards" key is present only when the form has formula texts.
    if (formulas) {
      ordered guards = ordered::array();
      for (std::size_t g = 0; g < section.guards.size(); ++g) {
        guards.push_back(
            {{"formula", formulas->guardFormula(g).text()}, {"shown", formulas->shownGuard(g)}});
      }
      entry["guards"] = std::move(guards);
    }
    sections.push_back(std::move(entry));
  }
  const ordered description = {{"class", form.className},
                               {"template", form.templateId},
                               {"caption", form.caption},
                               {"sections", std::move(sections)}};
  // One line of JSON and a newline; the replace handler keeps invalid UTF-8 in a name from
  // throwing.
  out << description.dump(-1, ' ', false, ordered::error_handler_t::replace) << '\n';
}

}  // namespace vertora
