/*
 * Runs one request of a form on a MemoryHost that keeps only the latest of each kind. Field texts
 * are set first, then each press goes to the form in order. The outcome copies the messages, every
 * result field's text, the last report window's text and the last schedule.
 */
#include "forms/headless_run.h"

namespace vertora {
namespace {

// The text of the last child window that shows a text area, if any.
std::optional<std::u16string> LastReport(const MemoryHost& host) {
  std::optional<std::u16string> report;
  for (const auto& child : host.children()) {
    const DialogTemplate* layout = FindDialogTemplate(child.templateId);
    if (layout == nullptr) continue;
    for (const auto& control : layout->controls) {
      if (control.kind != ControlKind::TextArea) continue;
      // A text area whose child stored no text for it still yields an empty report, and each later
      // child or text area replaces the one before, so the last one seen wins.
      report.emplace();
      for (const auto& [id, text] : child.texts) {
        if (id == control.id) *report = text;
      }
    }
  }
  return report;
}

}  // namespace

HeadlessOutcome RunHeadless(const FormSpec& form, const HeadlessRequest& request) {
  CalculatorForm dialog(form);
  MemoryHost host(MemoryHost::Memory::Latest);
  for (const auto& [id, text] : request.fields) host.setItemText(id, text);
  for (int button : request.presses) host.press(dialog, button);

  HeadlessOutcome outcome;
  outcome.messages = host.messages();
  for (int id : form.resultIds()) outcome.results.emplace_back(id, host.itemText(id));
  outcome.report = LastReport(host);
  if (!host.schedules().empty()) outcome.schedule = host.schedules().back();
  return outcome;
}

}  // namespace vertora
