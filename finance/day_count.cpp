#include "finance/day_count.h"

#include <algorithm>

#include "forms/utf.h"

namespace vertora {
namespace {

bool IsLastDayOfFebruary(const CivilDate& date) {
  return date.month == 2 && date.day == DaysInMonth(date.year, 2);
}

long ThirtyDayMonths(const CivilDate& from, int fromDay, const CivilDate& to, int toDay) {
  return 360L * (to.year - from.year) + 30L * (to.month - from.month) + (toDay - fromDay);
}

// 30/360 US, the rule of US corporate and agency bonds, applied in this order:
//   1. both dates the last day of February: the second counts as the 30th;
//   2. the first date the last day of February: it counts as the 30th;
//   3. the second date a 31st and the first (after rules 1-2) a 30th or 31st:
//      the second counts as the 30th;
//   4. the first date a 31st: it counts as the 30th.
// So the half year from 2027-02-28 to 2027-08-31 counts 180 days, while the
// one from 2027-08-31 to 2028-02-29 counts 179.
long Us30_360Days(const CivilDate& from, const CivilDate& to) {
  int fromDay = from.day;
  int toDay = to.day;
  if (IsLastDayOfFebruary(from) && IsLastDayOfFebruary(to)) toDay = 30;
  if (IsLastDayOfFebruary(from)) fromDay = 30;
  if (toDay == 31 && fromDay >= 30) toDay = 30;
  if (fromDay == 31) fromDay = 30;
  return ThirtyDayMonths(from, fromDay, to, toDay);
}

// 30E/360: any 31st counts as the 30th; February keeps its days.
long European30_360Days(const CivilDate& from, const CivilDate& to) {
  const int fromDay = from.day == 31 ? 30 : from.day;
  const int toDay = to.day == 31 ? 30 : to.day;
  return ThirtyDayMonths(from, fromDay, to, toDay);
}

}  // namespace

std::optional<DayCountBasis> ParseDayCountBasis(std::string_view name) {
  for (std::size_t i = 0; i < kDayCountBasisKeywords.size(); ++i) {
    const std::u16string_view keyword = kDayCountBasisKeywords[i];
    if (std::equal(name.begin(), name.end(), keyword.begin(), keyword.end())) {
      return static_cast<DayCountBasis>(i);
    }
  }
  return std::nullopt;
}

std::string DayCountBasisName(DayCountBasis basis) {
  const auto index = static_cast<std::size_t>(basis);
  if (index >= kDayCountBasisKeywords.size()) return {};
  return Utf16ToUtf8(kDayCountBasisKeywords[index]);
}

long DaysBetween(DayCountBasis basis, const CivilDate& from, const CivilDate& to) {
  switch (basis) {
    case DayCountBasis::Us30_360:
      return Us30_360Days(from, to);
    case DayCountBasis::European30_360:
      return European30_360Days(from, to);
    case DayCountBasis::ActualActual:
    case DayCountBasis::Actual360:
    case DayCountBasis::Actual365:
      break;
  }
  return DayNumber(to) - DayNumber(from);
}

double CouponPeriodDays(DayCountBasis basis, const CivilDate& previous, const CivilDate& next,
                        int frequency) {
  switch (basis) {
    case DayCountBasis::ActualActual:
      return static_cast<double>(DayNumber(next) - DayNumber(previous));
    case DayCountBasis::Actual365:
      return 365.0 / frequency;
    case DayCountBasis::Us30_360:
    case DayCountBasis::Actual360:
    case DayCountBasis::European30_360:
      break;
  }
  return 360.0 / frequency;
}

}  // namespace vertora
