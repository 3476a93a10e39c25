// "Compare..." in the loan planner's window, as a shortcut and a context
// menu entry, and in the What-if menu of its schedule window. It opens the
// window's one compare dialog, which keeps its loans while the window is
// open. Registered for the loan planner's windows only.
#pragma once

#include <memory>

#include "platform/window/window_feature.h"

namespace vertora {

std::unique_ptr<WindowFeature> MakeLoanCompareFeature();

}  // namespace vertora
