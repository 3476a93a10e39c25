// Runs one form without a window: set fields, press buttons, collect what a
// user would have seen. vertora-calc and the tests drive forms through this.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/memory_host.h"

namespace vertora {

// The most presses one run may make: each may build a schedule of thousands
// of rows, so a run's time is bounded by its presses.
inline constexpr std::size_t kMaxPresses = 1000;

struct HeadlessRequest {
  std::vector<std::pair<int, std::u16string>> fields;  // input id, text
  std::vector<int> presses = {kOkButton};
};

struct HeadlessOutcome {
  std::vector<ShownMessage> messages;                   // in the order shown
  std::vector<std::pair<int, std::u16string>> results;  // every result field; "" if never written
  std::optional<std::u16string> report;                 // text of the last report window opened
  std::optional<Schedule> schedule;                     // the last schedule shown
};

// Runs the presses in order, keeping only what the outcome shows. The caller
// checks that fields are inputs, presses are section buttons of the form (see
// FormSpec::input/section) and there are at most kMaxPresses of them.
HeadlessOutcome RunHeadless(const FormSpec& form, const HeadlessRequest& request);

}  // namespace vertora
