// The amount list and dated flow parsers on any text: no crash; an accepted
// list holds between the least and the most amounts, all finite, and a
// smaller limit only cuts it short; a refusal carries a short message,
// however long the text.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "finance/amount_list.h"
#include "finance/dated_flows.h"
#include "fuzz/fuzz_support.h"

namespace vertora {
namespace {

// Entries are quoted cut short, so no message grows with the text.
constexpr std::size_t kLongestMessage = 200;

void CheckRefusal(const AmountListError& error) {
  fuzz::Require(!error.message.empty(), "a refusal says why");
  fuzz::Require(error.message.size() <= kLongestMessage, "a refusal stays short");
}

}  // namespace
}  // namespace vertora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  const std::u16string text = fuzz::TextFromBytes(data, size);
  constexpr std::size_t kSmallLimit = 7;

  const auto full = ParseAmountList(text);
  const auto small = ParseAmountList(text, {u"Units of year", u"yearly units"}, kSmallLimit, 1);
  if (const auto* amounts = std::get_if<std::vector<double>>(&full)) {
    Require(amounts->size() >= 2 && amounts->size() <= 10000, "the count is within the limits");
    Require(
        std::all_of(amounts->begin(), amounts->end(), [](double a) { return std::isfinite(a); }),
        "every amount is finite");
    if (amounts->size() <= kSmallLimit) {
      Require(std::holds_alternative<std::vector<double>>(small) &&
                  std::get<std::vector<double>>(small) == *amounts,
              "a list within both limits reads the same under both");
    }
  } else {
    CheckRefusal(std::get<AmountListError>(full));
  }
  if (const auto* amounts = std::get_if<std::vector<double>>(&small)) {
    Require(!amounts->empty() && amounts->size() <= kSmallLimit, "the small limit holds");
  } else {
    CheckRefusal(std::get<AmountListError>(small));
  }

  const auto dated = ParseDatedFlows(text);
  if (const auto* flows = std::get_if<std::vector<DatedFlow>>(&dated)) {
    Require(flows->size() >= 2 && flows->size() <= 10000, "the dated count is within the limits");
    for (const DatedFlow& f : *flows) {
      Require(std::isfinite(f.amount), "every dated amount is finite");
      Require(ParseIsoDate(FormatIsoDate(f.date)) == f.date, "every date exists");
    }
  } else {
    CheckRefusal(std::get<AmountListError>(dated));
  }
  return 0;
}
