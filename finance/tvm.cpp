#include "finance/tvm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vertora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double TimingFactor(const TvmTerms& t) {
  return t.timing == PaymentTiming::Begin ? 1.0 : 0.0;
}

// The value today of the terms at a rate per period given as u = ln(1 + r):
// pv + pmt·(1 + r·k)·(1 − (1+r)^−n)/r + fv·(1+r)^−n. It has the sign of the
// balance equation and stays finite where (1+r)^n overflows.
double PresentBalance(const TvmTerms& t, double u) {
  const double k = TimingFactor(t);
  if (u == 0) return t.pv + t.pmt * t.n + t.fv;
  const double r = std::expm1(u);
  const double discount = std::exp(-t.n * u);
  const double annuity = -std::expm1(-t.n * u) / r;
  return t.pv + t.pmt * (1 + r * k) * annuity + t.fv * discount;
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
    if (fmid == 0 ||
        hi - lo <= 4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(mid))) {
      return mid;
    }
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

// Sign changes in the flows pv + k·pmt, pmt, ..., pmt, fv + (1 − k)·pmt:
// by Descartes' rule of signs, at most that many rates balance them.
int FlowSignChanges(const TvmTerms& t) {
  const double k = TimingFactor(t);
  int changes = 0;
  double last = 0;
  for (double flow : {t.pv + k * t.pmt, t.pmt, t.fv + (1 - k) * t.pmt}) {
    if (flow == 0) continue;
    if (SignsDiffer(flow, last)) ++changes;
    last = flow;
  }
  return changes;
}

// Every u = ln(1 + r), for rates from −99.9 % to about +14700 % per period,
// where the present balance is zero; the range ends are kept where (1+r)^n
// stays representable.
std::vector<double> BalancingRates(const TvmTerms& t) {
  const auto f = [&](double u) { return PresentBalance(t, u); };
  const double lo = -std::min(7.0, 600.0 / std::max(t.n, 1.0));
  const double hi = std::min(5.0, 600.0 / std::max(t.n, 1.0));
  const double atZero = f(0);
  if (atZero == 0) return {0.0};

  // One sign change, one rate at most: step out from r = 0 with doubling
  // steps until the balance changes sign, then refine.
  if (FlowSignChanges(t) <= 1) {
    for (const double end : {hi, lo}) {
      double inner = 0;
      double fInner = atZero;
      for (double step = end / 1024;; step *= 2) {
        const double outer = std::abs(step) >= std::abs(end) ? end : step;
        const double fOuter = f(outer);
        if (fOuter == 0) return {outer};
        if (SignsDiffer(fInner, fOuter))
          return {RefineRoot(f, std::min(inner, outer), std::max(inner, outer),
                             inner < outer ? fInner : fOuter, inner < outer ? fOuter : fInner)};
        if (outer == end) break;
        inner = outer;
        fInner = fOuter;
      }
    }
    return {};
  }

  // Two sign changes: the balance has one extremum, and its two ends share a
  // sign. Golden-section search finds the extremum; if the balance crosses
  // zero there, one rate lies on each side of it.
  const double side = f(lo) > 0 ? 1.0 : -1.0;
  const auto lifted = [&](double u) { return side * f(u); };
  constexpr double kGolden = 0.6180339887498949;
  double a = lo;
  double b = hi;
  double c = b - kGolden * (b - a);
  double d = a + kGolden * (b - a);
  double fc = lifted(c);
  double fd = lifted(d);
  for (int step = 0; step < 120 && b - a > 1e-14; ++step) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - kGolden * (b - a);
      fc = lifted(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + kGolden * (b - a);
      fd = lifted(d);
    }
  }
  const double extremum = (a + b) / 2;
  const double atExtremum = f(extremum);
  if (atExtremum == 0) return {extremum};
  std::vector<double> roots;
  if (SignsDiffer(atExtremum, f(lo)))
    roots.push_back(RefineRoot(f, lo, extremum, f(lo), atExtremum));
  if (SignsDiffer(atExtremum, f(hi)))
    roots.push_back(RefineRoot(f, extremum, hi, atExtremum, f(hi)));
  return roots;
}

TvmSolution Unsolved(std::u16string why) {
  return {kNaN, std::move(why), std::nullopt};
}

TvmSolution Checked(double value) {
  if (!std::isfinite(value)) return Unsolved(u"The result is too large to show.");
  return {value, {}, std::nullopt};
}

// At the terms' rate: (1+r)^n and ((1+r)^n − 1)/r for the future, and
// (1+r)^−n and (1 − (1+r)^−n)/r for today, all without cancellation. The
// values today never overflow.
struct Growth {
  double r;
  double power;
  double annuity;
  double discount;
  double presentAnnuity;
};

Growth GrowthOf(const TvmTerms& t) {
  const double r = PeriodicRate(t.i, t.paymentsPerYear, t.compoundingPerYear);
  const double u = std::log1p(r);
  if (r == 0) return {0, 1, t.n, 1, t.n};
  return {r, std::exp(t.n * u), std::expm1(t.n * u) / r, std::exp(-t.n * u),
          -std::expm1(-t.n * u) / r};
}

bool RateTooLow(const TvmTerms& t) {
  return !(PeriodicRate(t.i, t.paymentsPerYear, t.compoundingPerYear) > -1);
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

TvmSolution SolveFutureValue(const TvmTerms& t) {
  if (RateTooLow(t)) return Unsolved(kRateTooLow);
  const Growth g = GrowthOf(t);
  return Checked(-(t.pv * g.power + t.pmt * (1 + g.r * TimingFactor(t)) * g.annuity));
}

TvmSolution SolvePresentValue(const TvmTerms& t) {
  if (RateTooLow(t)) return Unsolved(kRateTooLow);
  const Growth g = GrowthOf(t);
  return Checked(-(t.fv * g.discount + t.pmt * (1 + g.r * TimingFactor(t)) * g.presentAnnuity));
}

TvmSolution SolvePayment(const TvmTerms& t) {
  if (RateTooLow(t)) return Unsolved(kRateTooLow);
  const Growth g = GrowthOf(t);
  const double perPayment = (1 + g.r * TimingFactor(t)) * g.presentAnnuity;
  if (perPayment == 0) {
    return Unsolved(u"With no payments (N = 0) there is no payment to solve for.");
  }
  return Checked(-(t.pv + t.fv * g.discount) / perPayment);
}

TvmSolution SolvePaymentCount(const TvmTerms& t) {
  if (RateTooLow(t)) return Unsolved(kRateTooLow);
  const double r = PeriodicRate(t.i, t.paymentsPerYear, t.compoundingPerYear);
  double n = kNaN;
  if (r == 0) {
    if (t.pmt == 0) {
      return Unsolved(
          u"With a zero rate and a zero payment no number of payments balances PV and FV.");
    }
    n = -(t.pv + t.fv) / t.pmt;
  } else {
    // pv·G + c·(G − 1) + fv = 0 with G = (1+r)^n and c = pmt·(1 + r·k)/r.
    const double c = t.pmt * (1 + r * TimingFactor(t)) / r;
    const double growth = (c - t.fv) / (t.pv + c);
    if (!(growth > 0) || !std::isfinite(growth)) {
      return Unsolved(
          u"No number of payments balances these values: the payments never bring PV to FV.");
    }
    n = std::log(growth) / std::log1p(r);
  }
  if (n < 0) {
    return Unsolved(
        u"These values balance only at a negative number of payments, which is no solution.");
  }
  return Checked(n == 0 ? 0.0 : n);
}

TvmSolution SolveInterestRate(const TvmTerms& t) {
  std::vector<double> roots = BalancingRates(t);
  if (roots.empty()) {
    return Unsolved(
        u"No interest rate balances these values: check the signs of PV, PMT and FV "
        u"(money paid out is negative, money received positive).");
  }
  std::vector<double> rates;
  for (double u : roots)
    rates.push_back(AnnualRate(std::expm1(u), t.paymentsPerYear, t.compoundingPerYear));
  std::sort(rates.begin(), rates.end(),
            [](double a, double b) { return std::abs(a) < std::abs(b); });
  TvmSolution solution = Checked(rates.front());
  if (solution.solved() && rates.size() > 1) solution.otherValue = rates[1];
  return solution;
}

}  // namespace vertora
