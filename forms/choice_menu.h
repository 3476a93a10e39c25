// A window whose OK opens the form chosen by its radio buttons, as the
// mortgage calculator's mode menu does. It stays open with the choice kept;
// OK without a choice says so.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/dialog.h"

namespace vertora {

// What OK says, in a box captioned with the window's title, when no choice
// is made.
inline constexpr char16_t kNothingChosenText[] =
    u"Nothing is chosen. Choose an item, then press OK.";

// Shows kNothingChosenText over `host`, the window of `dialog`.
void SayNothingChosen(const Dialog& dialog, DialogHost& host);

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
