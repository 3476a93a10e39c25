// Day-count bases of bond arithmetic: how many days lie between two dates,
// and how long a coupon period is, as each basis counts them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "forms/calendar.h"

namespace vertora {

enum class DayCountBasis {
  Us30_360,        // "30/360": months of 30 days, US month-end rule
  ActualActual,    // "actual/actual": calendar days; a period is as long as it really is
  Actual360,       // "actual/360": calendar days; a year of 360
  Actual365,       // "actual/365": calendar days; a year of 365
  European30_360,  // "30E/360": months of 30 days, the 31st counts as the 30th
};

// The keyword that names each basis in forms, in DayCountBasis order.
inline constexpr std::array<std::u16string_view, 5> kDayCountBasisKeywords = {
    u"30/360", u"actual/actual", u"actual/360", u"actual/365", u"30E/360"};

// The basis a form names ("30/360", "actual/actual", "actual/360",
// "actual/365", "30E/360"); nothing for any other text.
std::optional<DayCountBasis> ParseDayCountBasis(std::string_view name);
std::string DayCountBasisName(DayCountBasis basis);

// Days from `from` to `to` (negative when `to` comes first), as the basis
// counts them: calendar days for the actual bases, 30-day months otherwise.
long DaysBetween(DayCountBasis basis, const CivilDate& from, const CivilDate& to);

// The days of the coupon period from `previous` to `next` of a bond paying
// `frequency` coupons a year: the calendar days for actual/actual, else a
// year of 360 (365 for actual/365) divided by the frequency.
double CouponPeriodDays(DayCountBasis basis, const CivilDate& previous, const CivilDate& next,
                        int frequency);

}  // namespace vertora
