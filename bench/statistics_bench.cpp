// The statistics worksheet on its largest list, 100,000 x,y pairs: the
// regression alone, the list read from its text, and one press of the form
// as vertora-calc runs it (the list is read twice: checked, then used).
// Target: the regression of 100,000 pairs under 10 ms, each model.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "finance/statistics.h"
#include "forms/headless_run.h"

namespace vertora {
namespace {

// Every benchmark here sizes its list by kMaxDataEntries, so changing that limit changes each
// timing and each items-processed count below.
constexpr std::size_t kPairs = kMaxDataEntries;

struct Pairs {
  std::vector<double> x;
  std::vector<double> y;
};

// The fixed seed 9 gives every run and every benchmark the same pairs. x steps by 0.01 from 1, and
// y is 1000 + 2.5x plus normal noise with sd 2. For example, i = 100 gives x = 2 and y near 1005.
Pairs NoisyLine() {
  std::mt19937 random(9);
  std::normal_distribution<double> noise(0, 2);
  Pairs pairs;
  for (std::size_t i = 0; i < kPairs; ++i) {
    pairs.x.push_back(1 + static_cast<double>(i) * 0.01);
    pairs.y.push_back(1e3 + 2.5 * pairs.x.back() + noise(random));
  }
  return pairs;
}

// Each pair becomes "x,y\n" with std::to_string's six decimals, so pair 0 begins "1.000000,". The
// text is ASCII, so widening it byte by byte into char16_t keeps every character.
std::u16string PairText() {
  std::string text;
  const Pairs pairs = NoisyLine();
  for (std::size_t i = 0; i < kPairs; ++i) {
    text += std::to_string(pairs.x[i]) + "," + std::to_string(pairs.y[i]) + "\n";
  }
  return {text.begin(), text.end()};
}

void BM_Regression(benchmark::State& state) {
  const Pairs pairs = NoisyLine();
  // range(0) runs 0 to 3. It is both cast to the model and used to index kRegressionModelKeywords
  // for the label, so DenseRange must stay within both.
  const auto model = static_cast<RegressionModel>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Fit(model, pairs.x, pairs.y));
  state.SetLabel(std::string(kRegressionModelKeywords[state.range(0)].begin(),
                             kRegressionModelKeywords[state.range(0)].end()));
  // Items are pairs, so the reported rate is pairs per second.
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_Regression)->ArgName("model")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SummaryOfBothVariables(benchmark::State& state) {
  const Pairs pairs = NoisyLine();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Summarize(pairs.x));
    benchmark::DoNotOptimize(Summarize(pairs.y));
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_SummaryOfBothVariables)->Unit(benchmark::kMillisecond);

void BM_ParseDataList(benchmark::State& state) {
  const std::u16string text = PairText();
  for (auto _ : state) benchmark::DoNotOptimize(ParseDataList(text));
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_ParseDataList)->Unit(benchmark::kMillisecond);

void BM_StatisticsFormPress(benchmark::State& state) {
  // Field 1661 gets the whole pair text and field 1663 gets "50". The text is built once, outside
  // the timed loop, so only the press is measured.
  const FormSpec& form = *FindForm("STATISTICS");
  const HeadlessRequest request{.fields = {{1661, PairText()}, {1663, u"50"}}};
  for (auto _ : state) benchmark::DoNotOptimize(RunHeadless(form, request));
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_StatisticsFormPress)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vertora
