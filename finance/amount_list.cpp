/*
 * Turns typed text into a list of amounts, split on spaces, tabs, line breaks or semicolons, where
 * A*k stands for k copies of A. The result is either a vector of doubles or one error message.
 * ParseAmountList walks the text entry by entry, reading values with ReadAmount and repeat counts
 * with ReadCount. It builds messages from the caller's words using CountText and QuoteEntry, and
 * stops at the first problem.
 */
#include "finance/amount_list.h"

#include <algorithm>
#include <cmath>

#include "forms/number_text.h"

namespace vertora {
namespace {

constexpr bool IsSeparator(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u';';
}

// The digits of a repeat count, saturated just above `limit` so that no
// count of any length can overflow.
std::size_t ReadCount(std::u16string_view digits, std::size_t limit) {
  // Expects digits only; the caller checks IsNaturalText first. With limit 100, once count passes
  // 101 it is held at 101, so each step multiplies at most 101 by 10.
  std::size_t count = 0;
  for (char16_t c : digits) {
    count = std::min(count * 10 + static_cast<std::size_t>(c - u'0'), limit + 1);
  }
  return count;
}

AmountListError EntryError(const AmountListWords& words, std::size_t position,
                           std::u16string_view entry, std::u16string_view problem) {
  // Yields text such as: item 3 ("1,2x") is not a number, where the position counts entries from
  // 1.
  return {words.item + u' ' + CountText(position) + u" (" + QuoteEntry(entry) + u") " +
          std::u16string(problem)};
}

}  // namespace

AmountProblem ReadAmount(std::u16string_view text, double& value) {
  // On any problem, value is left untouched. A parse that comes out non-finite is reported as
  // TooLarge.
  if (text == u"-" || !IsSignedRealText(text)) return AmountProblem::NotANumber;
  const double parsed = ParseNumber(text);
  if (!std::isfinite(parsed)) return AmountProblem::TooLarge;
  value = parsed;
  return AmountProblem::None;
}

std::u16string QuoteEntry(std::u16string_view text, std::size_t maxLength) {
  if (text.size() <= maxLength) return u'"' + std::u16string(text) + u'"';
  std::u16string_view kept = text.substr(0, maxLength);
  // Never end on half of a surrogate pair.
  if (!kept.empty() && kept.back() >= 0xD800 && kept.back() <= 0xDBFF) kept.remove_suffix(1);
  return u'"' + std::u16string(kept) + u"\u2026\"";
}

std::u16string CountText(std::size_t count) {
  // The do-while writes "0" for a zero count; for 205, the digits 5, 0 and 2 are prepended in
  // turn, giving "205".
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + count % 10));
    count /= 10;
  } while (count != 0);
  return digits;
}

std::variant<std::vector<double>, AmountListError> ParseAmountList(std::u16string_view text,
                                                                   const AmountListWords& words,
                                                                   std::size_t maxCount,
                                                                   std::size_t minCount) {
  std::vector<double> amounts;
  std::size_t entries = 0;
  std::size_t i = 0;
  while (true) {
    std::size_t semicolons = 0;
    for (; i < text.size() && IsSeparator(text[i]); ++i) semicolons += text[i] == u';';
    // This check runs before the empty-entry test, so a trailing "5;;" is accepted while "5;;7" is
    // refused as entry 2.
    if (i == text.size()) break;  // trailing separators end the list
    // ";;" or a leading ";" stand for an entry left out: refuse rather than shift the periods.
    if (semicolons >= 2 || (entries == 0 && semicolons == 1)) {
      return AmountListError{words.item + u' ' + CountText(entries + 1) +
                             u" is empty (write 0 for an empty period)"};
    }
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    const std::u16string_view entry = text.substr(start, i - start);
    ++entries;

    const std::size_t star = entry.find(u'*');
    double amount = 0;
    // With no star, substr(0, npos) takes the whole entry.
    switch (ReadAmount(entry.substr(0, star), amount)) {
      case AmountProblem::None:
        break;
      case AmountProblem::NotANumber:
        return EntryError(words, entries, entry, u"is not a number");
      case AmountProblem::TooLarge:
        return EntryError(words, entries, entry, u"is too large");
    }
    std::size_t repeats = 1;
    if (star != std::u16string_view::npos) {
      const std::u16string_view digits = entry.substr(star + 1);
      // A zero count, as in 5*0, and text that is not a natural number both leave repeats at 0 and
      // reach the error below.
      repeats = IsNaturalText(digits) ? ReadCount(digits, maxCount) : 0;
      if (repeats == 0) {
        return EntryError(words, entries, entry,
                          u"has a bad repeat count: write A*k with k a whole number of at "
                          u"least 1");
      }
    }
    // Written as a subtraction, which cannot wrap because amounts never exceeds maxCount. With
    // maxCount 120 and 118 amounts, 7*3 is refused. A count that ReadCount saturated at maxCount +
    // 1 also fails here.
    if (repeats > maxCount - amounts.size()) {
      return AmountListError{u"More than " + CountText(maxCount) + u' ' + words.items +
                             u" (A*k counts as k)"};
    }
    amounts.insert(amounts.end(), repeats, amount);
  }

  // Reached for empty text or text made only of separators.
  if (amounts.empty()) return AmountListError{u"The list of " + words.items + u" is empty"};
  if (amounts.size() < minCount) {
    return AmountListError{u"Enter at least " + CountText(minCount) + u' ' + words.items +
                           u"; the list has " + CountText(amounts.size())};
  }
  return amounts;
}

}  // namespace vertora
