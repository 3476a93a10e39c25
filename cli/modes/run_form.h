// CLASS [NAME=TEXT...] [--press BUTTON]: one run of a form, or of a scenario file.
#pragma once

#include <optional>

#include "cli/modes/mode.h"
#include "cli/what_if_run.h"

namespace vertora {

// Runs the form with the options' fields and presses; after a goal seek,
// `seek` is told first (as text) or added to the JSON object.
int RunForm(const CalcOptions& options, std::ostream& out, std::ostream& err,
            const std::optional<SeekAnswer>& seek = std::nullopt);

}  // namespace vertora
