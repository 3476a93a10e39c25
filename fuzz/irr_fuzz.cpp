// The search for every internal rate of return, on periodic and on dated
// flows decoded from the bytes: it always ends; the rates come ascending,
// above −100 % and finite; each one, substituted back, makes the present
// value zero within rounding; and every crossing of zero seen on a grid of
// rates lies next to a reported rate.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "finance/cash_flows.h"
#include "finance/dated_flows.h"
#include "fuzz/fuzz_support.h"

namespace vertora {
namespace {

constexpr std::size_t kMaxFlows = 10000;

// Three bytes a chunk: a signed mantissa, a power of ten from 0.1 to 1e6, and a repeat count
// (1, or a power of two up to 8192 when the top bit is set), so long lists come from short
// inputs, yet most lists stay short enough for many runs a second.
std::vector<double> PeriodicFlows(const uint8_t* data, size_t size) {
  std::vector<double> flows;
  for (size_t i = 0; i + 3 <= size && flows.size() < kMaxFlows; i += 3) {
    const double amount = static_cast<int8_t>(data[i]) * std::pow(10.0, (data[i + 1] & 7) - 1);
    const size_t repeat = data[i + 2] < 128 ? 1 : size_t{1} << ((data[i + 2] - 128) % 14);
    flows.insert(flows.end(), std::min(repeat, kMaxFlows - flows.size()), amount);
  }
  return flows;
}

// The same chunks as amounts on dates: the third byte is the gap in days from the flow before.
std::vector<DatedFlow> DatedFlows(const uint8_t* data, size_t size) {
  std::vector<DatedFlow> flows;
  long day = DayNumber({2020, 1, 1});
  for (size_t i = 0; i + 3 <= size && flows.size() < 2000; i += 3) {
    const double amount = static_cast<int8_t>(data[i]) * std::pow(10.0, (data[i + 1] & 7) - 1);
    day += data[i + 2];
    flows.push_back({DateOfDayNumber(day), amount});
  }
  return flows;
}

int SignChanges(const std::vector<double>& amounts) {
  int changes = 0;
  double last = 0;
  for (double a : amounts) {
    if (a == 0) continue;
    changes += last != 0 && (a < 0) != (last < 0);
    last = a;
  }
  return changes;
}

// The present value at a rate, and the sum of the magnitudes of its terms, which bounds how far
// rounding can move it.
template <typename Terms>
void CheckRoots(const RateRoots& roots, Terms terms, size_t count, bool anySignChange) {
  using fuzz::Require;
  Require(roots.why == RateRoots::None::Found ? !roots.ratesPercent.empty()
                                              : roots.ratesPercent.empty(),
          "roots are found exactly when the reason says so");
  Require((roots.why == RateRoots::None::NoSignChange) == !anySignChange,
          "no sign change is reported exactly when the flows keep one sign");
  for (size_t i = 0; i < roots.ratesPercent.size(); ++i) {
    const double rate = roots.ratesPercent[i];
    Require(std::isfinite(rate) && rate > -100, "a root is a finite rate above -100 %");
    Require(i == 0 || rate > roots.ratesPercent[i - 1], "roots ascend");
    const auto [value, size] = terms(rate);
    // Rounding of 1 + r, raised to the power of up to `count` periods, and of the sums.
    const double growth = 1 + rate / 100;
    const double conditioning =
        static_cast<double>(count + 2) * (2 + std::abs(rate / 100) / growth);
    Require(!(std::abs(value) > 1e-11 * conditioning * size),
            "substituted back, a root makes the value zero within rounding");
  }
  if (!roots.complete) return;
  // Every crossing seen on a grid of rates from −95 % to +1900 % has a root beside it.
  double lastRate = 0, lastValue = 0;
  for (int step = 0; step <= 64; ++step) {
    const double rate = 100 * std::expm1(-3 + 6 * step / 64.0);
    const auto [value, size] = terms(rate);
    if (!(std::abs(value) > 1e-9 * size)) continue;  // too near zero to tell its sign
    if (lastValue != 0 && (value < 0) != (lastValue < 0)) {
      const bool seen = std::any_of(roots.ratesPercent.begin(), roots.ratesPercent.end(),
                                    [&](double r) { return r >= lastRate && r <= rate; });
      Require(seen, "every crossing on the grid has a root beside it");
    }
    lastRate = rate;
    lastValue = value;
  }
}

}  // namespace
}  // namespace vertora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vertora;
  if (size == 0) return 0;
  const bool dated = data[0] & 1;
  ++data;
  --size;
  if (!dated) {
    const std::vector<double> flows = PeriodicFlows(data, size);
    // Zero flows at either end move no root; without them the value is taken at the first flow
    // (rates above 0) or at the last (rates below), where it neither underflows nor overflows.
    const auto nonzero = [](double a) { return a != 0; };
    const auto first = std::find_if(flows.begin(), flows.end(), nonzero);
    const std::vector<double> trimmed(
        first,
        first == flows.end() ? first : std::find_if(flows.rbegin(), flows.rend(), nonzero).base());
    const auto terms = [&](double rate) {
      const double growth = 1 + rate / 100;
      const double factor = rate >= 0 ? 1 / growth : growth;
      double size = 0, power = 1;
      for (size_t t = 0; t < trimmed.size(); ++t) {
        size += std::abs(rate >= 0 ? trimmed[t] : trimmed[trimmed.size() - 1 - t]) * power;
        power *= factor;
      }
      const double value =
          rate >= 0 ? NetPresentValue(trimmed, rate) : NetFutureValue(trimmed, rate);
      return std::pair(value, size);
    };
    const RateRoots roots = InternalRatesOfReturn(flows);
    CheckRoots(roots, terms, flows.size(), SignChanges(flows) > 0);
    // One sign change with the value changing sign over the representable rates: exactly one root.
    if (SignChanges(flows) == 1 && roots.complete) {
      const double low = NetPresentValue(flows, -99.9), high = NetPresentValue(flows, 1e6);
      if (std::isfinite(low) && std::isfinite(high) && (low < 0) != (high < 0) && low != 0 &&
          high != 0) {
        fuzz::Require(roots.ratesPercent.size() == 1, "one sign change gives one root");
      }
    }
  } else {
    const std::vector<DatedFlow> flows = DatedFlows(data, size);
    // Flows on one day add up (the dates ascend). A day whose flows cancel to within rounding
    // (to zero here included: the exact sum of the doubles may not be) has no trustworthy sign.
    std::vector<double> amounts;
    bool ambiguous = false;
    for (size_t k = 0, next = 0; k < flows.size(); k = next) {
      double sum = 0, size = 0;
      for (next = k; next < flows.size() && flows[next].date == flows[k].date; ++next) {
        sum += flows[next].amount;
        size += std::abs(flows[next].amount);
      }
      ambiguous = ambiguous || (size != 0 && std::abs(sum) <= 1e-12 * size);
      amounts.push_back(sum);
    }
    const auto terms = [&](double rate) {
      double size = 0;
      for (const DatedFlow& f : flows) {
        const DatedFlow one[] = {{flows.front().date, 0}, {f.date, std::abs(f.amount)}};
        size += DatedNetPresentValue(one, rate);
      }
      return std::pair(DatedNetPresentValue(flows, rate), size);
    };
    const RateRoots roots = DatedInternalRates(flows);
    const bool anySignChange =
        ambiguous ? roots.why != RateRoots::None::NoSignChange : SignChanges(amounts) > 0;
    CheckRoots(roots, terms, static_cast<size_t>(DaySpan(flows) / 365 + 1), anySignChange);
  }
  return 0;
}
