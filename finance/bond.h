// Bond arithmetic per 100 of face value: the coupon dates around the
// settlement date, accrued interest, the clean price at a yield and the yield
// at a price, and the duration and convexity at a yield.
//
// Coupon dates step back from the maturity date by 12 / frequency months,
// each counted from the maturity date and clamped to the end of a shorter
// month; a bond maturing on the last day of a month pays on the last day of
// each coupon month (2027-02-28 semi-annual: 2026-08-31, 2027-02-28).
//
// With C = coupon / frequency, A the days from the previous coupon to the
// settlement date, DSC the days from settlement to the next coupon, E the
// days of the coupon period (all as the basis counts them) and N the coupons
// left, the clean price at a yield y, r = y / frequency, is
//   with N > 1:  sum over k = 1..N of C / (1 + r)^(k - 1 + DSC/E)
//                + redemption / (1 + r)^(N - 1 + DSC/E) - C * A/E,
//   with N = 1:  (redemption + C) / (1 + r * DSC/E) - C * A/E   (simple interest).
// On the 30-day bases DSC is E - A (A at most E), so a period holds E days.
//
// Every function here expects terms that BondTermsError accepts; on others
// the figures are not-a-number and the coupon dates are left at their
// defaults, never a crash.
#pragma once

#include <optional>
#include <string>

#include "finance/day_count.h"
#include "forms/calendar.h"

namespace vertora {

struct BondTerms {
  CivilDate settlement;
  CivilDate maturity;
  double couponPercent = 0;  // a year, of face value
  double redemption = 100;   // paid at maturity, per 100 of face value
  int frequency = 2;         // coupons a year: 1, 2 or 4
  DayCountBasis basis = DayCountBasis::Us30_360;
};

struct CouponDates {
  CivilDate previous;      // the last coupon date on or before settlement
  CivilDate next;          // the first coupon date after settlement
  int couponsLeft = 0;     // coupon dates after settlement, maturity included
  double daysAccrued = 0;  // A: previous coupon to settlement
  double daysToNext = 0;   // DSC: settlement to the next coupon
  double periodDays = 0;   // E: the coupon period holding the settlement date
};

// What is wrong with the terms in plain words, or nothing when they are
// usable: calendar dates, settlement before maturity, frequency 1, 2 or 4,
// a coupon of zero or more, a redemption above zero.
std::optional<std::u16string> BondTermsError(const BondTerms& terms);

// What is wrong with a yield for these terms, or nothing: it must be a number
// above -100 % per coupon period (-200 % a year at two coupons a year).
std::optional<std::u16string> BondYieldError(const BondTerms& terms, double yieldPercent);

CouponDates CouponSchedule(const BondTerms& terms);

// Interest accrued from the previous coupon to settlement, per 100: C * A/E.
double AccruedInterest(const BondTerms& terms);

// The clean price per 100 at an annual yield in percent.
double BondPrice(const BondTerms& terms, double yieldPercent);

// Whether the price depends on the yield at all: not when the one payment
// left falls due at settlement as the basis counts days (30/360 or 30E/360
// from the day before a month-end maturity: 0 days to the next coupon).
bool PriceDependsOnYield(const BondTerms& terms);

// The annual yield in percent at which the clean price is `cleanPrice`,
// found by Newton steps kept inside a bracket that halves whenever they
// stray, in a bounded number of steps. Nothing when no yield from -90 % to
// +1000 % per coupon period gives that price (a price of zero or less, one
// too high for the coupons, one that is not a number), or when the price
// does not depend on the yield.
std::optional<double> BondYield(const BondTerms& terms, double cleanPrice);

// Macaulay duration in years: the cash flows' times weighted by their present
// values, discounted at compound interest (also with one coupon left).
double MacaulayDuration(const BondTerms& terms, double yieldPercent);
// Macaulay duration / (1 + r): the relative price change per unit of yield.
double ModifiedDuration(const BondTerms& terms, double yieldPercent);
// Convexity in years squared: the second derivative of the price by the
// yield over the price (compound discounting).
double Convexity(const BondTerms& terms, double yieldPercent);

}  // namespace vertora
