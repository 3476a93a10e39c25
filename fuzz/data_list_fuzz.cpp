// The statistics data list (figures, x,y pairs, pasted columns) on any
// text: no crash; an accepted list holds one to the most entries, all
// finite, x and y of equal length when paired, and a smaller limit only cuts
// it short; a refusal carries a short message however long the text. The
// statistics of an accepted list never crash either.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "finance/statistics.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kLongestMessage = 200;

bool AllFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  const std::u16string text = fuzz::TextFromBytes(data, size);
  constexpr std::size_t kSmallLimit = 5;

  const auto full = ParseDataList(text);
  const auto small = ParseDataList(text, kSmallLimit);
  if (const auto* set = std::get_if<DataSet>(&full)) {
    Require(!set->x.empty() && set->x.size() <= kMaxDataEntries, "the count is within the limit");
    Require(!set->paired() || set->y.size() == set->x.size(), "pairs have an x and a y");
    Require(AllFinite(set->x) && AllFinite(set->y), "every figure is finite");
    if (set->x.size() <= kSmallLimit) {
      const auto* same = std::get_if<DataSet>(&small);
      Require(same != nullptr && same->x == set->x && same->y == set->y,
              "a list within both limits reads the same under both");
    }
    Summarize(set->x);
    if (set->paired()) {
      for (std::size_t model = 0; model < kRegressionModelKeywords.size(); ++model) {
        const auto fitted = Fit(static_cast<RegressionModel>(model), set->x, set->y);
        if (const auto* fit = std::get_if<Regression>(&fitted)) {
          Require(std::isnan(fit->r) || std::abs(fit->r) <= 1, "r is between -1 and 1");
          PredictY(static_cast<RegressionModel>(model), *fit, set->x.front());
          PredictX(static_cast<RegressionModel>(model), *fit, set->y.front());
        } else {
          Require(!std::get<std::u16string>(fitted).empty(), "a refused fit says why");
        }
      }
    }
  } else {
    const std::u16string& message = std::get<DataListError>(full).message;
    Require(!message.empty() && message.size() <= kLongestMessage, "a refusal is short");
  }
  if (const auto* set = std::get_if<DataSet>(&small)) {
    Require(set->x.size() <= kSmallLimit, "the small limit holds");
  }
  return 0;
}
