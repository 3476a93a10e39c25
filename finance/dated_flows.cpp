/*
 * Turns typed text into cash flows on calendar dates and values them at an annual rate, time being
 * counted in years of 365 days from the earliest date. ParseDatedFlows splits the text at new
 * lines and semicolons, reads a date and an amount from each line, and stops at the first bad
 * line. YearsFromStart gives the present value and the internal-rate search the same times, so a
 * rate DatedInternalRates finds makes DatedNetPresentValue zero on the same flows. DaySpan
 * measures that earliest-to-latest distance in days.
 */
#include "finance/dated_flows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vertora {
namespace {

// Leap days count as days, so 2028-01-01 to 2029-01-01, 366 days, is 1.0027 years.
constexpr double kDaysPerYear = 365;

constexpr bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Blanks go from both ends and a carriage return from the end, so CRLF lines read like LF ones.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == u'\r')) text.remove_suffix(1);
  return text;
}

// The first run of non-blank code units in `text`, removed from it.
std::u16string_view TakeWord(std::u16string_view& text) {
  // The rest is trimmed after the word, so an empty rest means the line holds nothing more.
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::u16string_view word = text.substr(0, end);
  text = Trim(text.substr(end));
  return word;
}

AmountListError LineError(std::size_t line, std::u16string_view quoted,
                          std::u16string_view problem) {
  return {u"Line " + CountText(line) + u": " + QuoteEntry(quoted) + u' ' + std::u16string(problem)};
}

// Years from the earliest flow to each flow.
std::vector<double> YearsFromStart(std::span<const DatedFlow> flows) {
  // Starts at the largest long so any date lowers it; the years come out parallel to the flows,
  // the earliest at 0.
  long first = std::numeric_limits<long>::max();
  for (const DatedFlow& f : flows) first = std::min(first, DayNumber(f.date));
  std::vector<double> years;
  for (const DatedFlow& f : flows) {
    years.push_back(static_cast<double>(DayNumber(f.date) - first) / kDaysPerYear);
  }
  return years;
}

}  // namespace

std::variant<std::vector<DatedFlow>, AmountListError> ParseDatedFlows(std::u16string_view text,
                                                                      std::size_t maxCount) {
  std::vector<DatedFlow> flows;
  std::size_t lineNumber = 0;
  std::size_t lastLine = 0;
  // Running while start <= size reads the text after the last separator too; every segment, blank
  // or not, counts as a line, so the numbers in messages match the lines typed.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find_first_of(u"\n;", start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;

    std::u16string_view rest = line;
    const std::u16string_view dateText = TakeWord(rest);
    const std::optional<CivilDate> date = ParseIsoDate(dateText);
    if (!date) {
      const IsoDateFault fault = CheckIsoDate(dateText);
      return LineError(
          lineNumber, dateText,
          fault == IsoDateFault::Shape ? u"is not a date (YYYY-MM-DD)" : IsoDateFaultText(fault));
    }
    if (rest.empty()) return LineError(lineNumber, line, u"has no amount after the date");
    const std::u16string_view amountText = TakeWord(rest);
    if (!rest.empty()) return LineError(lineNumber, line, u"holds more than a date and an amount");
    double amount = 0;
    switch (ReadAmount(amountText, amount)) {
      case AmountProblem::None:
        break;
      case AmountProblem::NotANumber:
        return LineError(lineNumber, amountText, u"is not a number");
      case AmountProblem::TooLarge:
        return LineError(lineNumber, amountText, u"is too large");
    }
    // Tested before the push, so exactly maxCount flows pass and the next one is refused.
    if (flows.size() == maxCount) {
      return AmountListError{u"More than " + CountText(maxCount) + u" dated cash flows (line " +
                             CountText(lineNumber) + u')'};
    }
    flows.push_back({*date, amount});
    lastLine = lineNumber;
  }
  if (flows.empty()) return AmountListError{u"The list of dated cash flows is empty"};
  // lastLine is the single flow's line, named in the message.
  if (flows.size() < 2) {
    return AmountListError{u"Enter at least 2 dated cash flows; the list has 1 (line " +
                           CountText(lastLine) + u')'};
  }
  return flows;
}

double DatedNetPresentValue(std::span<const DatedFlow> flows, double ratePercent) {
  const double growth = 1 + ratePercent / 100;
  // !(growth > 0) also rejects NaN, as well as a rate at or below −100 %, where the power is
  // undefined.
  if (flows.empty() || !std::isfinite(growth) || !(growth > 0)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // exp(−t × log1p(r)) is (1 + r)^−t, with log1p keeping small rates accurate; at 10 %, 110 one
  // year after the earliest flow is worth 100.
  const double logGrowth = std::log1p(ratePercent / 100);
  const std::vector<double> years = YearsFromStart(flows);
  double value = 0;
  for (std::size_t k = 0; k < flows.size(); ++k) {
    value += flows[k].amount * std::exp(-years[k] * logGrowth);
  }
  return value + 0.0;  // never "-0.00"
}

RateRoots DatedInternalRates(std::span<const DatedFlow> flows) {
  std::vector<double> amounts;
  // Amounts are kept in the flows' order, so amounts[k] and the k-th year belong to the same flow.
  for (const DatedFlow& f : flows) amounts.push_back(f.amount);
  return RootsOfTimedFlows(YearsFromStart(flows), amounts);
}

long DaySpan(std::span<const DatedFlow> flows) {
  // The empty case returns before any iterator is dereferenced.
  if (flows.empty()) return 0;
  const auto [earliest, latest] =
      std::minmax_element(flows.begin(), flows.end(),
                          [](const DatedFlow& x, const DatedFlow& y) { return x.date < y.date; });
  return DayNumber(latest->date) - DayNumber(earliest->date);
}

}  // namespace vertora
