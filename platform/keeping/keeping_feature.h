// Keeping in every form's window: its remembered inputs (or a scenario's)
// as it opens, the tape entry of each press written before the press shows
// anything, the inputs kept after each press and as the window closes, and
// Open, Save, Save As, Tape and Clear as shortcuts and in its context menu.
// It acts only while a FormKeeper is installed.
#pragma once

#include <memory>

#include "platform/window/window_feature.h"

namespace vertora {

std::unique_ptr<WindowFeature> MakeKeepingFeature();

}  // namespace vertora
