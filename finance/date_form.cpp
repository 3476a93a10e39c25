// The date worksheet (DATE): days between dates (actual or 30/360) and a date
// plus days; calendar.h and day_count.h do the arithmetic.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "finance/amount_list.h"
#include "finance/day_count.h"
#include "finance/financial_forms.h"
#include "forms/calendar.h"
#include "forms/utf.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// The field names below head the messages DateProblem builds; as template arguments, they give
// each date field its own rule, so each message names the right field.
constexpr char16_t kFirstDate[] = u"First date";
constexpr char16_t kSecondDate[] = u"Second date";

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Reads the digits as a decimal whole number with no check of its own, so it is only given text
// already found to be all digits, as DateProblem does after its shape test.
int DigitsValue(std::u16string_view digits) {
  int value = 0;
  for (char16_t c : digits) value = value * 10 + (c - u'0');
  return value;
}

// A text in the date's shape says why its day does not exist; any other
// text gets the field's own message.
template <const char16_t* What>
std::optional<std::u16string> DateProblem(std::u16string_view text) {
  if (ParseIsoDate(text)) return std::nullopt;
  // Shaped means exactly YYYY-MM-DD with digits in place, as 2027-02-30; such a text did not
  // parse, so its year, month or day is out of range, and 2027-02-30 ends in "that month has 28
  // days".
  const bool shaped = text.size() == 10 && text[4] == u'-' && text[7] == u'-' &&
                      std::ranges::all_of(text.substr(0, 4), IsDigit) &&
                      std::ranges::all_of(text.substr(5, 2), IsDigit) &&
                      std::ranges::all_of(text.substr(8, 2), IsDigit);
  if (!shaped) return std::u16string();
  const std::u16string what(What);
  const int year = DigitsValue(text.substr(0, 4));
  const int month = DigitsValue(text.substr(5, 2));
  // The year and month are checked first so that DaysInMonth below only sees a year from 1000 up
  // and a month from 1 to 12.
  if (year < 1000) return what + u" must be in the years 1000 to 9999 !!!";
  if (month < 1 || month > 12) {
    return what + u" " + std::u16string(text) + u" does not exist: a year has 12 months !!!";
  }
  return what + u" " + std::u16string(text) + u" does not exist: that month has " +
         CountText(static_cast<std::size_t>(DaysInMonth(year, month))) + u" days !!!";
}

const TextRule kFirstDateRule = {"date YYYY-MM-DD", DateProblem<kFirstDate>};
const TextRule kSecondDateRule = {"date YYYY-MM-DD", DateProblem<kSecondDate>};

// One leading minus is dropped before the natural-number test, so -15 and 15 both pass; the parser
// then reads the whole text, sign included.
const TextRule kWholeDaysRule = {
    "signed whole number",
    [](std::u16string_view text) -> std::optional<std::u16string> {
      if (!text.empty() && text.front() == u'-') text.remove_prefix(1);
      if (IsNaturalText(text)) return std::nullopt;
      return std::u16string();
    },
    [](std::u16string_view text) { return ParseNumber(text); },
};

// The basis choice's index: "actual" first, then "30/360".
constexpr double kActual = 0;

// The rule is kept by its address, so it must outlive the Input; both date rules are namespace
// constants defined above.
Input DateInput(int id, std::string_view name, const TextRule& rule, std::u16string_view what) {
  return {.id = id,
          .name = name,
          .rule = InputRule::Text,
          .message = std::u16string(what) + u" must be a date YYYY-MM-DD !!!",
          .textRule = &rule};
}

const Input kDate1 = DateInput(1641, "date1", kFirstDateRule, kFirstDate);
const Input kDate2 = DateInput(1642, "date2", kSecondDateRule, kSecondDate);
// Id 1643 is also the result of the solve_days key, as 1641 and 1642 are of the keys that solve a
// date: one field is input to two keys and output of the third.
const Input kDays = {.id = 1643,
                     .name = "days",
                     .rule = InputRule::Text,
                     .message = u"Days must be a whole number, negative for an earlier date !!!",
                     .textRule = &kWholeDaysRule};
const Input kBasis = {.id = 1644,
                      .name = "basis",
                      .rule = InputRule::Choice,
                      .message = u"Day count basis must be actual or 30/360 !!!",
                      .choices = {u"actual", u"30/360"}};
// A weekday is a name: where there is no date, there is none to show.
const Result kWeekday1 = {1645, "weekday1", Text, nullptr, u""};
const Result kWeekday2 = {1646, "weekday2", Text, nullptr, u""};

// Each key reads two of date1, date2 and days, then the basis; it writes
// what it solves, then both weekdays.
enum { kGivenA, kGivenB, kKeyBasis };
enum { kSolvedDate, kWeekdayOne, kWeekdayTwo };

void WriteWeekdays(const CivilDate& first, const CivilDate& second, SectionOutput& out) {
  out.setText(kWeekdayOne, U16(WeekdayName(first)));
  out.setText(kWeekdayTwo, U16(WeekdayName(second)));
}

// Both dates are dereferenced unchecked, relying on the text rules having accepted them. From
// 2027-01-31 to 2027-03-01 the actual basis gives 29 days and 30/360 gives 31, the 31st counting
// as the 30th; a second date earlier than the first gives a negative count.
void SolveDays(const SectionInput& in, SectionOutput& out) {
  const CivilDate first = *ParseIsoDate(in.texts[kGivenA]);
  const CivilDate second = *ParseIsoDate(in.texts[kGivenB]);
  const long days = in.numbers[kKeyBasis] == kActual
                        ? DayNumber(second) - DayNumber(first)
                        : DaysBetween(DayCountBasis::Us30_360, first, second);
  out.set(kSolvedDate, static_cast<double>(days));
  WriteWeekdays(first, second, out);
}

// `from` moved by `days` calendar days, or why there is no such date.
std::variant<CivilDate, std::u16string> MovedDate(const SectionInput& in) {
  // The 30/360 basis is refused before any date is read, since only calendar days can be added to
  // a date.
  if (in.numbers[kKeyBasis] != kActual) {
    return std::u16string(
        u"A date plus days is counted in the actual basis only: 30/360 months are not the "
        u"calendar's !!!");
  }
  const CivilDate from = *ParseIsoDate(in.texts[kGivenA]);
  const double days = in.numbers[kGivenB];
  // Beyond this no date stays in the years 1000 to 9999.
  constexpr double kLongestSpan = 4e6;
  // A span over the limit, or NaN, skips the cast to long and yields year 0, which the check below
  // reports; 4e6 days is about 10,950 years, more than the range holds.
  const CivilDate moved = std::abs(days) <= kLongestSpan
                              ? DateOfDayNumber(DayNumber(from) + static_cast<long>(days))
                              : CivilDate{0, 1, 1};
  if (!IsCalendarDate(moved)) {
    return std::u16string(u"The date falls outside the years 1000 to 9999 !!!");
  }
  return moved;
}

template <bool SolvesSecond>
void SolveDate(const SectionInput& in, SectionOutput& out) {
  // date2 = date1 + days; date1 = date2 - days.
  SectionInput reversed = in;
  std::array<double, 3> numbers{};
  // Solving date1 reuses MovedDate with the days negated, texts[kGivenA] then being date2:
  // 2027-03-01 with 29 days goes back to 2027-01-31.
  if (!SolvesSecond) {
    numbers = {in.numbers[kGivenA], -in.numbers[kGivenB], in.numbers[kKeyBasis]};
    reversed.numbers = numbers;
  }
  auto moved = MovedDate(reversed);
  if (auto* problem = std::get_if<std::u16string>(&moved)) {
    // No date, so no weekdays: the fields stay empty rather than show NaN.
    out.setText(kWeekdayOne, u"");
    out.setText(kWeekdayTwo, u"");
    return out.message(*problem);
  }
  const CivilDate given = *ParseIsoDate(in.texts[kGivenA]);
  const CivilDate solved = std::get<CivilDate>(moved);
  out.setText(kSolvedDate, U16(FormatIsoDate(solved)));
  // Weekdays go in the order date1, date2, so a solved date1 is written first.
  if (SolvesSecond) {
    WriteWeekdays(given, solved, out);
  } else {
    WriteWeekdays(solved, given, out);
  }
}

std::vector<Section> DateSections() {
  return {
      {.button = 41,
       .name = "solve_days",
       .inputs = {kDate1, kDate2, kBasis},
       .results = {{1643, "days", Text}, kWeekday1, kWeekday2},
       .compute = SolveDays},
      {.button = 42,
       .name = "solve_date2",
       .inputs = {kDate1, kDays, kBasis},
       .results = {{1642, "date2", Text}, kWeekday1, kWeekday2},
       .compute = SolveDate<true>},
      {.button = 43,
       .name = "solve_date1",
       .inputs = {kDate2, kDays, kBasis},
       .results = {{1641, "date1", Text}, kWeekday1, kWeekday2},
       .compute = SolveDate<false>},
  };
}

// Built once, on the first call, and kept static, so the span DateForms returns stays valid.
const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"DATE", "8. Days between dates", 378, DateSections()}};
  return forms;
}

}  // namespace

std::span<const FormSpec> DateForms() {
  return Forms();
}

}  // namespace vertora
