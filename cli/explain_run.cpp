/*
 * Explains a request's figures. WriteExplanation parses the JSON request, replays its fields and
 * presses on a MemoryHost that keeps only the latest memory, and collects each distinct section
 * pressed in first-pressed order. A form with a worksheet explainer is explained once from the
 * host and the dialog's field memory; any other form gets ExplainPress for each collected section,
 * concatenated.
 */
#include "cli/explain_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/form_formulas.h"
#include "cli/usage_error.h"
#include "forms/explain.h"
#include "forms/memory_host.h"
#include "forms/utf.h"
#include "keep/form_request.h"

namespace vertora {

// Refused only when the form has neither formula texts nor a worksheet explainer.
void CheckExplainable(const FormSpec& form) {
  if (FormulasOf(form) == nullptr && WorksheetExplainerOf(form) == nullptr) {
    throw UsageError("--explain: the figures of " + std::string(form.className) +
                     " come out of one computation and have no formula to show");
  }
}

void WriteExplanation(const nlohmann::json& request, std::ostream& out) {
  const FormRequest parsed = ParseFormRequest(request);
  const FormSpec& form = *parsed.form;
  CheckExplainable(form);
  CalculatorForm dialog(form);
  MemoryHost host(MemoryHost::Memory::Latest);
  for (const auto& [id, text] : parsed.run.fields) host.setItemText(id, text);
  std::vector<const Section*> pressed;
  for (int button : parsed.run.presses) {
    host.press(dialog, button);
    const Section* section = form.section(button);
    if (std::ranges::find(pressed, section) == pressed.end()) pressed.push_back(section);
  }
  // Made whole before it is written, as the run's own output is.
  std::u16string explanation;
  if (const WorksheetExplainer explain = WorksheetExplainerOf(form)) {
    explanation = explain(host, dialog.fieldMemory());
  } else {
    for (const Section* section : pressed) {
      explanation += ExplainPress(form, *FormulasOf(form), *section, host);
    }
  }
  out << Utf16ToUtf8(explanation);
}

}  // namespace vertora
