// Bond arithmetic: solving the yield of a 30-year semi-annual bond from its
// price, the search the solve_yield button runs. Target: under 5 µs.
// Also one price and a depreciation schedule, for scale.
#include <benchmark/benchmark.h>

#include <optional>
#include <variant>

#include "finance/bond.h"
#include "finance/depreciation.h"

namespace vertora {
namespace {

const BondTerms kThirtyYears{.settlement = {2018, 7, 1},
                             .maturity = {2048, 1, 1},
                             .couponPercent = 8,
                             .frequency = 2,
                             .basis = DayCountBasis::ActualActual};

// Prices from deep discount to premium, so the search starts near and far.
constexpr double kPrices[] = {45.5, 72.25, 89.85, 99.5, 100, 104.125, 131.75, 180.0};

void BM_SolveYieldThirtyYears(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const double price = kPrices[i++ % std::size(kPrices)];
    benchmark::DoNotOptimize(BondYield(kThirtyYears, price));
  }
}
BENCHMARK(BM_SolveYieldThirtyYears);

void BM_PriceThirtyYears(benchmark::State& state) {
  double yield = 9;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yield);
    benchmark::DoNotOptimize(BondPrice(kThirtyYears, yield));
  }
}
BENCHMARK(BM_PriceThirtyYears);

void BM_DepreciationFortyYears(benchmark::State& state) {
  const DepreciationRequest request{.cost = 250000,
                                    .salvage = 10000,
                                    .life = 40,
                                    .method = DepreciationMethod::DecliningToStraightLine,
                                    .factor = 1.5,
                                    .firstYearMonths = 7};
  for (auto _ : state) {
    const auto years = BuildDepreciation(request);
    benchmark::DoNotOptimize(&years);
  }
}
BENCHMARK(BM_DepreciationFortyYears);

}  // namespace
}  // namespace vertora
