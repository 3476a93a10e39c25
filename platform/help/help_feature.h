// Help in every window: F1 opens the manual's page of the form, from its
// window, from the schedule window it opens and from the dialogs its
// features open over it (what-if, goal seek, Compare); the selector's Help menu
// opens the contents and the page of keys.
#pragma once

#include <memory>

#include "platform/window/window_feature.h"

namespace vertora {

class QtDialogHost;

std::unique_ptr<WindowFeature> MakeHelpFeature();

// Adds Contents (F1) and Keyboard Shortcuts at the top of the selector's
// Help menu, above About.
void AddHelpToSelector(QtDialogHost& selector);

}  // namespace vertora
