// Scenario files: a form's inputs and the keys to press, saved to reopen,
// send or run again in batch. UTF-8 JSON, "*.vertora":
//   {"format": "vertora-scenario", "version": 1, "form": CLASS,
//    "fields": {name: text}, "press": [name]}
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "keep/form_request.h"

namespace vertora {

inline constexpr char kScenarioFormat[] = "vertora-scenario";
inline constexpr int kScenarioVersion = 1;
inline constexpr char kScenarioExtension[] = "vertora";
// No scenario comes near this; a larger file is not one.
inline constexpr std::size_t kMaxScenarioBytes = std::size_t{16} << 20;

// A file that is no scenario this program can open: "FILE: fault".
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The scenario in `bytes`, wholly checked: throws ScenarioError with the
// fault alone (not JSON, another format, a newer version, an unknown form,
// field or button, a value that is no text).
FormRequest ParseScenario(std::string_view bytes);
// The scenario in a file; the message names the file and the fault.
FormRequest ReadScenarioFile(const std::string& path);

// The name a Save dialog suggests for a form's scenario, from its caption:
// "4. Absolute solvency ratio" gives "absolute-solvency-ratio.vertora". Letters
// and digits are kept (ASCII lowered), the leading number and every other run
// of characters become one hyphen; `fallback` (the class id) names a caption
// with nothing left.
std::string ScenarioFileName(std::string_view caption, std::string_view fallback);

// The file's bytes: fields and buttons by name, two-space indents, LF.
std::string ScenarioText(const FormSpec& form, const HeadlessRequest& run);

}  // namespace vertora
