// Solving the time-value-of-money rate: the bracketing search and its
// refinement, for a 30-year monthly loan. Target: under 2 µs a solve.
#include <benchmark/benchmark.h>

#include "finance/tvm.h"

namespace vertora {
namespace {

void BM_SolveTvmRate360(benchmark::State& state) {
  TvmTerms terms{360, 0, 200000, -1199.10, 0, 12, 12, PaymentTiming::End};
  for (auto _ : state) benchmark::DoNotOptimize(SolveInterestRate(terms));
}
BENCHMARK(BM_SolveTvmRate360);

// Two sign changes in the flows: the extremum is found first.
void BM_SolveTvmRateTwoChanges(benchmark::State& state) {
  TvmTerms terms{2, 0, -100, 230, -362, 1, 1, PaymentTiming::End};
  for (auto _ : state) benchmark::DoNotOptimize(SolveInterestRate(terms));
}
BENCHMARK(BM_SolveTvmRateTwoChanges);

// A term so long that (1+r)^n leaves the range of a double, with a second
// rate near -100 %: both found in logarithms.
void BM_SolveTvmRateBeyondDouble(benchmark::State& state) {
  TvmTerms terms{73.64, 0, 434750704, -390935628.62, 72194, 1, 1, PaymentTiming::Begin};
  for (auto _ : state) benchmark::DoNotOptimize(SolveInterestRate(terms));
}
BENCHMARK(BM_SolveTvmRateBeyondDouble);

}  // namespace
}  // namespace vertora
