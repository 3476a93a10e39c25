// Capital budgeting over long lists of flows: parsing a typed list, the
// net present value, and the search for every internal rate of return.
// Targets: the rates of 1000 flows under 200 µs, of 10000 flows under 5 ms; the
// pathological lists (a root of high order, 10000 flows, dated or not) under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "finance/amount_list.h"
#include "finance/cash_flows.h"
#include "finance/dated_flows.h"
#include "tests/flows_with_roots.h"

namespace vertora {
namespace {

constexpr double kPeriodRate = 0.5;  // percent a period: monthly flows over up to 833 years

// An outlay, then receipts of 50 to 150 a period, the outlay chosen so that the rate is
// kPeriodRate: one sign change, the usual project.
std::vector<double> ProjectFlows(std::size_t count) {
  std::mt19937 random(15);
  std::uniform_real_distribution<double> receipt(50, 150);
  std::vector<double> flows(count);
  for (std::size_t t = 1; t < count; ++t) flows[t] = receipt(random);
  flows[0] = -NetPresentValue(flows, kPeriodRate);
  return flows;
}

void BM_InternalRatesOfProject(benchmark::State& state) {
  const std::vector<double> flows = ProjectFlows(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(InternalRatesOfReturn(flows));
  const RateRoots roots = InternalRatesOfReturn(flows);
  if (roots.ratesPercent.size() != 1 || std::abs(roots.ratesPercent[0] - kPeriodRate) > 1e-9) {
    state.SkipWithError("wrong rate");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InternalRatesOfProject)
    ->ArgName("flows")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_InternalRatesOfThreeRoots(benchmark::State& state) {
  // Roots at 5, 10 and 20 %: the search must prove most of the range free of roots.
  const std::vector<double> flows =
      FlowsWithRoots({5, 10, 20}, static_cast<std::size_t>(state.range(0)), 15);
  for (auto _ : state) benchmark::DoNotOptimize(InternalRatesOfReturn(flows));
  if (InternalRatesOfReturn(flows).ratesPercent.size() != 3) state.SkipWithError("wrong roots");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InternalRatesOfThreeRoots)
    ->ArgName("flows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// 1000 monthly flows on dates: each term needs its own power.
void BM_DatedInternalRates(benchmark::State& state) {
  const std::vector<double> amounts = ProjectFlows(1000);
  std::vector<DatedFlow> flows;
  const long start = DayNumber({2000, 1, 1});
  for (std::size_t k = 0; k < amounts.size(); ++k) {
    flows.push_back({DateOfDayNumber(start + static_cast<long>(k) * 30), amounts[k]});
  }
  for (auto _ : state) benchmark::DoNotOptimize(DatedInternalRates(flows));
  if (DatedInternalRates(flows).ratesPercent.size() != 1) state.SkipWithError("wrong roots");
}
BENCHMARK(BM_DatedInternalRates)->Unit(benchmark::kMicrosecond);

// The rate 0 exactly, whatever else the search can or cannot settle.
void CheckOnlyRootAtZero(benchmark::State& state, const RateRoots& roots) {
  if (roots.ratesPercent != std::vector<double>{0.0}) state.SkipWithError("wrong roots");
}

// A 50th-order root, 9996 flows: the longest list, at its most ill-conditioned.
void BM_InternalRatesOfHighOrderRoot(benchmark::State& state) {
  const std::vector<double> flows = BinomialFlows(50, 10000);
  for (auto _ : state) benchmark::DoNotOptimize(InternalRatesOfReturn(flows));
  CheckOnlyRootAtZero(state, InternalRatesOfReturn(flows));
}
BENCHMARK(BM_InternalRatesOfHighOrderRoot)->Unit(benchmark::kMillisecond);

// A 20th-order root repeated on 9996 days in a row from 1000-01-01.
void BM_DatedInternalRatesOfHighOrderRoot(benchmark::State& state) {
  const std::vector<double> amounts = BinomialFlows(20, 10000);
  std::vector<DatedFlow> flows;
  const long start = DayNumber({1000, 1, 1});
  for (std::size_t k = 0; k < amounts.size(); ++k) {
    flows.push_back({DateOfDayNumber(start + static_cast<long>(k)), amounts[k]});
  }
  for (auto _ : state) benchmark::DoNotOptimize(DatedInternalRates(flows));
  CheckOnlyRootAtZero(state, DatedInternalRates(flows));
}
BENCHMARK(BM_DatedInternalRatesOfHighOrderRoot)->Unit(benchmark::kMillisecond);

void BM_NetPresentValue(benchmark::State& state) {
  const std::vector<double> flows = ProjectFlows(10000);
  for (auto _ : state) benchmark::DoNotOptimize(NetPresentValue(flows, 8));
}
BENCHMARK(BM_NetPresentValue)->Unit(benchmark::kMicrosecond);

// The longest list a user can type, entry by entry.
void BM_ParseAmountList(benchmark::State& state) {
  std::u16string text;
  for (int k = 0; k < 10000; ++k) text += k == 0 ? u"-123456.78" : u"; 1234.56";
  for (auto _ : state) benchmark::DoNotOptimize(ParseAmountList(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_ParseAmountList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vertora
