// ParseExtraList on any text and any number of payments: no crash; an
// accepted list lies within the loan, reads back from its own text, and stays
// accepted for a longer loan; a refused one gets a message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "finance/extra_list.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  using fuzz::Require;
  if (size < 2) return 0;
  // Two bytes of payments, most of them 1 to 10000; the rest is the text.
  const int payments = (data[0] << 8 | data[1]) % 10002 - 1;
  const std::u16string text = fuzz::TextFromBytes(data + 2, size - 2);

  const auto parsed = ParseExtraList(text, payments);
  if (const auto* message = std::get_if<std::u16string>(&parsed)) {
    Require(message->starts_with(u"Extra repayments: "), "a message names the field");
    return 0;
  }
  const auto& extras = std::get<std::vector<ExtraRepayment>>(parsed);
  // Without a count of payments the numbers are left to a second reading.
  const bool counted = payments != kPaymentCountUnknown;
  for (const ExtraRepayment& extra : extras) {
    Require(extra.first <= extra.last && (!counted || (1 <= extra.first && extra.last <= payments)),
            "an accepted entry lies within the loan");
    Require(extra.cents >= 0, "an accepted amount is not negative");
  }
  const std::string written = ExtraListText(extras);
  const auto reread = ParseExtraList(std::u16string(written.begin(), written.end()), payments);
  Require(std::holds_alternative<std::vector<ExtraRepayment>>(reread) &&
              std::get<std::vector<ExtraRepayment>>(reread) == extras,
          "the list reads back from its own text");
  if (!counted) return 0;
  const auto longer = ParseExtraList(text, payments + 1);
  Require(std::holds_alternative<std::vector<ExtraRepayment>>(longer) &&
              std::get<std::vector<ExtraRepayment>>(longer) == extras,
          "a longer loan accepts the same list");
  return 0;
}
