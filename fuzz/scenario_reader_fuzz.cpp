// Opening a scenario file on any bytes: a ScenarioError or a request that
// names a form, its inputs and its section buttons; never another
// exception or a crash. What was read, saved again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "keep/scenario.h"

using vertora::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vertora::FormRequest read;
  try {
    read = vertora::ParseScenario(bytes);
  } catch (const vertora::ScenarioError&) {
    return 0;
  }
  Require(read.form != nullptr, "a scenario names a form");
  for (const auto& [id, text] : read.run.fields) {
    Require(read.form->input(id) != nullptr, "every field is an input of the form");
  }
  for (int button : read.run.presses) {
    Require(read.form->section(button) != nullptr, "every key is a section's button");
  }
  const vertora::FormRequest again = vertora::ParseScenario(ScenarioText(*read.form, read.run));
  Require(again.form == read.form, "saved again, it names the same form");
  Require(std::set(again.run.fields.begin(), again.run.fields.end()) ==
              std::set(read.run.fields.begin(), read.run.fields.end()),
          "saved again, it holds the same fields");
  Require(again.run.presses == read.run.presses, "saved again, it presses the same keys");
  return 0;
}
