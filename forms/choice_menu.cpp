/*
 * Builds a dialog whose OK handler opens, modally and in turn, the form of each checked radio
 * button, or shows kNothingChosenText when none is checked.
 */
#include "forms/choice_menu.h"

#include <algorithm>

#include "forms/utf.h"

namespace vertora {

void SayNothingChosen(const Dialog& dialog, DialogHost& host) {
  host.messageBox(kNothingChosenText, U16(dialog.dialogTemplate().caption));
}

ChoiceMenu::ChoiceMenu(int templateId, std::vector<Choice> choices)
    : Dialog(templateId), choices_(std::move(choices)) {
  bindCommand(kOkButton, [this](DialogHost& host) {
    const bool chosen = std::any_of(choices_.begin(), choices_.end(), [&host](const Choice& c) {
      return host.isButtonChecked(c.radio);
    });
    if (!chosen) return SayNothingChosen(*this, host);
    for (const auto& choice : choices_) {
      if (!host.isButtonChecked(choice.radio)) continue;
      // Each form is created fresh and destroyed once runModal returns.
      const std::unique_ptr<Dialog> form = choice.open();
      host.runModal(*form);
    }
  });
}

}  // namespace vertora
