// Result text and number parsing against the C library on values a finance form produces:
// amounts in cents, rates, whole numbers, computed products and a few large totals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "forms/number_text.h"

namespace vertora {
namespace {

// Built once, on the first call, from a fixed seed, so every benchmark and every run sees the same
// 4096 values; i % 10 sets the mix: four tenths amounts, two tenths rates, one tenth whole
// numbers, two tenths computed products and one tenth large totals.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<long> cents(-100'000'000, 100'000'000);
    std::uniform_int_distribution<long> basis_points(0, 100'000);
    std::uniform_int_distribution<long> whole(0, 1'000'000'000);
    std::uniform_real_distribution<double> large(1e12, 1e15);
    std::vector<double> v;
    for (int i = 0; i < 4096; ++i) {
      switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:  // amounts such as 1234.56
          v.push_back(static_cast<double>(cents(random)) / 100);
          break;
        case 4:
        case 5:  // rates such as 0.0525
          // Dividing 0 to 100000 by 1e6 gives rates from 0 to 0.1; for example 52500 gives 0.0525.
          v.push_back(static_cast<double>(basis_points(random)) / 1e6);
          break;
        case 6:
          v.push_back(static_cast<double>(whole(random)));
          break;
        case 7:
        case 8:  // computed results: full 53-bit mantissas
          // For example 1234.56 * 1.0525 / 12 is about 108.2812, a value no short decimal
          // represents exactly.
          v.push_back(static_cast<double>(cents(random)) / 100 * 1.0525 / 12);
          break;
        default:
          v.push_back(large(random));
      }
    }
    return v;
  }();
  return values;
}

std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  char buffer[64];
  for (double v : Values()) {
    // Whole values print without decimals and others with six significant digits, so 108.2812
    // becomes 108.281 and a non-whole large total such as 123456789012345.6 becomes 1.23457e+14;
    // the parsers therefore also see exponents.
    std::snprintf(buffer, sizeof buffer, v == static_cast<long>(v) ? "%.0f" : "%.6g", v);
    texts.emplace_back(buffer);
  }
  return texts;
}

// Arguments 0 and 1 pair these by position: TwoDecimals is timed against %.2f and SixDecimals
// against %f, which also prints six decimals.
constexpr ResultFormat kFormats[] = {ResultFormat::TwoDecimals, ResultFormat::SixDecimals};
constexpr const char* kPrintf[] = {"%.2f", "%f"};

void BM_FormatResult(benchmark::State& state) {
  const ResultFormat format = kFormats[state.range(0)];
  for (auto _ : state) {
    for (double v : Values()) benchmark::DoNotOptimize(FormatResult(format, v));
  }
  state.SetItemsProcessed(state.iterations() * Values().size());
}
BENCHMARK(BM_FormatResult)->Arg(0)->Arg(1);

void BM_AppendResult(benchmark::State& state) {
  const ResultFormat format = kFormats[state.range(0)];
  std::string out;
  out.reserve(512);
  for (auto _ : state) {
    for (double v : Values()) {
      // Clearing keeps the 512 reserved bytes, so the loop times appending into reused storage.
      out.clear();
      AppendResult(out, format, v);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * Values().size());
}
BENCHMARK(BM_AppendResult)->Arg(0)->Arg(1);

void BM_Snprintf(benchmark::State& state) {
  const char* format = kPrintf[state.range(0)];
  char buffer[512];
  for (auto _ : state) {
    for (double v : Values()) {
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, format, v));
    }
  }
  state.SetItemsProcessed(state.iterations() * Values().size());
}
BENCHMARK(BM_Snprintf)->Arg(0)->Arg(1);

void BM_ParseNumberBytes(benchmark::State& state) {
  const std::vector<std::string> texts = Texts();
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(ParseNumber(std::string_view(t)));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ParseNumberBytes);

void BM_ParseNumberUtf16(benchmark::State& state) {
  std::vector<std::u16string> texts;
  // Each byte widens to one UTF-16 unit, which holds for these ASCII texts.
  for (const std::string& t : Texts()) texts.emplace_back(t.begin(), t.end());
  for (auto _ : state) {
    for (const std::u16string& t : texts) {
      benchmark::DoNotOptimize(ParseNumber(std::u16string_view(t)));
    }
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ParseNumberUtf16);

void BM_Strtod(benchmark::State& state) {
  const std::vector<std::string> texts = Texts();
  for (auto _ : state) {
    // No end pointer is asked for, so strtod is timed for the value alone.
    for (const std::string& t : texts) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_Strtod);

}  // namespace
}  // namespace vertora
