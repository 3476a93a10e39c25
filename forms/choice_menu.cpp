#include "forms/choice_menu.h"

namespace vertora {

ChoiceMenu::ChoiceMenu(int templateId, std::vector<Choice> choices)
    : Dialog(templateId), choices_(std::move(choices)) {
  bindCommand(kOkButton, [this](DialogHost& host) {
    for (const auto& choice : choices_) {
      if (!host.isButtonChecked(choice.radio)) continue;
      const std::unique_ptr<Dialog> form = choice.open();
      host.runModal(*form);
    }
  });
}

}  // namespace vertora
