// "What-if table..." and "Goal seek..." in every form's window, as
// shortcuts and context menu entries, and in the What-if menu of the
// schedule window a form opens.
#pragma once

#include <memory>

#include "platform/window/window_feature.h"

namespace vertora {

std::unique_ptr<WindowFeature> MakeWhatIfFeature();

}  // namespace vertora
