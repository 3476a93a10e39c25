// The Chart key's pictures at their largest: the NPV profile of 10,000 flows
// (every IRR searched, 100 rates sampled) and the statistics scatter of
// 100,000 pairs with its table. Target: each well under 200 ms, leaving the
// rest of a press's time for drawing.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "finance/cash_flows.h"
#include "finance/worksheet_charts/worksheet_charts.h"

namespace vertora {
namespace {

void BM_NpvProfileChart(benchmark::State& state) {
  std::mt19937 random(15);
  std::uniform_real_distribution<double> receipt(50, 150);
  std::vector<double> flows(static_cast<std::size_t>(state.range(0)));
  for (std::size_t t = 1; t < flows.size(); ++t) flows[t] = receipt(random);
  flows[0] = -NetPresentValue(flows, 0.5);
  for (auto _ : state) benchmark::DoNotOptimize(NpvProfileChart(flows, 1));
}
BENCHMARK(BM_NpvProfileChart)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StatisticsScatterChart(benchmark::State& state) {
  std::mt19937 random(16);
  std::normal_distribution<double> noise(0, 3);
  DataSet data;
  for (int k = 0; k < state.range(0); ++k) {
    data.x.push_back(k * 0.01);
    data.y.push_back(2 + 0.5 * k * 0.01 + noise(random));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(StatisticsChart(data, RegressionModel::Linear, 5, NAN));
  }
}
BENCHMARK(BM_StatisticsScatterChart)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vertora
