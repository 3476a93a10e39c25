// What the what-if table and goal seek share: the section that writes a
// result, and a private host that runs one section over and over.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/slot_host.h"

namespace vertora {

// Whether the section reads the input.
bool Reads(const Section& section, int inputId);

// The section whose results include this one; nullptr when none does.
const Section* SectionWriting(const FormSpec& form, const Result& result);

// The slot of an input in SectionHost: its place among the section's inputs.
std::size_t SlotOf(const Section& section, int inputId);

// The host of one section's runs: its inputs in the first slots, its results
// after, filled with the texts of `fields` it has slots for.
SlotHost SectionHost(const Section& section,
                     const std::vector<std::pair<int, std::u16string>>& fields);

// A number in at most 10 significant digits, for messages.
std::string ShortNumber(double value);

}  // namespace vertora
