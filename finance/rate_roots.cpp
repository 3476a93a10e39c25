#include "finance/rate_roots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace vertora {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// The range of s = ln(1 + r) searched on each side of r = 0: beyond it the rate in percent is no
// longer a finite double above −100.
constexpr double kMaxGrowth = 704.0;   // 100·expm1(704) ≈ 1.6e307
constexpr double kMaxDiscount = 36.0;  // 100·expm1(−36) ≈ −99.99999999999997
// Terms evaluated in one search at most, a dated term (which needs its own power) counting as
// two: under 100 ms for any flows, yet enough to settle thousands of flows with many roots.
constexpr double kWorkLimit = 3e6;
constexpr double kDatedTermCost = 2;
constexpr int kMaxPolishSteps = 100;
// A Newton step this small (absolute, in s) ends a polish even next to s = 0.
constexpr double kTinyStep = 1e-17;
// A range narrower than this (relative to s) where the value is lost in rounding at both ends
// and in the middle is taken as one root, not split further.
constexpr double kQuietWidth = 1e-3;
// Wider ranges lost in rounding whose sides are probed for a change of sign, at most.
constexpr int kMaxProbedRanges = 4;

// Counts the sign changes of a sequence where some signs are unsure (the value is within
// rounding of zero, sign 0): each unsure run takes the signs that give the most changes.
class SignChangeCounter {
 public:
  void Add(int sign) {
    if (sign == last_ && sign != 0) return;  // the common case, kept cheap
    if (sign == 0) {
      ++unsure_;
      return;
    }
    if (last_ == 0) {
      changes_ += unsure_;
    } else {
      // Between equal signs the changes are even, between different signs odd.
      const int most = unsure_ + 1;
      changes_ += (sign != last_) == (most % 2 == 1) ? most : most - 1;
    }
    last_ = sign;
    unsure_ = 0;
  }
  int Changes() const { return changes_ + (last_ == 0 ? std::max(unsure_ - 1, 0) : unsure_); }

 private:
  int changes_ = 0;
  int last_ = 0;
  int unsure_ = 0;
};

// The present value on one side of r = 0, written as Σ c_k·e^(−μ_k·u) over u ≥ 0 with μ_0 = 0
// (see SearchBothSides). A sample holds, for each order j, the sum of the positive terms and the
// sum of the negative terms, each weighted by μ^j. Every such sum is positive, falls as u grows and
// curves upwards, because its derivative is minus the sum of the next order. The value is
// Level(0); Level(1) is minus its slope and Level(2) its curvature.
//
// A sample also bounds the roots beyond u. Shifted to u, the sum is v·∫A(μ)·e^(−μv)dμ in
// v = (distance beyond u), A being the running sum of the terms c_k·e^(−μ_k·u) in order of μ;
// the kernel e^(−μv) never has more zeros than A has sign changes (Laguerre's rule).
constexpr int kOrders = 5;
using Sums = std::array<double, kOrders>;

struct Sample {
  double u = 0;
  Sums plus{};
  Sums minus{};
  int rootsBeyond = 0;  // at most this many roots lie above u (-1: not counted)
  double Level(int j) const { return plus[j] - minus[j]; }
};

class ExponentialSum {
 public:
  // c_k·e^(−k·u): periodic flows.
  explicit ExponentialSum(std::vector<double> coefficients)
      : coefficients_(std::move(coefficients)) {}
  // c_k·e^(−μ_k·u), the exponents ascending from 0: dated flows.
  ExponentialSum(std::vector<double> exponents, std::vector<double> coefficients)
      : exponents_(std::move(exponents)), coefficients_(std::move(coefficients)) {}

  std::size_t Size() const { return coefficients_.size(); }
  // The work of one sample, in terms of periodic flows.
  double Cost() const {
    return static_cast<double>(Size()) * (exponents_.empty() ? 1 : kDatedTermCost);
  }

  // Whether the coefficients add up to exactly 0 (the value at u = 0), however many and however
  // large: Shewchuk's sum keeps every bit as a few partial sums that do not overlap.
  bool SumsToZero() const {
    std::vector<double> partials;
    for (double x : coefficients_) {
      std::size_t kept = 0;
      for (double y : partials) {
        if (std::abs(x) < std::abs(y)) std::swap(x, y);
        const double high = x + y;
        const double low = y - (high - x);
        if (low != 0) partials[kept++] = low;
        x = high;
      }
      partials.resize(kept);
      partials.push_back(x);
    }
    return std::all_of(partials.begin(), partials.end(), [](double p) { return p == 0; });
  }

  // Everything a range end needs: all orders and the bound on the roots beyond.
  Sample At(double u) const { return Sum<kOrders, true>(u); }
  // What a polishing step needs: the value, its slope and its curvature.
  Sample Near(double u) const { return Sum<3, false>(u); }

  // A bound on the rounding error of Level(j): every sum adds positive terms only.
  double Noise(const Sample& s, int j) const {
    return RoundingBound(Size(), s.plus[j] + s.minus[j]);
  }

 private:
  // Of a sum of `terms` terms whose magnitudes add up to `size` (powers of x included).
  static constexpr double kRoundingPerTerm = 8 * kEpsilon;
  static double RoundingBound(std::size_t terms, double size) {
    return kRoundingPerTerm * static_cast<double>(terms + 2) * size;
  }

  template <int Orders, bool CountRoots>
  Sample Sum(double u) const {
    if (exponents_.empty()) {
      const double x = std::exp(-u);
      double power = 1.0;
      return Accumulate<Orders, CountRoots>(u, [&](std::size_t k) {
        const double term = coefficients_[k] * power;
        power *= x;
        return std::pair(term, static_cast<double>(k));
      });
    }
    return Accumulate<Orders, CountRoots>(u, [&](std::size_t k) {
      return std::pair(coefficients_[k] * std::exp(-exponents_[k] * u), exponents_[k]);
    });
  }

  // Adds the terms in order of their exponents, `termAt(k)` giving term k and its exponent.
  template <int Orders, bool CountRoots, typename TermAt>
  Sample Accumulate(double u, TermAt termAt) const {
    std::array<double, Orders> plus{}, minus{};
    SignChangeCounter runningSum;
    double rounding = RoundingBound(0, 1);  // of the running sum up to term k, per unit of size
    for (std::size_t k = 0; k < coefficients_.size(); ++k, rounding += kRoundingPerTerm) {
      const auto [term, exponent] = termAt(k);
      const double positive = term > 0 ? term : 0.0;
      const double negative = term < 0 ? -term : 0.0;
      double weight = 1.0;
      for (int j = 0; j < Orders; ++j) {
        plus[j] += positive * weight;
        minus[j] += negative * weight;
        weight *= exponent;
      }
      if (CountRoots && term != 0) {
        const double sum = plus[0] - minus[0], tolerance = rounding * (plus[0] + minus[0]);
        runningSum.Add((sum > tolerance) - (sum < -tolerance));
      }
    }
    Sample s;
    s.u = u;
    std::copy(plus.begin(), plus.end(), s.plus.begin());
    std::copy(minus.begin(), minus.end(), s.minus.begin());
    s.rootsBeyond = CountRoots ? runningSum.Changes() : -1;
    return s;
  }

  std::vector<double> exponents_;  // empty: μ_k = k
  std::vector<double> coefficients_;
};

// A lower bound of big_j − small_j over [a, b], from the sums at the ends. Both sums fall and curve
// upwards, so big_j lies above its tangents at a and at b, and small_j below its chord. The bound
// is convex and piecewise linear: its least value is at an end or where the tangents cross.
double LowerBoundOfDifference(const Sums& bigA, const Sums& bigB, const Sums& smallA,
                              const Sums& smallB, int j, double width) {
  if (j + 1 == kOrders) return bigB[j] - smallA[j];
  const double slopeA = bigA[j + 1];  // minus the slope of big_j at a
  const double slopeB = bigB[j + 1];
  const auto gap = [&](double t) {
    const double big = std::max(bigA[j] - slopeA * t, bigB[j] + slopeB * (width - t));
    const double small = smallA[j] + (smallB[j] - smallA[j]) * (t / width);
    return big - small;
  };
  double lowest = std::min(gap(0), gap(width));
  if (slopeA > slopeB) {
    const double crossing = (bigA[j] - bigB[j] - slopeB * width) / (slopeA - slopeB);
    if (crossing > 0 && crossing < width) lowest = std::min(lowest, gap(crossing));
  }
  return lowest;
}

// A root at u, or a range [lo, hi] where the value is zero within rounding.
struct Found {
  double u;
  double lo;
  double hi;
  double residual;  // |value| relative to the size of its terms
  bool certain;     // the value crosses zero beyond rounding, or is exactly zero
};

// The roots at u in (0, end] on one side of r = 0, searched from the far end towards u = 0, so
// that the roots beyond a range are all known when it is settled.
class SideSearch {
 public:
  SideSearch(const ExponentialSum& sum, double& work, int maxRoots)
      : sum_(sum), work_(work), maxRoots_(maxRoots) {}

  std::vector<Found> Run(const Sample& start, double end) {
    if (maxRoots_ <= 0 || start.rootsBeyond == 0) return {};
    pending_.emplace_back(start, EndOfRoots(end));
    while (!pending_.empty() && certain_ < maxRoots_ && !Exhausted()) {
      const auto [a, b] = pending_.back();
      pending_.pop_back();
      Settle(a, b);
    }
    return found_;
  }

  // Roots found at u > 0 where the value certainly crosses zero.
  int Certain() const { return certain_; }

 private:
  bool Exhausted() const { return work_ > kWorkLimit; }

  Sample At(double u) {
    work_ += sum_.Cost();
    return sum_.At(u);
  }
  Sample Near(double u) {
    work_ += sum_.Cost();
    return sum_.Near(u);
  }

  bool Quiet(const Sample& s) const { return std::abs(s.Level(0)) <= sum_.Noise(s, 0); }

  // Level(j) keeps one sign all over [a, b], beyond rounding.
  bool KeepsSign(const Sample& a, const Sample& b, int j) const {
    const double width = b.u - a.u;
    const double margin = sum_.Noise(a, j);
    return LowerBoundOfDifference(a.plus, b.plus, a.minus, b.minus, j, width) > margin ||
           LowerBoundOfDifference(a.minus, b.minus, a.plus, b.plus, j, width) > margin;
  }

  // Level(j) keeps one sign within `half` of m.u (a ≤ m.u − half): by Taylor's formula about m,
  // its size there is at least |Level(j)| less the terms of the higher orders, the last order
  // standing in for the remainder with its largest possible size, the sum of the magnitudes of
  // its terms at a. Where the terms nearly cancel, this is the stronger proof, for the values at
  // m are then far smaller than the sums.
  bool KeepsSignAround(const Sample& a, const Sample& m, double half, int j) const {
    double least = std::abs(m.Level(j)) - sum_.Noise(m, j);
    double power = 1;  // half^i / i!
    for (int i = 1, order = j + 1; order < kOrders; ++i, ++order) {
      power *= half / i;
      const bool last = order + 1 == kOrders;
      const double size =
          last ? a.plus[order] + a.minus[order] : std::abs(m.Level(order)) + sum_.Noise(m, order);
      least -= size * power;
    }
    return least > 0;
  }

  // The first of u = 1, 2, 4, … beyond which no root can lie.
  Sample EndOfRoots(double end) {
    for (double u = 1;; u *= 2) {
      const Sample s = At(std::min(u, end));
      if (s.rootsBeyond == 0 || u >= end) return s;
    }
  }

  // Settles [a, b), every root above b being known: by counting (no more roots are possible, or
  // one, which a sign change shows), or by proving the value keeps its sign, is monotone (one
  // root at most) or turns once (two at most); bisects what it cannot settle.
  void Settle(const Sample& a, const Sample& b) {
    const int possible = a.rootsBeyond - certain_;  // in (a, b)
    if (possible <= 0) {
      if (a.Level(0) == 0) Add(a, a.u, a.u, false);
      return;
    }
    if (possible == 1 && a.Level(0) != 0) return RootIfSignChange(a, b);
    if (KeepsSign(a, b, 0)) return;
    if (KeepsSign(a, b, 1)) return RootIfSignChange(a, b);
    if (KeepsSign(a, b, 2)) return SettleOneTurn(a, b);
    const double width = b.u - a.u;
    const double middle = a.u + width / 2;
    if (middle <= a.u || middle >= b.u) return RootIfSignChange(a, b);
    const Sample m = At(middle);
    const double half = width / 2;
    if (KeepsSignAround(a, m, half, 0)) return;
    if (KeepsSignAround(a, m, half, 1)) return RootIfSignChange(a, b);
    if (KeepsSignAround(a, m, half, 2)) return SettleOneTurn(a, b);
    // Lost in rounding at both ends and in the middle: one root of some multiplicity, or a
    // near miss; either way, no sign of the value can be trusted here.
    if (Quiet(a) && Quiet(m) && Quiet(b) && width <= kQuietWidth * std::max(1.0, b.u)) {
      const Sample& quietest = std::abs(a.Level(0)) <= std::abs(m.Level(0)) ? a : m;
      return Add(std::abs(quietest.Level(0)) <= std::abs(b.Level(0)) ? quietest : b, a.u, b.u,
                 false);
    }
    pending_.emplace_back(a, m);
    pending_.emplace_back(m, b);  // the far half first
  }

  // The slope is monotone on [a, b]: the value turns at most once.
  void SettleOneTurn(const Sample& a, const Sample& b) {
    const double slopeA = a.Level(1), slopeB = b.Level(1);
    if (slopeA == 0 || slopeB == 0 || (slopeA < 0) == (slopeB < 0)) {
      return RootIfSignChange(a, b);
    }
    const Sample turn = Polish(1, a, b);
    if (Quiet(turn)) {
      // The value turns within rounding of zero: one root there, where it touches zero (a
      // double root) or crosses it so close to the turn that rounding cannot tell.
      const bool crosses = !Quiet(a) && !Quiet(b) && (a.Level(0) < 0) != (b.Level(0) < 0);
      return Add(turn, turn.u, turn.u, crosses);
    }
    RootIfSignChange(turn, b);
    RootIfSignChange(a, turn);
  }

  // The value is monotone on [a, b), or [a, b) holds one root at most: a root at a, or one
  // crossing inside, or none. A zero at b belongs to the range that starts there.
  void RootIfSignChange(const Sample& a, const Sample& b) {
    const double valueA = a.Level(0), valueB = b.Level(0);
    if (valueA == 0) return Add(a, a.u, a.u, false);
    if (valueB == 0 || (valueA < 0) == (valueB < 0)) return;
    const Sample root = Polish(0, a, b);
    // A crossing between values lost in rounding may be rounding's doing.
    Add(root, root.u, root.u, !Quiet(a) && !Quiet(b));
  }

  // The zero of Level(j) between lo and hi, where it has opposite signs: Newton steps on
  // ln(plus_j / minus_j), which is nearly straight, taken from whichever end of the shrinking
  // bracket lands inside it; a step that does not halve the one before gives way to bisection.
  Sample Polish(int j, Sample lo, Sample hi) {
    const bool loNegative = lo.Level(j) < 0;
    const auto newtonFrom = [j](const Sample& s) {
      const double phi = std::log(s.plus[j]) - std::log(s.minus[j]);
      const double slope = s.minus[j + 1] / s.minus[j] - s.plus[j + 1] / s.plus[j];
      return s.u - phi / slope;
    };
    Sample best = std::abs(lo.Level(j)) <= std::abs(hi.Level(j)) ? lo : hi;
    double lastStep = hi.u - lo.u;
    double stepBefore = lastStep;
    for (int step = 0; step < kMaxPolishSteps && !Exhausted(); ++step) {
      const auto inside = [&](double u) { return std::isfinite(u) && u > lo.u && u < hi.u; };
      double next = lo.u + (hi.u - lo.u) / 2;
      double from = best.u;
      for (const Sample* origin : {&best, &lo, &hi}) {
        const double newton = newtonFrom(*origin);
        if (inside(newton) && std::abs(newton - origin->u) < std::abs(stepBefore) / 2) {
          next = newton;
          from = origin->u;
          break;
        }
      }
      if (next <= lo.u || next >= hi.u) break;  // the bracket cannot shrink any further
      stepBefore = lastStep;
      lastStep = next - from;
      best = Near(next);
      const double value = best.Level(j);
      if (value == 0) break;
      ((value < 0) == loNegative ? lo : hi) = best;
      if (std::abs(lastStep) <= 64 * kEpsilon * next + kTinyStep) break;
    }
    return best;
  }

  // `certain`: the value crosses zero beyond rounding. Other roots count for nothing in the
  // bounds, lest a root of rounding's making hide a real one.
  void Add(const Sample& s, double lo, double hi, bool certain) {
    const double size = s.plus[0] + s.minus[0];
    const bool exact = s.Level(0) == 0 && lo == hi;
    found_.push_back({s.u, lo, hi, size > 0 ? std::abs(s.Level(0)) / size : 0.0, certain || exact});
    if (certain) ++certain_;
  }

  const ExponentialSum& sum_;
  double& work_;
  const int maxRoots_;
  int certain_ = 0;
  std::vector<Found> found_;
  std::vector<std::pair<Sample, Sample>> pending_;
};

int SignChanges(const std::vector<double>& amounts) {
  int changes = 0;
  double last = 0;
  for (double a : amounts) {
    if (a == 0) continue;
    if (last != 0 && (a < 0) != (last < 0)) ++changes;
    last = a;
  }
  return changes;
}

// Divides by a power of two (exactly) so that the largest amount has magnitude in [0.5, 1):
// no sum of up to a few million terms then overflows.
void ScaleToUnit(std::vector<double>& amounts) {
  double largest = 0;
  for (double a : amounts) largest = std::max(largest, std::abs(a));
  int exponent = 0;
  std::frexp(largest, &exponent);
  for (double& a : amounts) a = std::ldexp(a, -exponent);
}

// With s = ln(1 + r), the present value Σ a_k·e^(−t_k·s) is searched on each side of s = 0.
// For s ≥ 0 it is `growth` at u = s (t_0 = 0 dominates as s grows); for s ≤ 0 it is `discount` at
// u = −s, the value times e^(t_last·s), whose leading term is the last flow. Either way the sums
// stay within range, and the roots are the same.
RateRoots SearchBothSides(const ExponentialSum& growth, const ExponentialSum& discount,
                          int signChanges) {
  RateRoots result;
  if (signChanges == 0) return result;
  double work = 0;
  Sample zero = growth.At(0);
  // The value at r = 0 is the plain sum of the flows, which may be exactly zero though its
  // rounded sum is not (whole amounts beyond 2^53 in all): then the root there is exact.
  const bool rootAtZero = growth.SumsToZero();
  if (rootAtZero) zero.minus[0] = zero.plus[0];
  int allowed = signChanges - (rootAtZero ? 1 : 0);
  SideSearch up(growth, work, allowed);
  const std::vector<Found> above = up.Run(zero, kMaxGrowth);
  allowed -= up.Certain();
  std::vector<Found> below;
  if (allowed > 0) {
    Sample discountZero = discount.At(0);
    // The two sides meet at r = 0: one value there, whatever order the sums added up in.
    discountZero.plus[0] = zero.plus[0];
    discountZero.minus[0] = zero.minus[0];
    SideSearch down(discount, work, allowed);
    below = down.Run(discountZero, kMaxDiscount);
  }

  std::vector<Found> roots;  // in s
  for (const Found& f : above) roots.push_back(f);
  for (const Found& f : below) roots.push_back({-f.u, -f.hi, -f.lo, f.residual, f.certain});
  // Flows that add up to exactly zero (whole amounts, typically) have their root exactly at
  // r = 0: it outranks any estimate around it.
  constexpr double kExact = -1;
  if (rootAtZero) roots.push_back({0, 0, 0, kExact, true});
  std::sort(roots.begin(), roots.end(), [](const Found& x, const Found& y) { return x.lo < y.lo; });

  // Roots whose ranges touch, or that lie within a few units of rounding, are one root. A range
  // lost in rounding stands for a multiple root, whose value is symmetric about it to first
  // order: its middle is the estimate.
  std::vector<Found> distinct;
  for (const Found& f : roots) {
    if (!distinct.empty() &&
        f.lo <= distinct.back().hi + 1e-15 * std::max(1.0, std::abs(distinct.back().hi))) {
      Found& last = distinct.back();
      last.hi = std::max(last.hi, f.hi);
      last.certain = last.certain || f.certain;
      if (f.residual < last.residual) {
        last.u = f.u;
        last.residual = f.residual;
      }
    } else {
      distinct.push_back(f);
    }
  }
  const bool complete = work <= kWorkLimit;
  for (Found& f : distinct) {
    if (f.residual != kExact && f.lo < f.hi) f.u = f.lo + (f.hi - f.lo) / 2;
  }
  // The sign of the value at s beyond rounding; 0 where it is lost in rounding.
  const auto signAt = [&](double s) {
    const ExponentialSum& sum = s >= 0 ? growth : discount;
    const Sample sample = sum.At(std::abs(s));
    const double value = sample.Level(0);
    return std::abs(value) <= sum.Noise(sample, 0) ? 0 : (value > 0) - (value < 0);
  };
  // The first sign beyond rounding going from s in `direction`, in steps that double.
  const auto signBeyond = [&](double s, double direction) {
    double step = kQuietWidth * std::max(1.0, std::abs(s));
    for (int tries = 0; tries < 16; ++tries, step *= 2) {
      const double at = std::clamp(s + direction * step, -kMaxDiscount, kMaxGrowth);
      if (const int sign = signAt(at)) return sign;
      if (at == -kMaxDiscount || at == kMaxGrowth) break;
    }
    return 0;
  };
  int probes = 0;
  for (const Found& f : distinct) {
    // A root that rounding cannot confirm stands only where the search settled every range
    // around it and pinned it down. A wide stretch where the value is lost in rounding (the
    // flank of a root of high order, as in (1 − x)^20) locates nothing, unless the value has
    // opposite signs on either side of it (an odd order): then a root lies within.
    if (!f.certain) {
      if (!complete) continue;
      if (f.hi - f.lo > kQuietWidth * std::max(1.0, std::abs(f.u)) &&
          (++probes > kMaxProbedRanges || signBeyond(f.lo, -1) * signBeyond(f.hi, 1) != -1)) {
        continue;
      }
    }
    const double percent = 100 * std::expm1(f.u) + 0.0;  // + 0.0: never "-0"
    if (!std::isfinite(percent) || percent <= -100) continue;
    if (!result.ratesPercent.empty() && result.ratesPercent.back() >= percent) continue;
    result.ratesPercent.push_back(percent);
  }
  result.why = result.ratesPercent.empty() ? RateRoots::None::NoRealRoot : RateRoots::None::Found;
  result.complete = complete;
  return result;
}

RateRoots NoRealRoot() {
  RateRoots result;
  result.why = RateRoots::None::NoRealRoot;
  return result;
}

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

RateRoots RootsOfPeriodicFlows(std::span<const double> flows) {
  if (!AllFinite(flows)) return NoRealRoot();
  // Zero flows before the first and after the last do not move any root.
  const auto nonzero = [](double a) { return a != 0; };
  const auto first = std::find_if(flows.begin(), flows.end(), nonzero);
  if (first == flows.end()) return {};
  const auto last = std::find_if(flows.rbegin(), flows.rend(), nonzero).base();
  std::vector<double> forward(first, last);
  ScaleToUnit(forward);
  const int signChanges = SignChanges(forward);
  std::vector<double> backward(forward.rbegin(), forward.rend());
  return SearchBothSides(ExponentialSum(std::move(forward)), ExponentialSum(std::move(backward)),
                         signChanges);
}

RateRoots RootsOfTimedFlows(std::span<const double> times, std::span<const double> amounts) {
  if (times.size() != amounts.size() || !AllFinite(times) || !AllFinite(amounts)) {
    return NoRealRoot();
  }
  std::vector<std::pair<double, double>> flows;
  for (std::size_t k = 0; k < times.size(); ++k) flows.emplace_back(times[k], amounts[k]);
  std::sort(flows.begin(), flows.end());
  // Flows at the same time add up, with Neumaier's compensated sum so that amounts which cancel
  // (−0.1, −10, 10, 0.1) leave nothing rather than a rounding error; times whose flows cancel
  // drop out. Typed decimals are not exact in binary (0.1 + 0.9 − 1 is 2.8e-17 exactly), so a
  // sum within that rounding of the flows' size counts as cancelled too: it is no flow of the
  // user's, and would be a sign change out of nothing.
  constexpr double kCancelled = 1e-13;
  std::vector<double> when, amount;
  for (std::size_t first = 0, next = 0; first < flows.size(); first = next) {
    double sum = 0, compensation = 0, size = 0;
    for (next = first; next < flows.size() && flows[next].first == flows[first].first; ++next) {
      const double a = flows[next].second, total = sum + a;
      compensation += std::abs(sum) >= std::abs(a) ? (sum - total) + a : (a - total) + sum;
      sum = total;
      size += std::abs(a);
    }
    if (std::abs(sum + compensation) > kCancelled * size) {
      when.push_back(flows[first].first);
      amount.push_back(sum + compensation);
    }
  }
  if (!AllFinite(amount)) return NoRealRoot();
  if (amount.size() < 2) return {};
  ScaleToUnit(amount);
  const int signChanges = SignChanges(amount);
  std::vector<double> growthExponents, discountExponents, discountAmounts;
  for (double t : when) growthExponents.push_back(t - when.front());
  for (std::size_t k = when.size(); k-- > 0;) {
    discountExponents.push_back(when.back() - when[k]);
    discountAmounts.push_back(amount[k]);
  }
  return SearchBothSides(ExponentialSum(std::move(growthExponents), std::move(amount)),
                         ExponentialSum(std::move(discountExponents), std::move(discountAmounts)),
                         signChanges);
}

double ClosestRoot(const RateRoots& roots, double ratePercent) {
  double closest = std::numeric_limits<double>::quiet_NaN();
  double distance = std::numeric_limits<double>::infinity();
  for (double root : roots.ratesPercent) {  // ascending: a tie keeps the lower
    const double d = std::abs(root - ratePercent);
    if (d < distance - 1e-9) {
      closest = root;
      distance = d;
    }
  }
  return closest;
}

}  // namespace vertora
