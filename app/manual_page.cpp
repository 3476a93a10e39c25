// A form's page of the manual: its words (app/form_help.h) put together
// with what its FormSpec, template and formula texts say of it.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "app/form_formulas.h"
#include "app/form_help.h"
#include "app/manual.h"
#include "app/manual_html.h"
#include "app/selection_pages.h"
#include "forms/dialog_template.h"
#include "forms/field_keys.h"
#include "forms/rule_text.h"
#include "forms/utf.h"
#include "investment/investment_forms.h"

namespace vertora {
namespace {

// Turns the UTF-16 label found from the form's template, the field name and the control id into
// UTF-8 for the page.
std::string Label(const FormSpec& form, std::string_view name, int controlId) {
  return Utf16ToUtf8(FieldLabelOf(form.templateId, name, controlId));
}

// A button's text in its window, without the '&' of its access key; its
// name when the template has none.
std::string ButtonText(const FormSpec& form, const Section& section) {
  // The first control with the section's button id and some text gives the label, with every '&'
  // removed, so "&Compute" becomes "Compute". When there is no template or no such control, the
  // section name is used instead.
  if (const DialogTemplate* layout = FindDialogTemplate(form.templateId)) {
    for (const ControlTemplate& control : layout->controls) {
      if (control.id != section.button || control.text.empty()) continue;
      std::string text;
      for (const char c : control.text) {
        if (c != '&') text.push_back(c);
      }
      return text;
    }
  }
  return std::string(section.name);
}

// The number rules in words, for people who do not read "signed real".
std::string_view RuleWords(InputRule rule) {
  // Choice and Text get an empty view, and InputsPart takes that as a sign to leave out the extra
  // line.
  switch (rule) {
    case InputRule::Natural:
      return "a whole number: digits only, no sign or point (12)";
    case InputRule::UnsignedReal:
      return "a number without a sign: digits, and a point with more digits if need be "
             "(1250.50)";
    case InputRule::SignedReal:
      return "a number that may be negative: a minus sign if need be, digits, and a point "
             "with more digits if need be (-15.5)";
    case InputRule::Choice:
    case InputRule::Text:
      break;
  }
  return {};
}

// Cell, Row and Table insert their text as given, so callers escape cell contents and pass only
// fixed headings.
std::string Cell(std::string_view html) {
  return "<td>" + std::string(html) + "</td>";
}

std::string Row(const std::vector<std::string>& cells) {
  std::string row = "<tr>";
  for (const std::string& cell : cells) row += Cell(cell);
  return row + "</tr>\n";
}

std::string Table(const std::vector<std::string_view>& headings, const std::string& rows) {
  std::string table = "<table>\n<tr>";
  for (std::string_view heading : headings) table += "<th>" + std::string(heading) + "</th>";
  return table + "</tr>\n" + rows + "</table>\n";
}

std::string Code(std::string_view text) {
  return "<code>" + HtmlEscaped(text) + "</code>";
}

// How a result's figure is written, in words.
std::string FormatWords(ResultFormat format) {
  // The listed formats get plain words. Any other value falls back to FormatName.
  switch (format) {
    case ResultFormat::TwoDecimals:
      return "2 decimals";
    case ResultFormat::FourDecimals:
      return "4 decimals";
    case ResultFormat::FiveDecimals:
      return "5 decimals";
    case ResultFormat::SixDecimals:
      return "6 decimals";
    case ResultFormat::Text:
      return "text";
  }
  return std::string(FormatName(format));
}

// The section's formula texts, where the form has them.
std::optional<SectionFormulas> FormulasOfSection(const FormSpec& form, const Section& section) {
  // Gives nullopt for a form without formula texts, which sends ResultsPart to the manual's words
  // and GuardsPart to its generic wording.
  const FormFormulas* texts = FormulasOf(form);
  if (texts == nullptr) return std::nullopt;
  return std::optional<SectionFormulas>(std::in_place, form, *texts, section);
}

// Where the selector opens the form: "1. Enterprise financial ratios".
std::string GroupOf(const FormSpec& form) {
  // The first matching row wins. A PASKOLOS_ form matches the mortgage menu row, so it is placed
  // under that row's tab, with " → 7. Mortgage calculator" added. A form found in no row gives an
  // empty string, and the page then leaves out "In the selector".
  for (const CatalogueRow& row : CalculatorCatalogue()) {
    const bool mortgageMode =
        row.className == kMortgageMenuClass && form.className.starts_with("PASKOLOS_");
    if (row.className == form.className || mortgageMode) {
      std::string group = Utf16ToUtf8(SelectorTabText(row.tab));
      if (mortgageMode) group += " → 7. Mortgage calculator";
      return group;
    }
  }
  return {};
}

// Makes one table row per distinct input, in the form's order. The "wants" cell is empty when the
// manual says nothing, and the rule cell shows RuleText, with RuleWords on a second line when it
// has any.
std::string InputsPart(const FormSpec& form, const FormHelp* help) {
  std::string rows;
  for (const Input* input : DistinctInputs(form)) {
    const InputHelp* words = help != nullptr ? InputHelpOf(*help, input->name) : nullptr;
    rows +=
        Row({HtmlEscaped(Label(form, input->name, input->id)), Code(input->name),
             words != nullptr ? HtmlEscaped(words->wants) : std::string(),
             "<span class=\"rule\">" + HtmlEscaped(RuleText(*input)) + "</span>" +
                 (RuleWords(input->rule).empty() ? std::string()
                                                 : "<br>" + HtmlEscaped(RuleWords(input->rule)))});
  }
  return "<h2 id=\"inputs\">Inputs</h2>\n" +
         Table({"Field", "Name", "What it wants", "Rule"}, rows);
}

std::string ResultsPart(const FormSpec& form, const FormHelp* help) {
  std::string rows;
  // An id already shown is skipped across all sections. Since r is always the index within its own
  // section, the formula lookups stay aligned even when a row is skipped.
  std::vector<int> shown;  // a worksheet's result written by several keys, once
  std::vector<std::string> termsShown;
  std::string terms;
  for (const Section& section : form.sections) {
    const std::optional<SectionFormulas> formulas = FormulasOfSection(form, section);
    for (std::size_t r = 0; r < section.results.size(); ++r) {
      const Result& result = section.results[r];
      if (std::ranges::find(shown, result.id) != shown.end()) continue;
      shown.push_back(result.id);
      std::string how;
      // Formula texts take precedence over the manual's words. A result with neither leaves its
      // "How it is found" cell empty.
      if (formulas) {
        how = HtmlEscaped(formulas->resultLine(r).title) + ": <span class=\"formula\">" +
              HtmlEscaped(formulas->shownByName(formulas->resultFormula(r))) + "</span>";
        // Each term is listed once under "Where:", in the order of its first use, even when
        // several results share it.
        for (const std::string& term : formulas->termsOf(r)) {
          if (std::ranges::find(termsShown, term) != termsShown.end()) continue;
          termsShown.push_back(term);
          terms += "<li><span class=\"formula\">" +
                   HtmlEscaped(formulas->shownName(term) + " = " +
                               formulas->shownByName(formulas->termFormula(term))) +
                   "</span> (" + HtmlEscaped(formulas->termLine(term).title) + ")</li>\n";
        }
      } else if (const ResultHelp* words =
                     help != nullptr ? ResultHelpOf(*help, result.name) : nullptr) {
        how = HtmlEscaped(words->means);
      }
      rows += Row({HtmlEscaped(Label(form, result.name, result.id)), Code(result.name), how,
                   "<span class=\"format\">" + FormatWords(result.format) + "</span>"});
    }
  }
  // A form with no results gets no Results heading at all.
  if (rows.empty()) return {};
  std::string part = "<h2 id=\"results\">Results</h2>\n" +
                     Table({"Field", "Name", "How it is found", "Shown with"}, rows);
  if (!terms.empty()) part += "<p>Where:</p>\n<ul>\n" + terms + "</ul>\n";
  return part;
}

// The buttons of a form of several sections, and what each reads and writes.
std::string KeysPart(const FormSpec& form) {
  // A form with a single section has one button and gets no Buttons table.
  if (form.sections.size() < 2) return {};
  std::string rows;
  for (const Section& section : form.sections) {
    std::string reads;
    for (const Input& input : section.inputs) {
      reads += (reads.empty() ? "" : ", ") + HtmlEscaped(Label(form, input.name, input.id));
    }
    std::string writes;
    for (const Result& result : section.results) {
      writes += (writes.empty() ? "" : ", ") + HtmlEscaped(Label(form, result.name, result.id));
    }
    rows += Row({HtmlEscaped(ButtonText(form, section)), Code(section.name), reads, writes});
  }
  return "<h2 id=\"buttons\">Buttons</h2>\n<p>Each button computes from the fields it reads "
         "only.</p>\n" +
         Table({"Button", "Name", "Reads", "Writes"}, rows);
}

std::string GuardsPart(const FormSpec& form) {
  std::string items;
  for (const Section& section : form.sections) {
    const std::optional<SectionFormulas> formulas = FormulasOfSection(form, section);
    // Guard index g is passed to shownGuard(g), so the guards and their formula texts must line up
    // one for one within the section.
    for (std::size_t g = 0; g < section.guards.size(); ++g) {
      std::string item = "<li>";
      if (formulas)
        item += "NaN when " + HtmlEscaped(formulas->shownGuard(g));
      else
        item += "NaN when a condition of the form holds";
      if (!section.guards[g].message.empty()) {
        item += ", with the message “" + HtmlEscaped(Utf16ToUtf8(section.guards[g].message)) + "”";
      }
      items += item + "</li>\n";
    }
  }
  std::string part = "<h2 id=\"guards\">When a result shows NaN</h2>\n<p>";
  // A worksheet gets the fixed sentence, but its guard list still follows when it has guards.
  // Other forms end the sentence with "." when there are no guards and with ":" just before the
  // list.
  part += form.isWorksheet()
              ? "A result the worksheet cannot find (no solution, a figure it cannot take, a "
                "figure too large to show) shows NaN, with a message or note saying why."
              : "Every result shows NaN when an input is refused (after its message)" +
                    std::string(items.empty() ? "."
                                              : ", and when the figures leave nothing "
                                                "to compute:");
  part += "</p>\n";
  if (!items.empty()) part += "<ul>\n" + items + "</ul>\n";
  return part;
}

// Only inputs with a message make a row, and a form with none gets no Messages section.
std::string MessagesPart(const FormSpec& form) {
  std::string rows;
  for (const Input* input : DistinctInputs(form)) {
    if (input->message.empty()) continue;
    rows +=
        Row({HtmlEscaped(Label(form, input->name, input->id)),
             HtmlEscaped(Utf16ToUtf8(input->caption)), HtmlEscaped(Utf16ToUtf8(input->message))});
  }
  if (rows.empty()) return {};
  return "<h2 id=\"messages\">Messages</h2>\n<p>A press shows one message box for each field "
         "its rule refuses, in reading order:</p>\n" +
         Table({"Field", "Title", "Message"}, rows);
}

// Example fields and shown results whose names the form lacks are skipped, so a table may end up
// with its headings only. An empty "shows" list means the press opens a report window instead, so
// no results table is drawn.
std::string ExamplePart(const FormSpec& form, const FormHelp& help) {
  if (help.example.empty()) return {};
  std::string inputs;
  for (const FieldText& field : help.example) {
    const Input* input = InputByKey(form, field.name);
    if (input == nullptr) continue;
    inputs += Row({HtmlEscaped(Label(form, input->name, input->id)), Code(field.text)});
  }
  std::string part = "<h2 id=\"example\">Worked example</h2>\n" + Table({"Field", "Typed"}, inputs);
  // The Press line appears only when help.press names one of the form's sections.
  const Section* section = SectionByKey(form, help.press);
  if (section != nullptr) {
    part += "<p>Press <strong>" + HtmlEscaped(ButtonText(form, *section)) + "</strong> (" +
            Code(section->name) + ").</p>\n";
  }
  if (help.shows.empty()) {
    part += "<p>The plan opens in its report window.</p>\n";
    return part;
  }
  std::string results;
  for (const FieldText& shown : help.shows) {
    const Result* result = ResultByKey(form, shown.name);
    if (result == nullptr) continue;
    results += Row({HtmlEscaped(Label(form, result->name, result->id)), Code(shown.text)});
  }
  return part + Table({"Result", "Shows"}, results);
}

}  // namespace

std::string ManualPageName(std::string_view className) {
  return std::string(className) + ".html";
}

// Returns an empty string for an unknown class. When the form has no manual words, the purpose
// paragraph and the worked example are left out. The parts follow a fixed order, and the contents
// link appears at both top and bottom.
std::string ManualPageHtml(std::string_view className) {
  const FormSpec* form = FindForm(className);
  if (form == nullptr) return {};
  const FormHelp* help = HelpOf(*form);
  const std::string nav =
      "<nav><a href=\"" + std::string(kManualIndexName) + "\">← Contents</a></nav>\n";
  std::string body = nav + "<h1>" + HtmlEscaped(form->caption) + "</h1>\n";
  const std::string group = GroupOf(*form);
  // The shell hint always appears, while the selector place appears only when GroupOf finds one.
  body += "<p class=\"about\">" +
          (group.empty() ? "" : "In the selector: " + HtmlEscaped(group) + ". ") +
          "From the shell: " + Code("vertora-calc " + std::string(form->className)) + ".</p>\n";
  if (help != nullptr) body += "<p>" + HtmlEscaped(help->purpose) + "</p>\n";
  body += InputsPart(*form, help) + ResultsPart(*form, help) + KeysPart(*form) + GuardsPart(*form) +
          MessagesPart(*form);
  if (help != nullptr) body += ExamplePart(*form, *help);
  body += nav;
  return ManualDocument(form->caption, body);
}

}  // namespace vertora
