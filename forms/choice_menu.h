// A window whose OK opens the form chosen by its radio buttons, as the
// mortgage calculator's mode menu does. It stays open with the choice kept.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/dialog.h"

namespace vertora {

struct Choice {
  int radio = 0;
  std::function<std::unique_ptr<Dialog>()> open;
};

class ChoiceMenu : public Dialog {
 public:
  ChoiceMenu(int templateId, std::vector<Choice> choices);

 private:
  std::vector<Choice> choices_;
};

}  // namespace vertora
