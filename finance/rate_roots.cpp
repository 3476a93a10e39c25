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
// Terms evaluated in one search at most: a few tenths of a second, for any flows.
constexpr double kWorkLimit = 5e7;
constexpr int kMaxPolishSteps = 100;
// A Newton step this small (absolute, in s) ends a polish even next to s = 0.
constexpr double kTinyStep = 1e-17;
// A range narrower than this (relative to s) where the value is lost in rounding at both ends
// is taken as one root, not split further.
constexpr double kClusterWidth = 1e-6;

// The present value on one side of r = 0, written as Σ c_k·e^(−μ_k·u) over u ≥ 0 with μ_0 = 0
// (see SearchBothSides). A sample holds, for j = 0…3, the sum of the positive terms and the sum
// of the negative terms, each weighted by μ^j. Every such sum is positive, falls as u grows and
// curves upwards, because its derivative is minus the sum of the next order. The value is
// Level(0); Level(1) is minus its slope and Level(2) its curvature.
constexpr int kOrders = 4;
using Sums = std::array<double, kOrders>;

struct Sample {
  double u = 0;
  Sums plus{};
  Sums minus{};
  double Level(int j) const { return plus[j] - minus[j]; }
};

class ExponentialSum {
 public:
  // c_k·e^(−k·u): periodic flows, summed with Horner's rule in x = e^(−u).
  explicit ExponentialSum(std::vector<double> coefficients)
      : coefficients_(std::move(coefficients)) {}
  // c_k·e^(−μ_k·u), the exponents ascending from 0: dated flows.
  ExponentialSum(std::vector<double> exponents, std::vector<double> coefficients)
      : exponents_(std::move(exponents)), coefficients_(std::move(coefficients)) {}

  std::size_t Size() const { return coefficients_.size(); }

  Sample At(double u) const {
    Sample s;
    s.u = u;
    if (exponents_.empty()) {
      const double x = std::exp(-u);
      for (std::size_t k = coefficients_.size(); k-- > 0;) {
        const double c = coefficients_[k];
        const double positive = c > 0 ? c : 0.0;
        const double negative = c < 0 ? -c : 0.0;
        double weight = 1.0;
        for (int j = 0; j < kOrders; ++j) {
          s.plus[j] = s.plus[j] * x + positive * weight;
          s.minus[j] = s.minus[j] * x + negative * weight;
          weight *= static_cast<double>(k);
        }
      }
    } else {
      for (std::size_t k = 0; k < coefficients_.size(); ++k) {
        const double c = coefficients_[k];
        Sums& sums = c > 0 ? s.plus : s.minus;
        double term = std::abs(c) * std::exp(-exponents_[k] * u);
        for (int j = 0; j < kOrders; ++j) {
          sums[j] += term;
          term *= exponents_[k];
        }
      }
    }
    return s;
  }

  // A bound on the rounding error of Level(j): every sum adds positive terms only.
  double Noise(const Sample& s, int j) const {
    return 4.0 * static_cast<double>(Size() + 2) * kEpsilon * (s.plus[j] + s.minus[j]);
  }

  // The term that outweighs all others for large u.
  double Leading() const { return std::abs(coefficients_.front()); }

  // At most this many roots lie at u > 0: the sum is u·∫A(μ)·e^(−μu)dμ with A the running sum of
  // the coefficients, and the kernel e^(−μu) never has more zeros than A has sign changes
  // (Laguerre's rule). A running sum too close to zero for its sign to be trusted counts as
  // either sign, whichever gives more changes.
  int MaxRootsAboveZero() const {
    double sum = 0, compensation = 0, magnitude = 0;
    int changes = 0, lastSign = 0, unsure = 0;
    const double n = static_cast<double>(Size());
    for (double c : coefficients_) {
      // Neumaier's compensated sum: its sign is right unless it is within n·ε² of the magnitude.
      const double next = sum + c;
      compensation += std::abs(sum) >= std::abs(c) ? (sum - next) + c : (c - next) + sum;
      sum = next;
      magnitude += std::abs(c);
      const double total = sum + compensation;
      if (std::abs(total) <= 8 * n * kEpsilon * kEpsilon * magnitude) {
        ++unsure;
        continue;
      }
      const int sign = total > 0 ? 1 : -1;
      if (lastSign == 0) {
        changes += unsure;
      } else {
        // Between equal signs the changes are even, between different signs odd.
        const int most = unsure + 1;
        changes += (sign != lastSign) == (most % 2 == 1) ? most : most - 1;
      }
      lastSign = sign;
      unsure = 0;
    }
    return changes + (lastSign == 0 ? std::max(unsure - 1, 0) : unsure);
  }

 private:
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
};

// The roots at u in (0, end] on one side of r = 0.
class SideSearch {
 public:
  SideSearch(const ExponentialSum& sum, double& work, int maxRoots)
      : sum_(sum), work_(work), maxRoots_(maxRoots) {}

  std::vector<Found> Run(const Sample& start, double end) {
    if (maxRoots_ <= 0) return {};
    pending_.emplace_back(start, EndOfRoots(end));
    while (!pending_.empty() && counted_ < maxRoots_ && !Exhausted()) {
      const auto [a, b] = pending_.back();
      pending_.pop_back();
      Settle(a, b);
    }
    return found_;
  }

  // Distinct roots found at u > 0, for the sign-change count.
  int Counted() const { return counted_; }

 private:
  bool Exhausted() const { return work_ > kWorkLimit; }

  Sample At(double u) {
    work_ += static_cast<double>(sum_.Size());
    return sum_.At(u);
  }

  bool Quiet(const Sample& s) const { return std::abs(s.Level(0)) <= sum_.Noise(s, 0); }

  // Level(j) keeps one sign all over [a, b], beyond rounding.
  bool KeepsSign(const Sample& a, const Sample& b, int j) const {
    const double width = b.u - a.u;
    const double margin = sum_.Noise(a, j);
    return LowerBoundOfDifference(a.plus, b.plus, a.minus, b.minus, j, width) > margin ||
           LowerBoundOfDifference(a.minus, b.minus, a.plus, b.plus, j, width) > margin;
  }

  // Where the leading term outweighs all others together no root can lie, nor further out.
  Sample EndOfRoots(double end) {
    for (double u = 1;; u *= 2) {
      const Sample s = At(std::min(u, end));
      const double others = s.plus[0] + s.minus[0] - sum_.Leading();
      if (sum_.Leading() - others > sum_.Noise(s, 0) || u >= end) return s;
    }
  }

  // Proves [a, b) free of roots, or holding at most one (the value monotone) or at most two (its
  // slope monotone); bisects what it cannot prove.
  void Settle(const Sample& a, const Sample& b) {
    if (KeepsSign(a, b, 0)) return;
    if (KeepsSign(a, b, 1)) return RootIfSignChange(a, b);
    if (KeepsSign(a, b, 2)) return SettleOneTurn(a, b);
    const double width = b.u - a.u;
    if (Quiet(a) && Quiet(b) && width <= kClusterWidth * std::max(1.0, b.u)) {
      return Add(std::abs(a.Level(0)) <= std::abs(b.Level(0)) ? a : b, a.u, b.u);
    }
    const double middle = a.u + width / 2;
    if (middle <= a.u || middle >= b.u) return RootIfSignChange(a, b);
    const Sample m = At(middle);
    pending_.emplace_back(m, b);
    pending_.emplace_back(a, m);  // the left half first
  }

  // The slope is monotone on [a, b]: the value turns at most once.
  void SettleOneTurn(const Sample& a, const Sample& b) {
    const double slopeA = a.Level(1), slopeB = b.Level(1);
    if (slopeA == 0 || slopeB == 0 || (slopeA < 0) == (slopeB < 0)) {
      return RootIfSignChange(a, b);
    }
    const Sample turn = Polish(1, a, b);
    const std::size_t before = found_.size();
    RootIfSignChange(a, turn);
    RootIfSignChange(turn, b);
    // No crossing on either side, yet the value at the turn is zero within rounding: it touches.
    if (found_.size() == before && Quiet(turn)) Add(turn, turn.u, turn.u);
  }

  // The value is monotone on [a, b): a root at a, or one crossing inside, or none. A zero at b
  // belongs to the range that starts there.
  void RootIfSignChange(const Sample& a, const Sample& b) {
    const double valueA = a.Level(0), valueB = b.Level(0);
    if (valueA == 0) return Add(a, a.u, a.u);
    if (valueB == 0 || (valueA < 0) == (valueB < 0)) return;
    const Sample root = Polish(0, a, b);
    Add(root, root.u, root.u);
  }

  // The zero of Level(j) between lo and hi, where it has opposite signs: Newton steps on
  // ln(plus_j / minus_j), which is nearly straight, kept inside the shrinking bracket; a step
  // that leaves it or does not halve the one before is replaced by bisection.
  Sample Polish(int j, Sample lo, Sample hi) {
    const bool loNegative = lo.Level(j) < 0;
    Sample best = std::abs(lo.Level(j)) <= std::abs(hi.Level(j)) ? lo : hi;
    double lastStep = hi.u - lo.u;
    double stepBefore = lastStep;
    for (int step = 0; step < kMaxPolishSteps && !Exhausted(); ++step) {
      const double phi = std::log(best.plus[j]) - std::log(best.minus[j]);
      const double slope = best.minus[j + 1] / best.minus[j] - best.plus[j + 1] / best.plus[j];
      const double newton = best.u - phi / slope;
      double next = lo.u + (hi.u - lo.u) / 2;
      if (std::isfinite(newton) && newton > lo.u && newton < hi.u &&
          std::abs(newton - best.u) < std::abs(stepBefore) / 2) {
        next = newton;
      }
      if (next <= lo.u || next >= hi.u) break;  // the bracket cannot shrink any further
      stepBefore = lastStep;
      lastStep = next - best.u;
      best = At(next);
      const double value = best.Level(j);
      if (value == 0) break;
      ((value < 0) == loNegative ? lo : hi) = best;
      if (std::abs(lastStep) <= 2 * kEpsilon * next + kTinyStep) break;
    }
    return best;
  }

  void Add(const Sample& s, double lo, double hi) {
    // Pieces of one range where the value is lost in rounding follow each other: one root.
    const bool sameRange = !found_.empty() && found_.back().hi >= lo;
    const double size = s.plus[0] + s.minus[0];
    found_.push_back({s.u, lo, hi, size > 0 ? std::abs(s.Level(0)) / size : 0.0});
    if (!sameRange && lo > 0) ++counted_;
  }

  const ExponentialSum& sum_;
  double& work_;
  const int maxRoots_;
  int counted_ = 0;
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
  const Sample zero = growth.At(0);
  Sample discountZero = discount.At(0);
  // The two sides meet at r = 0: one value there, whatever order the sums added up in.
  discountZero.plus[0] = zero.plus[0];
  discountZero.minus[0] = zero.minus[0];
  const bool rootAtZero = zero.Level(0) == 0;

  int allowed = signChanges - (rootAtZero ? 1 : 0);
  SideSearch up(growth, work, std::min(allowed, growth.MaxRootsAboveZero()));
  const std::vector<Found> above = up.Run(zero, kMaxGrowth);
  allowed -= up.Counted();
  SideSearch down(discount, work, std::min(allowed, discount.MaxRootsAboveZero()));
  const std::vector<Found> below = down.Run(discountZero, kMaxDiscount);

  std::vector<Found> roots;  // in s
  for (const Found& f : above) roots.push_back(f);
  for (const Found& f : below) roots.push_back({-f.u, -f.hi, -f.lo, f.residual});
  if (rootAtZero) roots.push_back({0, 0, 0, 0});
  std::sort(roots.begin(), roots.end(), [](const Found& x, const Found& y) { return x.lo < y.lo; });

  // Roots whose ranges touch, or that lie within a few units of rounding, are one root: the one
  // with the smallest value stands for them.
  std::vector<Found> distinct;
  for (const Found& f : roots) {
    if (!distinct.empty() &&
        f.lo <= distinct.back().hi + 1e-15 * std::max(1.0, std::abs(distinct.back().hi))) {
      Found& last = distinct.back();
      last.hi = std::max(last.hi, f.hi);
      if (f.residual < last.residual) {
        last.u = f.u;
        last.residual = f.residual;
      }
    } else {
      distinct.push_back(f);
    }
  }
  for (const Found& f : distinct) {
    const double percent = 100 * std::expm1(f.u);
    if (!std::isfinite(percent) || percent <= -100) continue;
    if (!result.ratesPercent.empty() && result.ratesPercent.back() >= percent) continue;
    result.ratesPercent.push_back(percent);
  }
  result.why = result.ratesPercent.empty() ? RateRoots::None::NoRealRoot : RateRoots::None::Found;
  result.complete = work <= kWorkLimit;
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
  // Flows on the same day add up; days whose flows cancel drop out.
  std::vector<double> when, amount;
  for (const auto& [time, a] : flows) {
    if (!when.empty() && when.back() == time) {
      amount.back() += a;
    } else {
      if (!amount.empty() && amount.back() == 0) {
        when.pop_back();
        amount.pop_back();
      }
      when.push_back(time);
      amount.push_back(a);
    }
  }
  if (!amount.empty() && amount.back() == 0) {
    when.pop_back();
    amount.pop_back();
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
