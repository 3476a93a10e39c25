#include "finance/cash_flows.h"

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

std::optional<double> PaybackOf(std::span<const double> flows, double discount) {
  double runningSum = 0;
  double factor = 1;  // discount^t
  bool negative = false;
  for (std::size_t t = 0; t < flows.size(); ++t, factor *= discount) {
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
double NetPresentValue(std::span<const double> flows, double ratePercent) {
  return Discount(flows, 1 / GrowthFactor(ratePercent)) + 0.0;
}

double NetFutureValue(std::span<const double> flows, double ratePercent) {
  return CarryForward(flows, GrowthFactor(ratePercent)) + 0.0;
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
  const double futureOfPositive = CarryForward(positive, reinvest);
  const double presentOfNegative = Discount(negative, 1 / finance);
  if (!(futureOfPositive > 0) || !(presentOfNegative < 0)) return kNaN;
  const double periods = static_cast<double>(flows.size() - 1);
  return 100 * std::expm1(std::log(futureOfPositive / -presentOfNegative) / periods);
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
