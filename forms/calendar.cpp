/*
 * Checks, parses and formats proleptic Gregorian dates as YYYY-MM-DD texts, and converts them to
 * and from day numbers counted from 1970-01-01. Both parsers end in IsCalendarDate, which rests on
 * DaysInMonth and IsLeapYear. CheckIsoDate reruns the parse and only on failure works out why,
 * which DateFieldProblem turns into a message. WeekdayName and AddMonths build on the day-number
 * and month arithmetic.
 */
#include "forms/calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vertora {

bool IsLeapYear(int year) {
  // Century years are leap only when divisible by 400: 1900 is not, 2000 is.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // at throws for a month outside 1 to 12; IsCalendarDate checks the month first, so its call
  // never gets here with such a month.
  return kDays.at(static_cast<std::size_t>(month - 1));
}

bool IsCalendarDate(const CivilDate& date) {
  return date.year >= 1000 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::optional<CivilDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](std::size_t from, std::size_t count) -> int {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      // A non-digit yields -1, which no year, month or day range accepts, so the date is rejected
      // below.
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const CivilDate date{number(0, 4), number(5, 2), number(8, 2)};
  if (!IsCalendarDate(date)) return std::nullopt;
  return date;
}

std::optional<CivilDate> ParseIsoDate(std::u16string_view text) {
  if (text.size() != 10) return std::nullopt;
  std::string ascii(10, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Code units above 0x7f are rejected before the cast, which would keep only their low byte and
    // could turn them into a digit or '-'.
    if (text[i] > 0x7f) return std::nullopt;
    ascii[i] = static_cast<char>(text[i]);
  }
  return ParseIsoDate(std::string_view(ascii));
}

IsoDateFault CheckIsoDate(std::u16string_view text) {
  if (ParseIsoDate(text)) return IsoDateFault::None;
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return IsoDateFault::Shape;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDigit(text[i])) return IsoDateFault::Shape;
  }
  // With shape and digits fine, the parse failed on range: a leading '0' means a year below 1000,
  // anything else a bad month or day, such as 2027-02-29 or 2027-13-01.
  return text[0] == u'0' ? IsoDateFault::Year : IsoDateFault::NoSuchDay;
}

std::u16string_view IsoDateFaultText(IsoDateFault fault) {
  switch (fault) {
    case IsoDateFault::None:
      break;
    case IsoDateFault::Shape:
      return u"is not a date YYYY-MM-DD";
    case IsoDateFault::Year:
      return u"has a year outside 1000 to 9999";
    case IsoDateFault::NoSuchDay:
      return u"is a date that does not exist";
  }
  return u"";
}

std::optional<std::u16string> DateFieldProblem(std::u16string_view subject,
                                               std::u16string_view text) {
  const IsoDateFault fault = CheckIsoDate(text);
  if (fault == IsoDateFault::None) return std::nullopt;
  if (fault != IsoDateFault::Year) return std::u16string();
  return std::u16string(subject) + u": \"" + std::u16string(text) + u"\" " +
         std::u16string(IsoDateFaultText(fault)) + u" !!!";
}

std::string FormatIsoDate(const CivilDate& date) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buffer;
}

// Days from civil and back: the standard era-based conversion (eras of
// 400 years, March-based years so that the leap day ends the year).
long DayNumber(const CivilDate& date) {
  // Traced for 1970-01-01: y is 1969, era 4, yearOfEra 369, monthFromMarch 10, dayOfYear 306,
  // dayOfEra 135080, and 4 × 146097 + 135080 − 719468 gives 0.
  const long y = date.year - (date.month <= 2 ? 1 : 0);
  // Subtracting 399 before dividing floors negative years, since integer division truncates toward
  // zero.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  const long monthFromMarch = (date.month + 9) % 12;
  const long dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate DateOfDayNumber(long dayNumber) {
  const long z = dayNumber + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long dayOfEra = z - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, day};
}

std::string_view WeekdayName(const CivilDate& date) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday"};
  // Day 0, 1970-01-01, was a Thursday.
  const long day = DayNumber(date) % 7;
  // C++ % keeps the sign of the left side: 1969-12-31 is day -1, -1 % 7 is -1, and adding 7 gives
  // index 6, Wednesday.
  return kNames[static_cast<std::size_t>(day < 0 ? day + 7 : day)];
}

CivilDate AddMonths(const CivilDate& date, int months) {
  const long index = static_cast<long>(date.year) * 12 + (date.month - 1) + months;
  // Floors the division for negative indices: index -1 gives year -1 and month 12.
  const long year = index >= 0 ? index / 12 : (index - 11) / 12;
  const int month = static_cast<int>(index - year * 12) + 1;
  const int day = std::min(date.day, DaysInMonth(static_cast<int>(year), month));
  return {static_cast<int>(year), month, day};
}

}  // namespace vertora
