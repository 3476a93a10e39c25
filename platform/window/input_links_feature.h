// Inputs of a form's window that act on others as the user changes them:
// two that say one thing two ways, of which the one typed last is read, and
// a choice whose change takes away the results worked out under the old one.
// Each is registered for its form (CVertoraApp::RegisterWindowFeatures).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/window/window_feature.h"

namespace vertora {

// Typing into one of `inputs` (by name) empties the others, so that the
// key reads the field typed last. Only what the user types counts: a key
// that writes one of them leaves the others as they are.
std::unique_ptr<WindowFeature> MakeTypedLastWinsFeature(std::vector<std::string_view> inputs);

// Changing the choice `input` (by name) empties the results of the sections
// that read it, except fields that are an input anywhere in the form.
std::unique_ptr<WindowFeature> MakeChoiceEmptiesResultsFeature(std::string_view input);

}  // namespace vertora
