// `vertora-calc CLASS NAME=TEXT... --explain`: after the run's own output,
// each result of every section pressed, its formula with the numbers put in.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "forms/calculator_form.h"

namespace vertora {

// Throws UsageError for a form whose figures have no formula texts (a worksheet).
void CheckExplainable(const FormSpec& form);

// Runs the request's presses again on a memory host and writes, section by
// section in the order first pressed, what ExplainPress says. Throws
// UsageError for a form whose figures have no formula texts (a worksheet).
void WriteExplanation(const nlohmann::json& request, std::ostream& out);

}  // namespace vertora
