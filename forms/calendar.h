// Calendar dates: ISO texts, day counts and month steps.
// Dates are proleptic Gregorian; a day number counts days from 1970-01-01.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vertora {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..DaysInMonth
  bool operator==(const CivilDate&) const = default;
  auto operator<=>(const CivilDate&) const = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// A day that exists, in the years 1000 to 9999 that ISO texts here can write.
bool IsCalendarDate(const CivilDate& date);

// Exactly "YYYY-MM-DD" (years 1000 to 9999) naming a day that exists;
// nothing otherwise (2027-02-29, 2027-13-01, " 2027-01-01", "2027-1-1").
std::optional<CivilDate> ParseIsoDate(std::string_view text);
std::optional<CivilDate> ParseIsoDate(std::u16string_view text);
std::string FormatIsoDate(const CivilDate& date);

// What keeps a text from being an ISO date, for a message that says so.
enum class IsoDateFault { None, Shape, Year, NoSuchDay };
IsoDateFault CheckIsoDate(std::u16string_view text);
// The fault in words, after the quoted text: "is a date that does not exist".
std::u16string_view IsoDateFaultText(IsoDateFault fault);
// A date field's rule: nothing for a date; the range of years for a year
// outside it ("Settlement date: "0999-01-01" has a year outside 1000 to
// 9999 !!!"); otherwise an empty text, for the field's own message.
std::optional<std::u16string> DateFieldProblem(std::u16string_view subject,
                                               std::u16string_view text);

long DayNumber(const CivilDate& date);
CivilDate DateOfDayNumber(long dayNumber);

// The English name of the date's day of the week: "Monday".
std::string_view WeekdayName(const CivilDate& date);

// `months` calendar months later (earlier when negative), the day clamped
// to the end of a shorter month: 2027-01-31 + 1 month is 2027-02-28.
CivilDate AddMonths(const CivilDate& date, int months);

}  // namespace vertora
