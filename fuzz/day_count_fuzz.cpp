// Dates and bonds from any bytes. The input is two date texts of ten bytes
// (settlement, maturity), then four control bytes: basis, frequency, coupon
// and yield. No crash; a date that parses prints back as its text; the day
// counts agree with each other; the coupon dates bracket settlement; and a
// price solves back to itself.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "finance/bond.h"
#include "finance/day_count.h"
#include "forms/calendar.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace vertora;
using fuzz::Require;

// The five bases in a fixed order. The basis control byte picks one by its value modulo 5, so
// every basis can be reached.
constexpr DayCountBasis kBases[] = {DayCountBasis::Us30_360, DayCountBasis::ActualActual,
                                    DayCountBasis::Actual360, DayCountBasis::Actual365,
                                    DayCountBasis::European30_360};

// Parses the same bytes twice, once as a narrow view and once as UTF-16 through TextFromBytes, and
// requires the two parsers to agree. A date that parses must also print back byte for byte and
// survive the round trip through its day number.
std::optional<CivilDate> ParseBoth(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<CivilDate> date = ParseIsoDate(bytes);
  Require(date == ParseIsoDate(fuzz::TextFromBytes(data, size)),
          "byte and UTF-16 date parsers agree");
  if (date) {
    Require(FormatIsoDate(*date) == bytes, "a parsed date prints back as its text");
    Require(DateOfDayNumber(DayNumber(*date)) == *date, "a date survives its day number");
  }
  return date;
}

// Counts months from year zero, so the difference of two indices is the number of whole months
// between their months, with days ignored. For example, 2021-03 minus 2020-12 gives 24254 - 24251
// = 3.
long MonthIndex(const CivilDate& date) {
  return date.year * 12L + date.month - 1;
}

void CheckDayCounts(const CivilDate& a, const CivilDate& b) {
  // The plain calendar-day difference, negative when b comes before a. Each of the three actual
  // bases must reproduce it exactly.
  const long actual = DayNumber(b) - DayNumber(a);
  for (DayCountBasis basis : kBases) {
    Require(DaysBetween(basis, a, a) == 0, "a date is no days from itself");
  }
  for (DayCountBasis basis :
       {DayCountBasis::ActualActual, DayCountBasis::Actual360, DayCountBasis::Actual365}) {
    Require(DaysBetween(basis, a, b) == actual, "actual bases count calendar days");
  }
  // 30E/360 is only required to count the same both ways. The US rule is then bounded against it
  // rather than recomputed.
  const long european = DaysBetween(DayCountBasis::European30_360, a, b);
  Require(DaysBetween(DayCountBasis::European30_360, b, a) == -european,
          "30E/360 counts the same both ways");
  // The US rules move each end by at most two days more than 30E/360 does.
  Require(std::labs(DaysBetween(DayCountBasis::Us30_360, a, b) - european) <= 4,
          "30/360 US stays within four days of 30E/360");
}

void CheckBond(const BondTerms& terms, double yieldPercent) {
  // Settlement must fall strictly before maturity, and frequency 3 is the one kFrequencies entry
  // meant to be refused. BondTermsError must refuse exactly these cases.
  const bool usable = terms.settlement < terms.maturity && terms.frequency != 3;
  Require(usable == !BondTermsError(terms), "terms are refused exactly when unusable");
  if (!usable) return;
  const CouponDates dates = CouponSchedule(terms);
  Require(dates.previous <= terms.settlement && terms.settlement < dates.next,
          "the coupon dates bracket settlement");
  Require(dates.next <= terms.maturity, "no coupon after maturity");
  Require(dates.couponsLeft >= 1, "a coupon is left");
  Require((dates.couponsLeft == 1) == (dates.next == terms.maturity),
          "one coupon left exactly when the next is at maturity");
  Require(MonthIndex(dates.next) - MonthIndex(dates.previous) == 12 / terms.frequency,
          "a coupon period spans 12 / frequency months");
  Require(dates.periodDays > 0 && dates.daysAccrued >= 0 && dates.daysToNext >= 0,
          "days are never negative");
  const bool thirtyDayMonths =
      terms.basis == DayCountBasis::Us30_360 || terms.basis == DayCountBasis::European30_360;
  // On the two 30-day-month bases, the period length comes from the schedule itself. On the other
  // bases it is the calendar days between the bracketing coupon dates, and accrued plus remaining
  // days must equal it exactly.
  const double periodSpan =
      thirtyDayMonths ? dates.periodDays
                      : static_cast<double>(DayNumber(dates.next) - DayNumber(dates.previous));
  Require(dates.daysAccrued + dates.daysToNext == periodSpan,
          "accrued and remaining days make up the period");

  const double accrued = AccruedInterest(terms);
  Require(std::isfinite(accrued) && accrued >= 0, "accrued interest is a figure of zero or more");

  // Long bonds cost thousands of coupons a price; the round trip stays short.
  if (terms.maturity.year - terms.settlement.year > 100) return;
  const double price = BondPrice(terms, yieldPercent);
  Require(std::isfinite(price), "a price at a usable yield is finite");
  const std::optional<double> solved = BondYield(terms, price);
  if (dates.couponsLeft == 1 && dates.daysToNext == 0) {
    // Paid at settlement: the price is the same at every yield.
    Require(!solved.has_value(), "no yield is determined where the price does not depend on it");
  } else {
    Require(solved.has_value(), "a price from a yield has a yield");
    // The tolerance scales with the price but never drops below 1, so a price of 105 allows
    // 1.05e-7 and a price under 1 is held to 1e-9.
    Require(std::abs(BondPrice(terms, *solved) - price) <= 1e-9 * std::max(1.0, std::abs(price)),
            "the solved yield gives the price back");
  }
  const double macaulay = MacaulayDuration(terms, yieldPercent);
  // Time to the last coupon: the coupons after the next one, plus daysToNext over periodDays, all
  // divided by the frequency. For example, three coupons left, a half-yearly bond and daysToNext 0
  // give 2 / 2 = 1 year. The 1e-12 slack in the check absorbs rounding.
  const double yearsLeft =
      (dates.couponsLeft - 1 + dates.daysToNext / dates.periodDays) / terms.frequency;
  Require(macaulay >= 0 && macaulay <= yearsLeft * (1 + 1e-12),
          "the duration lies between now and maturity");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseBoth(data, size);
  // Ten bytes for each date text plus the control bytes at offsets 20 to 23. The call above
  // already checked the whole input as one date text, whatever its length.
  if (size < 24) return 0;
  const std::optional<CivilDate> settlement = ParseBoth(data, 10);
  const std::optional<CivilDate> maturity = ParseBoth(data + 10, 10);
  if (!settlement || !maturity) return 0;
  CheckDayCounts(*settlement, *maturity);

  constexpr int kFrequencies[] = {1, 2, 4, 3};  // 3 must be refused
  // The coupon is byte 22 over 8, so it runs from 0 to 31.875 percent in steps of an eighth.
  const BondTerms terms{.settlement = *settlement,
                        .maturity = *maturity,
                        .couponPercent = data[22] / 8.0,
                        .redemption = 100,
                        .frequency = kFrequencies[data[21] % 4],
                        .basis = kBases[data[20] % 5]};
  // The yield is byte 23 minus 64, over 4. That spans -16 to 47.75 percent in quarter steps; for
  // example, byte 100 gives 9 percent.
  CheckBond(terms, (data[23] - 64) / 4.0);
  return 0;
}
