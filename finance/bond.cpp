#include "finance/bond.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "forms/utf.h"

namespace vertora {
namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// The per-period rates BondYield searches between.
constexpr double kLowestRate = -0.9;
constexpr double kHighestRate = 10;
// Enough for bisection alone to shrink that bracket below double precision.
constexpr int kMaxYieldSteps = 200;
// A rate step this small ends the search: a millionth of a millionth of a
// percent a year, far below the six decimals shown.
constexpr double kRateTolerance = 1e-15;

bool Usable(const BondTerms& terms) {
  return !BondTermsError(terms).has_value();
}

// The coupon date `periods` coupon periods before maturity.
CivilDate CouponDateBefore(const BondTerms& terms, int periods) {
  CivilDate date = AddMonths(terms.maturity, -periods * (12 / terms.frequency));
  const bool maturesAtMonthEnd =
      terms.maturity.day == DaysInMonth(terms.maturity.year, terms.maturity.month);
  if (maturesAtMonthEnd) date.day = DaysInMonth(date.year, date.month);
  return date;
}

double CouponPerPeriod(const BondTerms& terms) {
  return terms.couponPercent / terms.frequency;
}

// The cash flows discounted at compound interest, with the sums that
// durations and the yield search need. Times count coupon periods from
// settlement: the first flow at DSC/E, then one period apart. Below a yield
// of 0 the sums are kept scaled by e^−logScale, the largest discount factor
// of a flow, so that they stay finite at any yield: their ratios, the
// durations, stay exact, and only a price beyond a double overflows.
struct DiscountedFlows {
  double logScale = 0;
  double presentValue = 0;  // the dirty price · e^−logScale
  double timeWeighted = 0;  // sum of t * PV(t) · e^−logScale
  double convexity = 0;     // sum of t * (t + 1) * PV(t) · e^−logScale

  // A scaled sum at its true size; zero stays zero however large the scale.
  double Unscaled(double sum) const {
    if (logScale == 0 || sum == 0) return sum;
    const double scale = std::exp(logScale);
    if (std::isfinite(scale)) return sum * scale;
    return std::copysign(std::exp(logScale + std::log(std::abs(sum))), sum);
  }
};

DiscountedFlows Discount(const BondTerms& terms, const CouponDates& dates, double rate) {
  const double coupon = CouponPerPeriod(terms);
  const double growth = std::log1p(rate);
  const double firstTime = dates.daysToNext / dates.periodDays;
  DiscountedFlows flows;
  // From the flow with the largest discount factor on: the first above a
  // yield of 0, unscaled (every factor at most 1); the last below it, scaled
  // to 1.
  const bool forward = growth >= 0;
  int k = forward ? 1 : dates.couponsLeft;
  const int direction = forward ? 1 : -1;
  const double factor = forward ? 1 / (1 + rate) : 1 + rate;
  double time = firstTime + (k - 1);
  if (!forward) flows.logScale = -time * growth;
  double discount = forward ? std::exp(-firstTime * growth) : 1.0;
  for (int flow = 0; flow < dates.couponsLeft; ++flow) {
    const double cashFlow = k == dates.couponsLeft ? coupon + terms.redemption : coupon;
    // A zero coupon adds nothing, even where the discount factor underflows.
    const double value = cashFlow == 0 ? 0 : cashFlow * discount;
    flows.presentValue += value;
    flows.timeWeighted += time * value;
    flows.convexity += time * (time + 1) * value;
    k += direction;
    time += direction;
    discount *= factor;
  }
  return flows;
}

double AccruedPerPeriod(const BondTerms& terms, const CouponDates& dates) {
  return CouponPerPeriod(terms) * dates.daysAccrued / dates.periodDays;
}

// The clean price at a per-period rate and its slope by that rate.
struct PriceAndSlope {
  double price;
  double slope;
};

PriceAndSlope CleanPrice(const BondTerms& terms, const CouponDates& dates, double rate) {
  const double accrued = AccruedPerPeriod(terms, dates);
  if (dates.couponsLeft == 1) {
    const double time = dates.daysToNext / dates.periodDays;
    const double growth = 1 + rate * time;
    if (!(growth > 0)) return {kNotANumber, kNotANumber};
    const double paid = terms.redemption + CouponPerPeriod(terms);
    return {paid / growth - accrued, -paid * time / (growth * growth)};
  }
  const DiscountedFlows flows = Discount(terms, dates, rate);
  return {flows.Unscaled(flows.presentValue) - accrued,
          -flows.Unscaled(flows.timeWeighted) / (1 + rate)};
}

// Whether any payment lies after settlement as the basis counts days.
bool DependsOnYield(const CouponDates& dates) {
  return dates.couponsLeft > 1 || dates.daysToNext > 0;
}

// The per-period rate of an annual yield in percent; NaN below -100 %.
double RateOf(const BondTerms& terms, double yieldPercent) {
  const double rate = yieldPercent / 100 / terms.frequency;
  return rate > -1 ? rate : kNotANumber;
}

}  // namespace

std::optional<std::u16string> BondTermsError(const BondTerms& terms) {
  if (!IsCalendarDate(terms.settlement)) return u"The settlement date is not a calendar date.";
  if (!IsCalendarDate(terms.maturity)) return u"The maturity date is not a calendar date.";
  if (!(terms.settlement < terms.maturity)) {
    return U16("The settlement date (" + FormatIsoDate(terms.settlement) +
               ") must come before the maturity date (" + FormatIsoDate(terms.maturity) + ").");
  }
  if (terms.frequency != 1 && terms.frequency != 2 && terms.frequency != 4) {
    return u"The frequency must be 1, 2 or 4 coupons a year.";
  }
  if (!(terms.couponPercent >= 0) || !std::isfinite(terms.couponPercent)) {
    return u"The coupon rate must be zero or more.";
  }
  if (!(terms.redemption > 0) || !std::isfinite(terms.redemption)) {
    return u"The redemption value must be more than zero.";
  }
  return std::nullopt;
}

std::optional<std::u16string> BondYieldError(const BondTerms& terms, double yieldPercent) {
  if (!Usable(terms)) return BondTermsError(terms);
  if (!std::isfinite(yieldPercent) || std::isnan(RateOf(terms, yieldPercent))) {
    return U16("The yield must be a number above -" + std::to_string(100 * terms.frequency) +
               " % with " + std::to_string(terms.frequency) + " coupons a year.");
  }
  return std::nullopt;
}

CouponDates CouponSchedule(const BondTerms& terms) {
  CouponDates dates;
  if (!Usable(terms)) return dates;
  // Start near the answer from the months in between; the loops then move
  // at most a period or two.
  const int monthsApart = (terms.maturity.year - terms.settlement.year) * 12 +
                          (terms.maturity.month - terms.settlement.month);
  int periods = std::max(1, monthsApart / (12 / terms.frequency));
  while (CouponDateBefore(terms, periods) > terms.settlement) ++periods;
  while (periods > 1 && CouponDateBefore(terms, periods - 1) <= terms.settlement) --periods;

  dates.previous = CouponDateBefore(terms, periods);
  dates.next = CouponDateBefore(terms, periods - 1);
  dates.couponsLeft = periods;
  dates.periodDays = CouponPeriodDays(terms.basis, dates.previous, dates.next, terms.frequency);
  dates.daysAccrued =
      static_cast<double>(DaysBetween(terms.basis, dates.previous, terms.settlement));
  const bool thirtyDayMonths =
      terms.basis == DayCountBasis::Us30_360 || terms.basis == DayCountBasis::European30_360;
  if (thirtyDayMonths) {
    // 30-day months can make a period from February longer than E (30E/360
    // counts 2027-02-28 to 2027-08-29 as 181 days); at most one full coupon
    // accrues.
    dates.daysAccrued = std::min(dates.daysAccrued, dates.periodDays);
    dates.daysToNext = dates.periodDays - dates.daysAccrued;
  } else {
    dates.daysToNext = static_cast<double>(DaysBetween(terms.basis, terms.settlement, dates.next));
  }
  return dates;
}

double AccruedInterest(const BondTerms& terms) {
  if (!Usable(terms)) return kNotANumber;
  return AccruedPerPeriod(terms, CouponSchedule(terms));
}

double BondPrice(const BondTerms& terms, double yieldPercent) {
  if (BondYieldError(terms, yieldPercent)) return kNotANumber;
  return CleanPrice(terms, CouponSchedule(terms), RateOf(terms, yieldPercent)).price;
}

bool PriceDependsOnYield(const BondTerms& terms) {
  return Usable(terms) && DependsOnYield(CouponSchedule(terms));
}

std::optional<double> BondYield(const BondTerms& terms, double cleanPrice) {
  if (!Usable(terms) || !std::isfinite(cleanPrice)) return std::nullopt;
  const CouponDates dates = CouponSchedule(terms);
  if (!DependsOnYield(dates)) return std::nullopt;
  // The price falls as the rate rises: the root lies where the excess
  // changes sign, and [low, high] always keeps it inside.
  const auto excess = [&](double rate) {
    PriceAndSlope at = CleanPrice(terms, dates, rate);
    at.price -= cleanPrice;
    return at;
  };
  double low = kLowestRate;
  double high = kHighestRate;
  const double excessLow = excess(low).price;
  const double excessHigh = excess(high).price;
  const auto yieldOf = [&](double rate) { return rate * terms.frequency * 100; };
  if (!(excessLow >= 0 && excessHigh <= 0)) return std::nullopt;
  if (excessLow == 0) return yieldOf(low);
  if (excessHigh == 0) return yieldOf(high);

  // Start from the usual estimate: the coupon plus the gain to redemption
  // spread over the periods left, on the mean of price and redemption.
  const double periods = dates.couponsLeft - 1 + dates.daysToNext / dates.periodDays;
  const double estimate = (CouponPerPeriod(terms) + (terms.redemption - cleanPrice) / periods) /
                          ((terms.redemption + cleanPrice) / 2);
  double rate = std::isfinite(estimate) ? std::clamp(estimate, low / 2, high / 2) : 0.0;
  double step = high - low;
  double stepBefore = step;
  for (int i = 0; i < kMaxYieldSteps; ++i) {
    const PriceAndSlope at = excess(rate);
    if (at.price == 0) return yieldOf(rate);
    (at.price > 0 ? low : high) = rate;
    const double newton = rate - at.price / at.slope;
    // Halve the bracket when Newton leaves it, or when it would not at least
    // halve the step before last (a flat or misleading slope).
    const bool newtonHelps = std::isfinite(newton) && newton > low && newton < high &&
                             std::abs(2 * at.price) <= std::abs(stepBefore * at.slope);
    const double next = newtonHelps ? newton : low + (high - low) / 2;
    stepBefore = step;
    step = next - rate;
    rate = next;
    if (std::abs(step) <= kRateTolerance * (1 + std::abs(rate))) break;
  }
  return yieldOf(rate);
}

double MacaulayDuration(const BondTerms& terms, double yieldPercent) {
  if (BondYieldError(terms, yieldPercent)) return kNotANumber;
  const DiscountedFlows flows = Discount(terms, CouponSchedule(terms), RateOf(terms, yieldPercent));
  return flows.timeWeighted / flows.presentValue / terms.frequency;
}

double ModifiedDuration(const BondTerms& terms, double yieldPercent) {
  if (BondYieldError(terms, yieldPercent)) return kNotANumber;
  return MacaulayDuration(terms, yieldPercent) / (1 + RateOf(terms, yieldPercent));
}

double Convexity(const BondTerms& terms, double yieldPercent) {
  if (BondYieldError(terms, yieldPercent)) return kNotANumber;
  const double rate = RateOf(terms, yieldPercent);
  const DiscountedFlows flows = Discount(terms, CouponSchedule(terms), rate);
  const double perYear = terms.frequency * (1 + rate);
  return flows.convexity / flows.presentValue / (perYear * perYear);
}

}  // namespace vertora
