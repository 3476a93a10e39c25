// The extra repayments of a loan as people type them: "12:10000" pays
// 10000 extra with payment 12, "24-36:150" pays 150 extra with each of the
// payments 24 to 36. Entries are separated by line ends or semicolons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vertora {

struct ExtraRepayment {
  int first = 1;  // payment numbers from 1, first <= last
  int last = 1;
  std::int64_t cents = 0;  // paid with each of those payments
  bool operator==(const ExtraRepayment&) const = default;
};

// The entries in the order typed, or one message in plain words naming the
// first bad entry. Blanks around entries and their parts are ignored, as
// are empty entries, so an empty text is an empty list. Amounts follow the
// unsigned-real rule and are rounded half up to the cent.
// With `payments` kPaymentCountUnknown the payment numbers are not checked
// against the loan's: that is left to a second reading that knows it.
inline constexpr int kPaymentCountUnknown = 0;
std::variant<std::vector<ExtraRepayment>, std::u16string> ParseExtraList(std::u16string_view text,
                                                                         int payments);

// The list in the form ParseExtraList reads: "12:10000.00; 24-36:150.00".
std::string ExtraListText(const std::vector<ExtraRepayment>& extras);

}  // namespace vertora
