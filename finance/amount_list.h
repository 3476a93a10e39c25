// A list of amounts typed into one text field: "-1000; 300*3; 450".
//
// Entries are separated by new lines, ";", spaces or tabs. An entry is an
// amount in the signed-real rule of the other forms (digits, an optional
// point, an optional leading minus; no exponent), or "A*k" for k equal
// amounts A (k a whole number of at least 1).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vertora {

// The words the messages use, so one parser serves every list:
// "Cash flow 3 ("12a") is not a number", "Units of year 3 ("12a") ...".
struct AmountListWords {
  std::u16string item = u"Cash flow";    // one entry, followed by its position
  std::u16string items = u"cash flows";  // the list: "Enter at least 2 cash flows"
};

struct AmountListError {
  std::u16string message;
};

// The amounts in order, "A*k" expanded; or the first problem in reading
// order: a bad entry named with its 1-based position among the entries
// typed (not among the expanded amounts), an empty entry between two ";",
// fewer than `minCount` amounts, or more than `maxCount` after expansion.
// Never holds more than `maxCount` amounts, whatever the repeat counts say.
//
// Two things the single-field rule allows are refused in a list: a lone
// "-" (in "-1000; - 500" it would silently become a flow of 0) and an amount
// too long to be finite.
std::variant<std::vector<double>, AmountListError> ParseAmountList(
    std::u16string_view text, const AmountListWords& words = {}, std::size_t maxCount = 10000,
    std::size_t minCount = 2);

// --- Shared with the other list parsers -------------------------------------------------------

enum class AmountProblem { None, NotANumber, TooLarge };

// One amount in the list rule; `value` is set when there is no problem.
AmountProblem ReadAmount(std::u16string_view text, double& value);

// `text` in double quotes for a message; past `maxLength` code units it is cut
// (never inside a surrogate pair) and ends in "…".
std::u16string QuoteEntry(std::u16string_view text, std::size_t maxLength = 24);

// A count in decimal digits, for messages.
std::u16string CountText(std::size_t count);

}  // namespace vertora
