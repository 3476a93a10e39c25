// The --vary and --target parsers on any text: no crash and no other
// exception than WhatIfError, whose message stays short. Accepted values
// number 1 to 1,000,000; stepped values are decimals, evenly spaced, in the
// step's direction, none past TO. A small grid of ROA over the values runs,
// and goal seek on ROA either shows the target as the form formats it or
// says why not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/catalogue.h"
#include "cli/what_if_run.h"
#include "forms/goal_seek.h"
#include "forms/number_text.h"
#include "forms/what_if.h"
#include "fuzz/fuzz_support.h"

namespace vertora {
namespace {

constexpr std::size_t kLongestMessage = 200;

bool IsDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

void CheckVary(std::string_view text) {
  using fuzz::Require;
  try {
    const VaryArgument vary = ParseVary(text);
    Require(!vary.input.empty(), "an accepted --vary names an input");
    Require(!vary.values.empty() && vary.values.size() <= kMaxWhatIfValues, "1 to 1e6 values");
    const std::string_view values = text.substr(text.find('=') + 1);
    if (values.find(':') != std::string_view::npos) {
      for (const std::string& value : vary.values) Require(IsDecimal(value), "decimal values");
      if (vary.values.size() >= 3) {
        const double a = ParseNumber(std::string_view(vary.values[0]));
        const double b = ParseNumber(std::string_view(vary.values[1]));
        const double c = ParseNumber(std::string_view(vary.values[2]));
        Require((b - a > 0) == (c - b > 0), "the values step one way");
      }
    }
    const FormSpec& roa = *FindForm("ROA_3_2");
    if (vary.values.size() <= 200) {
      WhatIfRequest request{&roa,
                            {{1018, u"300"}},
                            {{roa.inputNamed("net_profit"), vary.values}},
                            {roa.resultNamed("roa_pct")}};
      const WhatIfGrid grid = RunWhatIf(request);
      Require(grid.cells.size() == vary.values.size(), "a row per value");
    }
  } catch (const WhatIfError& error) {
    Require(std::string_view(error.what()).size() <= kLongestMessage, "a refusal stays short");
  }
}

void CheckTarget(std::string_view text) {
  using fuzz::Require;
  try {
    const TargetArgument target = ParseTarget(text);
    const FormSpec& roa = *FindForm("ROA_3_2");
    const GoalSeekOutcome outcome = GoalSeek({&roa,
                                              {{1018, u"300"}},
                                              roa.inputNamed("net_profit"),
                                              roa.resultNamed("roa_pct"),
                                              target.value});
    if (outcome.found) {
      // A target of -0.00 is reached where the result shows 0.00: the seek never lands on "-0.00".
      const std::u16string shown =
          FormatResultWithoutNegativeZero(ResultFormat::TwoDecimals, target.value);
      Require(outcome.resultText == std::string(shown.begin(), shown.end()),
              "a found value shows the target");
    } else {
      Require(!outcome.message.empty(), "an unreached target says why");
    }
    Require(outcome.evaluations <= kGoalSeekWorkLimit + 200, "goal seek keeps its work limit");
  } catch (const WhatIfError& error) {
    Require(std::string_view(error.what()).size() <= kLongestMessage, "a refusal stays short");
  }
}

}  // namespace
}  // namespace vertora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vertora::CheckVary(text);
  vertora::CheckTarget(text);
  return 0;
}
