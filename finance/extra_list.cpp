/*
 * Reads a typed list of extra loan repayments into ExtraRepayment entries and writes such a list
 * back as text. ParseExtraList splits the text on line ends and semicolons, trims each entry and
 * hands it to ParseEntry, stopping at the first message. ExtraListText writes the form that
 * ParseExtraList reads.
 */
#include "finance/extra_list.h"

#include "finance/amount_list.h"
#include "finance/decimal_text.h"
#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// Longer entries are cut in messages, so that a pasted page stays readable.
constexpr std::size_t kQuotedEntryLength = 40;

// '\n' is left out because it separates entries. '\r' counts as a blank, so a "\r\n" line end
// leaves no stray character.
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string Quoted(std::u16string_view entry) {
  return QuoteEntry(entry, kQuotedEntryLength);
}

// A payment number as typed; numbers past any loan's length saturate, which
// keeps them out of range without overflow.
int PaymentNumber(std::u16string_view digits) {
  // Only digits reach here, since IsNaturalText has accepted the text first. "99999999999"
  // saturates at its tenth digit to 1'000'000'000 instead of overflowing.
  constexpr int kBeyondAnyLoan = 1'000'000'000;
  long value = 0;
  for (char16_t c : digits) {
    value = value * 10 + (c - u'0');
    if (value >= kBeyondAnyLoan) return kBeyondAnyLoan;
  }
  return static_cast<int>(value);
}

// The entry read, or the message that says what is wrong with it.
std::variant<ExtraRepayment, std::u16string> ParseEntry(std::u16string_view entry, int payments) {
  const std::u16string prefix = u"Extra repayments: in " + Quoted(entry) + u", ";
  const std::u16string badShape = u"Extra repayments: " + Quoted(entry) +
                                  u" is not of the form k:amount (with payment k) or "
                                  u"k-m:amount (with each of the payments k to m).";

  // "24-36:150" splits at the colon into the range "24-36" and the amount "150", and the range
  // splits at the dash into 24 and 36. "12:10000" has no dash, so first and last are both 12.
  const std::size_t colon = entry.find(u':');
  if (colon == std::u16string_view::npos) return badShape;
  const std::u16string_view range = Trimmed(entry.substr(0, colon));
  const std::u16string_view amount = Trimmed(entry.substr(colon + 1));
  const std::size_t dash = range.find(u'-');
  const std::u16string_view firstText = Trimmed(range.substr(0, dash));
  const std::u16string_view lastText =
      dash == std::u16string_view::npos ? firstText : Trimmed(range.substr(dash + 1));
  if (!IsNaturalText(firstText) || !IsNaturalText(lastText) || amount.empty()) return badShape;

  // When the loan's length is known, both ends are checked against it, so "400:5" on a 360-payment
  // loan gets a message naming 400.
  for (std::u16string_view number : {firstText, lastText}) {
    const int payment = PaymentNumber(number);
    if (payments != kPaymentCountUnknown && (payment < 1 || payment > payments)) {
      return prefix + u"payment " + std::u16string(number) +
             u" does not exist: the payments are numbered from 1 to " +
             U16(std::to_string(payments)) + u".";
    }
  }
  const ExtraRepayment extra{PaymentNumber(firstText), PaymentNumber(lastText), 0};
  // The order is checked only after both numbers are known to exist, so "36-24:150" gets this
  // message.
  if (extra.first > extra.last) {
    return prefix + u"the first payment " + std::u16string(firstText) +
           u" comes after the last one, " + std::u16string(lastText) + u".";
  }
  if (!IsUnsignedRealText(amount)) {
    return prefix + u"the amount " + Quoted(amount) + u" is not a number such as 2500 or 2500.50.";
  }
  // ParseCents rounds the amount to the cent and gives nothing when the amount does not fit.
  const std::optional<std::int64_t> cents = ParseCents(amount);
  if (!cents) return prefix + u"the amount is too large.";
  return ExtraRepayment{extra.first, extra.last, *cents};
}

}  // namespace

std::variant<std::vector<ExtraRepayment>, std::u16string> ParseExtraList(std::u16string_view text,
                                                                         int payments) {
  std::vector<ExtraRepayment> extras;
  while (!text.empty()) {
    // Each pass takes one entry up to the next separator. Empty entries, as in "12:100;;" or a
    // blank line, are skipped.
    const std::size_t end = text.find_first_of(u"\n;");
    const std::u16string_view entry = Trimmed(text.substr(0, end));
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    if (entry.empty()) continue;
    auto parsed = ParseEntry(entry, payments);
    // The first bad entry ends the reading, and none of the entries read so far are returned.
    if (auto* message = std::get_if<std::u16string>(&parsed)) return std::move(*message);
    extras.push_back(std::get<ExtraRepayment>(parsed));
  }
  return extras;
}

std::string ExtraListText(const std::vector<ExtraRepayment>& extras) {
  std::string text;
  for (const ExtraRepayment& extra : extras) {
    if (!text.empty()) text += "; ";
    text += std::to_string(extra.first);
    // A single payment is written without a range, so an entry for payment 12 alone reads "12:"
    // followed by its amount, and ParseExtraList reads it back as first and last 12.
    if (extra.last != extra.first) text += "-" + std::to_string(extra.last);
    text += ":" + CentsText(extra.cents);
  }
  return text;
}

}  // namespace vertora
