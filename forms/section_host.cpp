/*
 * Ties a result to the section that writes it, and sets up a SlotHost for running one section. The
 * host's slots hold the section's input ids first and its result ids after, so an input's slot is
 * its index among the inputs, as SlotOf returns it.
 */
#include "forms/section_host.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vertora {

bool Reads(const Section& section, int inputId) {
  return std::any_of(section.inputs.begin(), section.inputs.end(),
                     [inputId](const Input& in) { return in.id == inputId; });
}

const Section* SectionWriting(const FormSpec& form, const Result& result) {
  for (const Section& section : form.sections) {
    for (const Result& candidate : section.results) {
      // Matches by address, so `result` must refer into the form's own sections; an equal copy is
      // not found.
      if (&candidate == &result) return &section;
    }
  }
  return nullptr;
}

std::size_t SlotOf(const Section& section, int inputId) {
  for (std::size_t i = 0; i < section.inputs.size(); ++i) {
    if (section.inputs[i].id == inputId) return i;
  }
  // Not found gives the count of inputs, which in SectionHost is the first result's slot.
  return section.inputs.size();
}

SlotHost SectionHost(const Section& section,
                     const std::vector<std::pair<int, std::u16string>>& fields) {
  std::vector<int> ids;
  for (const Input& input : section.inputs) ids.push_back(input.id);
  for (const Result& result : section.results) ids.push_back(result.id);
  SlotHost host(std::move(ids));
  // A field whose id has no slot still goes into the host's side list through setItemText.
  for (const auto& [id, text] : fields) host.setItemText(id, text);
  return host;
}

std::string ShortNumber(double value) {
  std::array<char, 64> buffer{};
  // Precision 10 in general format: 0.1 + 0.2 gives "0.3", and 1234567.891 gives "1234567.891".
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 10)
                       .ptr;
  return std::string(buffer.data(), end);
}

}  // namespace vertora
