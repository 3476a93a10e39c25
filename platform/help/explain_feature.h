// "Explain" in every form's window: after a press, each figure with its
// formula and the numbers the press read, in a window of its own (Shift+F1
// and the context menu). Off until the first press.
#pragma once

#include <memory>

#include "platform/window/window_feature.h"

class QString;
class QWidget;

namespace vertora {

std::unique_ptr<WindowFeature> MakeExplainFeature();

// What Explain would show in the window of a form now; empty before a press.
QString ExplanationOf(QWidget* formWindow, const FormSpec& form);

}  // namespace vertora
