#include "finance/cash_flows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vertora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 1 + r, or NaN where a rate has no meaning (at or below −100 %, not finite).
double GrowthFactor(double ratePercent) {
  const double growth = 1 + ratePercent / 100;
  return std::isfinite(growth) && growth > 0 ? growth : kNaN;
}

// Σ flows[t] · factor^(N − t), by Horner's rule from CF0.
double CarryForward(std::span<const double> flows, double factor) {
  double value = 0;
  for (double flow : flows) value = value * factor + flow;
  return value;
}

// Σ flows[t] · discount^t, by Horner's rule from the last flow.
double Discount(std::span<const double> flows, double discount) {
  double value = 0;
  for (auto flow = flows.rbegin(); flow != flows.rend(); ++flow) value = value * discount + *flow;
  return value;
}

// Σ flows[t] · e^(logScale + t·logFactor) as scaled · e^largest: each term by its logarithm, the
// largest taken out as a common factor, so that no power overflows or underflows on the way.
struct ScaledSum {
  double scaled = 0;
  double largest = 0;
  double Value() const {  // ±infinity only when the sum itself is beyond a double
    return scaled == 0 ? 0 : std::copysign(std::exp(LogOfSize()), scaled);
  }
  double LogOfSize() const { return std::log(std::abs(scaled)) + largest; }
};

ScaledSum SumInLogarithms(std::span<const double> flows, double logScale, double logFactor) {
  const auto exponent = [&](std::size_t t) {
    return std::log(std::abs(flows[t])) + logScale + static_cast<double>(t) * logFactor;
  };
  ScaledSum sum{0, -std::numeric_limits<double>::infinity()};
  for (std::size_t t = 0; t < flows.size(); ++t) {
    if (flows[t] != 0) sum.largest = std::max(sum.largest, exponent(t));
  }
  for (std::size_t t = 0; t < flows.size(); ++t) {
    if (flows[t] != 0) sum.scaled += std::copysign(std::exp(exponent(t) - sum.largest), flows[t]);
  }
  return sum;
}

std::optional<double> PaybackOf(std::span<const double> flows, double discount) {
  // Above a discount of 1 (rates below 0) the powers may overflow: the running sum is then kept
  // in units of discount^t, which keeps its sign and the ratio the fraction of a period needs.
  const bool rescaled = discount > 1;
  double runningSum = 0;
  double factor = 1;  // discount^t
  bool negative = false;
  for (std::size_t t = 0; t < flows.size(); ++t, factor *= rescaled ? 1 : discount) {
    if (rescaled && t > 0) runningSum /= discount;
    if (flows[t] == 0) continue;  // moves nothing, and 0 · ∞ would be NaN
    const double flow = flows[t] * factor;
    const double missing = -runningSum;
    runningSum += flow;
    if (runningSum < 0) {
      negative = true;
    } else if (negative) {
      return static_cast<double>(t) - 1 + missing / flow;
    }
  }
  if (!negative) return 0.0;
  return std::nullopt;
}

}  // namespace

// "+ 0.0" turns the −0 of flows all written "-0" into 0, which the result fields show unsigned.
// Horner's rule first, for its accuracy; where its powers leave the range of a double, the same
// sum in logarithms.
double NetPresentValue(std::span<const double> flows, double ratePercent) {
  const double growth = GrowthFactor(ratePercent);
  const double value = Discount(flows, 1 / growth);
  if (std::isfinite(value) || std::isnan(growth)) return value + 0.0;
  return SumInLogarithms(flows, 0, -std::log(growth)).Value() + 0.0;
}

double NetFutureValue(std::span<const double> flows, double ratePercent) {
  const double growth = GrowthFactor(ratePercent);
  const double value = CarryForward(flows, growth);
  if (std::isfinite(value) || std::isnan(growth) || flows.empty()) return value + 0.0;
  const double logGrowth = std::log(growth);
  const double periods = static_cast<double>(flows.size() - 1);
  return SumInLogarithms(flows, periods * logGrowth, -logGrowth).Value() + 0.0;
}

RateRoots InternalRatesOfReturn(std::span<const double> flows) {
  return RootsOfPeriodicFlows(flows);
}

double ModifiedInternalRate(std::span<const double> flows, double financePercent,
                            double reinvestPercent) {
  const double finance = GrowthFactor(financePercent);
  const double reinvest = GrowthFactor(reinvestPercent);
  if (flows.size() < 2 || std::isnan(finance) || std::isnan(reinvest)) return kNaN;
  std::vector<double> positive(flows.size()), negative(flows.size());
  for (std::size_t t = 0; t < flows.size(); ++t) {
    (flows[t] > 0 ? positive : negative)[t] = flows[t];
  }
  const bool anyPositive = std::any_of(flows.begin(), flows.end(), [](double f) { return f > 0; });
  const bool anyNegative = std::any_of(flows.begin(), flows.end(), [](double f) { return f < 0; });
  if (!anyPositive || !anyNegative) return kNaN;
  const double periods = static_cast<double>(flows.size() - 1);
  const double futureOfPositive = CarryForward(positive, reinvest);
  const double presentOfNegative = Discount(negative, 1 / finance);
  if (std::isnormal(futureOfPositive) && std::isnormal(presentOfNegative)) {
    return 100 * std::expm1(std::log(futureOfPositive / -presentOfNegative) / periods);
  }
  // Over many periods the growth factors leave the range of a double, the rate does not.
  const double logReinvest = std::log(reinvest), logFinance = std::log(finance);
  const double logFuture =
      SumInLogarithms(positive, periods * logReinvest, -logReinvest).LogOfSize();
  const double logPresent = SumInLogarithms(negative, 0, -logFinance).LogOfSize();
  return 100 * std::expm1((logFuture - logPresent) / periods);
}

std::optional<double> Payback(std::span<const double> flows) {
  return PaybackOf(flows, 1);
}

std::optional<double> DiscountedPayback(std::span<const double> flows, double ratePercent) {
  const double growth = GrowthFactor(ratePercent);
  if (std::isnan(growth)) return kNaN;
  return PaybackOf(flows, 1 / growth);
}

double ProfitabilityIndex(std::span<const double> flows, double ratePercent) {
  if (flows.empty() || !(flows[0] < 0)) return kNaN;
  return NetPresentValue(flows.subspan(1), ratePercent) / (1 + ratePercent / 100) / -flows[0];
}

}  // namespace vertora
