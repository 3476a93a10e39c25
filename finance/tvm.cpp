#include "finance/tvm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace vertora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

double TimingFactor(const TvmTerms& t) {
  return t.timing == PaymentTiming::Begin ? 1.0 : 0.0;
}

// a·b, where a zero a leaves nothing even if b overflows.
double Times(double a, double b) {
  return a == 0 ? 0.0 : a * b;
}

// value · e^logScale, finite wherever the result is, however large e^logScale.
double Scaled(double value, double logScale) {
  if (value == 0) return 0;
  const double scale = std::exp(logScale);
  if (std::isfinite(scale)) return value * scale;
  return std::copysign(std::exp(logScale + std::log(std::abs(value))), value);
}

// u = ln(1 + r) for the terms' rate r per payment period, without forming r,
// which leaves the range of a double long before u does. NaN at or below
// -100 % per compounding period.
double LogGrowth(const TvmTerms& t) {
  const double perCompounding = t.i / (100 * t.compoundingPerYear);
  if (!(perCompounding > -1)) return kNaN;
  return t.compoundingPerYear / t.paymentsPerYear * std::log1p(perCompounding);
}

// (1 + r·k)/r at r = e^u − 1 (u ≠ 0): 1/r for payments at the end of each
// period, (1 + r)/r = 1/(1 − e^−u) at the beginning; finite where r is not.
double PaymentWeight(const TvmTerms& t, double u) {
  return t.timing == PaymentTiming::Begin ? -1 / std::expm1(-u) : 1 / std::expm1(u);
}

// The balance pv + pmt·(1 + r·k)·(1 − (1+r)^−n)/r + fv·(1+r)^−n at
// u = ln(1 + r), with the size of its terms. It is scaled by (1+r)^n where
// n·u < 0, so that the growth factor in it never exceeds 1: the value keeps
// the sign of the balance and stays finite at any rate.
struct Balance {
  double value;
  double size;  // the sum of the terms' magnitudes, for the rounding error
};

Balance BalanceAt(const TvmTerms& t, double u) {
  if (u == 0) {
    const double payments = t.pmt * t.n;
    return {t.pv + payments + t.fv, std::abs(t.pv) + std::abs(payments) + std::abs(t.fv)};
  }
  const double nu = t.n * u;
  const double paid = t.pmt * PaymentWeight(t, u);
  double terms[3];
  if (nu >= 0) {
    terms[0] = t.pv;
    terms[1] = Times(paid, -std::expm1(-nu));
    terms[2] = Times(t.fv, std::exp(-nu));
  } else {
    terms[0] = Times(t.pv, std::exp(nu));
    terms[1] = Times(paid, std::expm1(nu));
    terms[2] = t.fv;
  }
  return {terms[0] + terms[1] + terms[2],
          std::abs(terms[0]) + std::abs(terms[1]) + std::abs(terms[2])};
}

// log|e^x − 1| for any x, without overflow.
double LogAbsExpm1(double x) {
  return x > 0 ? x + std::log(-std::expm1(-x)) : std::log(-std::expm1(x));
}

// The balance pv + pmt·(1 + r·k)·(1 − (1+r)^−n)/r + fv·(1+r)^−n at u ≠ 0
// divided by its largest term, each term taken through its logarithm: the
// sign and the roots of BalanceAt where its terms leave a double. They do
// when a payment period holds many compounding periods (yearly payments
// compounded monthly), for u then reaches thousands: e^−u and e^−n·u
// underflow, and with PV = 0 nothing else is left to carry the sign.
double NormalizedBalance(const TvmTerms& t, double u) {
  struct Term {
    double sign;
    double log;
  };
  const auto signOf = [](double x) { return static_cast<double>((x > 0) - (x < 0)); };
  const double nu = t.n * u;
  // (1 + r·k)/r is 1/(e^u − 1) at the end, 1/(1 − e^−u) at the beginning:
  // either way of the sign of u.
  const double logWeight = -LogAbsExpm1(t.timing == PaymentTiming::Begin ? -u : u);
  const Term terms[] = {
      {signOf(t.pv), std::log(std::abs(t.pv))},
      {signOf(t.pmt) * signOf(u) * signOf(nu),
       std::log(std::abs(t.pmt)) + logWeight + LogAbsExpm1(-nu)},
      {signOf(t.fv), std::log(std::abs(t.fv)) - nu},
  };
  double largest = -std::numeric_limits<double>::infinity();
  for (const Term& term : terms) {
    if (term.sign != 0) largest = std::max(largest, term.log);
  }
  double sum = 0;
  for (const Term& term : terms) {
    if (term.sign == 0) continue;
    // The largest counts as 1 exactly, even where its logarithm is infinite.
    sum += term.sign * (term.log == largest ? 1.0 : std::exp(term.log - largest));
  }
  return sum;
}

// The balance at u, of the right sign wherever its terms are finite. Below
// this size a term may have lost digits to underflow and still matter.
constexpr double kSmallestFullSize = std::numeric_limits<double>::min() / kEpsilon;

double BalanceValue(const TvmTerms& t, double u) {
  const Balance b = BalanceAt(t, u);
  if (u == 0 || (b.size >= kSmallestFullSize && std::isfinite(b.size))) return b.value;
  return NormalizedBalance(t, u);
}

bool SignsDiffer(double a, double b) {
  return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Refines a root of f on [lo, hi], where f(lo) and f(hi) differ in sign:
// regula falsi with the Illinois correction, bisecting whenever a step
// fails to halve the bracket. Bounded, so it always ends.
template <class F>
double RefineRoot(F f, double lo, double hi, double flo, double fhi) {
  int side = 0;
  for (int step = 0; step < 200; ++step) {
    double mid = (lo * fhi - hi * flo) / (fhi - flo);
    if (!(mid > lo && mid < hi)) mid = lo + (hi - lo) / 2;
    const double fmid = f(mid);
    if (fmid == 0 || hi - lo <= 4 * kEpsilon * std::max(1.0, std::abs(mid))) return mid;
    const double width = hi - lo;
    if (SignsDiffer(fmid, flo)) {
      hi = mid;
      fhi = fmid;
      if (side == -1) flo /= 2;
      side = -1;
    } else {
      lo = mid;
      flo = fmid;
      if (side == 1) fhi /= 2;
      side = 1;
    }
    if (hi - lo > width / 2 && step % 3 == 2) {  // slow progress: bisect once
      const double half = lo + (hi - lo) / 2;
      const double fhalf = f(half);
      if (fhalf == 0) return half;
      if (SignsDiffer(fhalf, flo)) {
        hi = half;
        fhi = fhalf;
      } else {
        lo = half;
        flo = fhalf;
      }
    }
  }
  return lo + (hi - lo) / 2;
}

// The root between a and b (in either order), where f differs in sign.
template <class F>
double RootBetween(F f, double a, double b, double fa, double fb) {
  return a < b ? RefineRoot(f, a, b, fa, fb) : RefineRoot(f, b, a, fb, fa);
}

// The flows the terms stand for: pv + k·pmt now, pmt each period between,
// fv + (1 − k)·pmt at the end (one flow each now and at the end for n ≤ 1).
// By Descartes' rule of signs, at most as many rates balance them as they
// change sign.
int FlowSignChanges(const TvmTerms& t) {
  const double k = TimingFactor(t);
  const double now = t.pv + k * t.pmt;
  const double between = t.n > 1 ? t.pmt : 0.0;
  const double end = t.fv + (1 - k) * t.pmt;
  int changes = 0;
  double last = 0;
  for (double flow : {now, between, end}) {
    if (flow == 0) continue;
    if (SignsDiffer(flow, last)) ++changes;
    last = flow;
  }
  return changes;
}

// The balance where the rate does not change it: no payments (N = 0),
// nothing but PV, or one payment that falls due with PV (at the start) or
// with FV (at the end) and nothing at the other end.
std::optional<double> BalanceAtAnyRate(const TvmTerms& t) {
  if (t.n == 0) return t.pv + t.fv;
  if (t.pmt == 0 && t.fv == 0) return t.pv;
  if (t.n == 1 && t.timing == PaymentTiming::Begin && t.fv == 0) return t.pv + t.pmt;
  if (t.n == 1 && t.timing == PaymentTiming::End && t.pmt + t.fv == 0) return t.pv;
  return std::nullopt;
}

// The range of u = ln(1 + r) searched for a rate: beyond it the annual rate
// in percent is no double above −100 % (too large, or too close to −100 %).
struct SearchRange {
  double lowest;
  double highest;
};

SearchRange RangeOf(const TvmTerms& t) {
  // Annual rate = 100·c·expm1(p/c·u): finite below ln(DBL_MAX / (100·c)), and
  // told apart from −100·c above p/c·u = −36.
  const double perPayment = t.compoundingPerYear / t.paymentsPerYear;
  const double largest =
      std::log(std::numeric_limits<double>::max() / 100) - std::log(t.compoundingPerYear) - 1e-3;
  return {-36 * perPayment, largest * perPayment};
}

// The first step out from r = 0 when bracketing: a small fraction of a
// rate per period that is plausible for the term.
double FirstStep(const TvmTerms& t, double end) {
  return std::copysign(std::min({5.0, 600 / std::max(std::abs(t.n), 1.0), std::abs(end)}) / 1024,
                       end);
}

// A bracket [inner, outer] of a sign change of f, from the points from,
// from + step, from + 2·step, from + 4·step, … up to `end`: the first point
// where f has the sign of `sign`, and the point before it. fInner holds f at
// `from` on entry, and both values on return.
template <class F>
std::optional<std::pair<double, double>> StepOut(F f, double from, double step, double end,
                                                 double sign, double& fInner, double& fOuter) {
  double inner = from;
  for (;; step *= 2) {
    const double outer = std::abs(step) >= std::abs(end - from) ? end : from + step;
    fOuter = f(outer);
    if (fOuter == 0) {
      fInner = 0;
      return std::pair(outer, outer);  // a rate exactly here
    }
    if (fOuter * sign > 0) return std::pair(inner, outer);
    if (outer == end) return std::nullopt;
    inner = outer;
    fInner = fOuter;
  }
}

// Where g (a lifted balance, unimodal) is least between 0 and `end`: steps
// out from 0 until g rises or levels off within rounding (far from 0 the
// balance is flat, its differences rounding's), then golden-section search
// between the points either side of the last descent.
template <class G>
double LeastBetween(G g, double step, double end) {
  double before = 0, at = 0;
  auto gAt = g(0.0);
  double after = 0;
  for (;; step *= 2) {
    after = std::abs(step) >= std::abs(end) ? end : step;
    const auto gAfter = g(after);
    if (!(gAfter.value < gAt.value - gAt.noise - gAfter.noise)) break;  // no clear descent
    before = at;
    at = after;
    gAt = gAfter;
    if (after == end) return end;
  }
  constexpr double kGolden = 0.6180339887498949;
  double a = before;  // the end nearer 0
  double b = after;
  double c = b - kGolden * (b - a);
  double d = a + kGolden * (b - a);
  auto gc = g(c);
  auto gd = g(d);
  for (int i = 0; i < 200 && std::abs(b - a) > 1e-10 * std::max(std::abs(a), std::abs(b)); ++i) {
    if (gc.value <= gd.value) {
      b = d;
      d = c;
      gd = gc;
      c = b - kGolden * (b - a);
      gc = g(c);
    } else {
      a = c;
      c = d;
      gc = gd;
      d = a + kGolden * (b - a);
      gd = g(d);
    }
  }
  return a + (b - a) / 2;
}

// The rates u ≠ 0 on the side of 0 towards `end` where the balance is zero.
// On each side the scaled balance has at most one extremum (its derivative
// is an exponential sum whose coefficients change sign at most once), so a
// side holds two rates at most: one where the balance has opposite signs at
// 0 and at the end; none or two, either side of its extremum, where it has
// the same sign.
void RatesOnSide(const TvmTerms& t, double end, bool lookForTwo, std::vector<double>& rates) {
  const auto f = [&](double u) { return BalanceValue(t, u); };
  const double atZero = f(0);
  const double step = FirstStep(t, end);
  const double atEnd = f(end);
  if (atEnd == 0) return;  // a balance that vanishes in the limit, no rate
  const double sign = atEnd > 0 ? 1.0 : -1.0;
  if (SignsDiffer(atZero, atEnd)) {
    double fInner = atZero, fOuter = atEnd;
    if (const auto bracket = StepOut(f, 0, step, end, sign, fInner, fOuter)) {
      rates.push_back(RootBetween(f, bracket->first, bracket->second, fInner, fOuter));
    }
    return;
  }
  if (!lookForTwo) return;
  struct Lifted {
    double value;
    double noise;
  };
  const auto lifted = [&](double u) {
    const Balance b = BalanceAt(t, u);
    return Lifted{sign * b.value, 8 * kEpsilon * b.size};
  };
  const double least = LeastBetween(lifted, step, end);
  const Lifted atLeast = lifted(least);
  // With a rate at 0, this side holds one more at most, where the balance
  // clearly crosses zero; near 0 it only touches zero there.
  if (atZero == 0 && !(atLeast.value < -atLeast.noise)) return;
  if (atZero != 0 && std::abs(atLeast.value) <= atLeast.noise) {
    rates.push_back(least);  // touches zero: a double rate, as rounding can tell
    return;
  }
  if (!(atLeast.value < 0)) return;
  const double fLeast = sign * atLeast.value;
  if (atZero != 0) rates.push_back(RootBetween(f, 0, least, atZero, fLeast));
  double fInner = fLeast, fOuter = atEnd;
  const double stepBeyond = std::copysign(std::max(std::abs(step), std::abs(least)), end);
  if (const auto bracket = StepOut(f, least, stepBeyond, end, sign, fInner, fOuter)) {
    rates.push_back(RootBetween(f, bracket->first, bracket->second, fInner, fOuter));
  }
}

// Every u = ln(1 + r) in the search range where the balance is zero.
std::vector<double> BalancingRates(const TvmTerms& t, int signChanges) {
  const SearchRange range = RangeOf(t);
  std::vector<double> rates;
  if (BalanceValue(t, 0) == 0) rates.push_back(0);
  if (signChanges <= 1) {
    // One rate at most: it lies on the side where the balance changes sign.
    if (rates.empty()) RatesOnSide(t, range.highest, false, rates);
    if (rates.empty()) RatesOnSide(t, range.lowest, false, rates);
    return rates;
  }
  // Two rates at most. Where the balance has the same sign at 0 as at both
  // ends, both lie on the side its slope at 0 falls towards; the slope of
  // pv + pmt·(n − u·S) + fv·(1 − n·u) near 0, S being the sum of the
  // payments' times: n(n+1)/2 at the end of each period, n(n−1)/2 at the start.
  const double k = TimingFactor(t);
  const double paymentTimes = t.n * (t.n + 1 - 2 * k) / 2;
  const double slope = -(t.pmt * paymentTimes + t.fv * t.n);
  const double slopeSize = std::abs(t.pmt * paymentTimes) + std::abs(t.fv * t.n);
  const double atZero = BalanceValue(t, 0);
  const bool clearSlope = std::abs(slope) > 1e-9 * slopeSize;
  // Moving from 0 towards positive u, the balance heads to 0 when the slope
  // and the value differ in sign.
  const bool fallsUp = SignsDiffer(slope, atZero) || atZero == 0;
  const bool fallsDown = SignsDiffer(-slope, atZero) || atZero == 0;
  RatesOnSide(t, range.highest, !clearSlope || fallsUp, rates);
  RatesOnSide(t, range.lowest, !clearSlope || fallsDown, rates);
  return rates;
}

TvmSolution Unsolved(std::u16string why) {
  return {kNaN, std::move(why), std::nullopt};
}

// A figure past every double is still the answer: the worksheet's field says it is too
// large to show.
TvmSolution Checked(double value) {
  if (!std::isfinite(value)) return {std::numeric_limits<double>::infinity(), {}, std::nullopt};
  return {value + 0.0, {}, std::nullopt};
}

constexpr char16_t kRateTooLow[] = u"The interest rate must stay above -100 % per period.";

}  // namespace

double PeriodicRate(double annualPercent, double paymentsPerYear, double compoundingPerYear) {
  const double perCompounding = annualPercent / (100 * compoundingPerYear);
  if (!(perCompounding > -1)) return kNaN;
  return std::expm1(compoundingPerYear / paymentsPerYear * std::log1p(perCompounding));
}

double AnnualRate(double periodicRate, double paymentsPerYear, double compoundingPerYear) {
  return 100 * compoundingPerYear *
         std::expm1(paymentsPerYear / compoundingPerYear * std::log1p(periodicRate));
}

// Each solver below writes the balance in the form whose growth factor, e^(n·u)
// or e^(−n·u), stays at most 1, and scales the result by the other in
// logarithms: no overflow in between, and 0 · ∞ never arises.

TvmSolution SolveFutureValue(const TvmTerms& t) {
  const double u = LogGrowth(t);
  if (std::isnan(u)) return Unsolved(kRateTooLow);
  if (u == 0) return Checked(-(t.pv + t.pmt * t.n));
  const double nu = t.n * u;
  const double paid = t.pmt * PaymentWeight(t, u);
  if (nu <= 0) return Checked(-(Times(t.pv, std::exp(nu)) + Times(paid, std::expm1(nu))));
  return Checked(-Scaled(t.pv + Times(paid, -std::expm1(-nu)), nu));
}

TvmSolution SolvePresentValue(const TvmTerms& t) {
  const double u = LogGrowth(t);
  if (std::isnan(u)) return Unsolved(kRateTooLow);
  if (u == 0) return Checked(-(t.fv + t.pmt * t.n));
  const double nu = t.n * u;
  const double paid = t.pmt * PaymentWeight(t, u);
  if (nu >= 0) return Checked(-(Times(t.fv, std::exp(-nu)) + Times(paid, -std::expm1(-nu))));
  return Checked(-Scaled(t.fv + Times(paid, std::expm1(nu)), -nu));
}

TvmSolution SolvePayment(const TvmTerms& t) {
  const double u = LogGrowth(t);
  if (std::isnan(u)) return Unsolved(kRateTooLow);
  const double nu = t.n * u;
  double owed = 0, perPayment = 0;  // the payment is −owed / perPayment
  if (u == 0) {
    owed = t.pv + t.fv;
    perPayment = t.n;
  } else if (nu >= 0) {
    owed = t.pv + Times(t.fv, std::exp(-nu));
    perPayment = PaymentWeight(t, u) * -std::expm1(-nu);
  } else {
    owed = Times(t.pv, std::exp(nu)) + t.fv;
    perPayment = PaymentWeight(t, u) * std::expm1(nu);
  }
  if (perPayment == 0) {
    return Unsolved(u"With no payments (N = 0) there is no payment to solve for.");
  }
  return Checked(-owed / perPayment);
}

TvmSolution SolvePaymentCount(const TvmTerms& t) {
  const double u = LogGrowth(t);
  if (std::isnan(u)) return Unsolved(kRateTooLow);
  double n = kNaN;
  if (u == 0) {
    if (t.pmt == 0) {
      return Unsolved(
          u"With a zero rate and a zero payment no number of payments balances PV and FV.");
    }
    n = -(t.pv + t.fv) / t.pmt;
  } else {
    // pv·G + c·(G − 1) + fv = 0 with G = (1+r)^n and c = pmt·(1 + r·k)/r.
    const double c = t.pmt * PaymentWeight(t, u);
    const double growth = (c - t.fv) / (t.pv + c);
    if (!(growth > 0) || !std::isfinite(growth)) {
      return Unsolved(
          u"No number of payments balances these values: the payments never bring PV to FV.");
    }
    n = std::log(growth) / u;
  }
  if (n < 0) {
    return Unsolved(
        u"These values balance only at a negative number of payments, which is no solution.");
  }
  return Checked(n == 0 ? 0.0 : n);
}

TvmSolution SolveInterestRate(const TvmTerms& t) {
  if (const auto constant = BalanceAtAnyRate(t)) {
    if (*constant == 0) {
      return Unsolved(
          u"Every interest rate balances these values: the rate does not change them, so there "
          u"is no one rate to solve for.");
    }
    return Unsolved(
        u"No interest rate balances these values: the rate does not change them, and they do "
        u"not balance.");
  }
  const int signChanges = FlowSignChanges(t);
  if (signChanges == 0) {
    return Unsolved(
        u"No interest rate balances these values: check the signs of PV, PMT and FV "
        u"(money paid out is negative, money received positive).");
  }
  std::vector<double> roots = BalancingRates(t, signChanges);
  if (roots.empty() && signChanges == 1) {
    return Unsolved(
        u"The interest rate that balances these values lies outside the range searched: it is "
        u"too close to -100 % or too large to show.");
  }
  if (roots.empty())
    return Unsolved(u"No interest rate in the range searched balances these values.");
  std::vector<double> rates;
  for (double u : roots) {
    rates.push_back(100 * t.compoundingPerYear *
                    std::expm1(t.paymentsPerYear / t.compoundingPerYear * u));
  }
  std::sort(rates.begin(), rates.end(),
            [](double a, double b) { return std::abs(a) < std::abs(b); });
  TvmSolution solution = Checked(rates.front());
  if (solution.solved() && rates.size() > 1) solution.otherValue = rates[1];
  return solution;
}

}  // namespace vertora
